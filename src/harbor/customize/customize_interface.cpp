/*
 * Fills the three editor buttons' labels at Start and maps each button name to the interface to
 * load. The shared base handles the click first, covering the top bar, so this class adds just its
 * own names.
 */
#include "harbor/customize/customize_interface.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace portolan {

void CustomizeInterface::Start() {
    CustomizeScreen::Start();
    if (textText) textText->SetText(TextLoaderManager::GetText(TextIds::Text));
    if (paintText) paintText->SetText(TextLoaderManager::GetText(TextIds::Paint));
    if (flagsText) flagsText->SetText(TextLoaderManager::GetText(TextIds::Flags));
}

void CustomizeInterface::PerformClickActions(GameObject* button, int id) {
    CustomizeScreen::PerformClickActions(button, id);
    if (!button) return;
    const std::string& name = button->name();
    // The names are those given in the hub's template; a button with another name loads nothing
    // here.
    if (name == "BackButton")
        LoadInterface(GUIInterfaceNames::HarborInterface);
    else if (name == "CustomizeTextButton")
        LoadInterface(GUIInterfaceNames::CustomizeTextInterface);
    else if (name == "CustomizePaintButton")
        LoadInterface(GUIInterfaceNames::CustomizePaintInterface);
    else if (name == "CustomizeFlagsButton")
        LoadInterface(GUIInterfaceNames::CustomizeFlagsInterface);
}

} // namespace portolan
