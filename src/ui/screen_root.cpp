/*
 * Looks up the screen root afresh on each call, caching nothing.
 */
#include "ui/screen_root.h"

#include "platform/core/game_object.h"

namespace portolan {

IScreenRoot* IScreenRoot::Find() {
    return FindObjectOfType<IScreenRoot>(true);
}

} // namespace portolan
