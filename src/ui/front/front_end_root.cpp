/*
 * Finds the application root by its interface, without naming its class.
 */
#include "ui/front/front_end_root.h"

#include "platform/core/game_object.h"

namespace portolan {

IFrontEndRoot* IFrontEndRoot::Find() {
    return FindObjectOfType<IFrontEndRoot>(true);
}

} // namespace portolan
