#include "ui/front/front_end.h"

#include "ui/front/new_game_popup.h"
#include "ui/front/title_screen_interface.h"

namespace portolan {

void FrontEnd::RegisterTemplates() {
    TitleScreenInterface::RegisterTemplate();
    NewGamePopup::RegisterTemplate();
}

} // namespace portolan
