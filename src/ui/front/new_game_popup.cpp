/*
 * Confirms a new game before the old progress is cleared. The template builder lays out the popup
 * and stores its labels, Start fills them with localised text, and a click is told apart by the
 * object name of the button. Yes runs the two static steps that the title screen also uses when
 * there is no save, StartNewGame and then ChooseHomePort, so the reset is done before the map or
 * the voyage loads. No closes the popup without either step.
 */
#include "ui/front/new_game_popup.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/front/title_screen_interface.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {

void NewGamePopup::Start() {
    GenericPopup::Start();
    // An unset label is skipped, and the others are still filled.
    auto set = [](const Ref<Text>& text, const std::string& value) {
        if (text) text->SetText(value);
    };
    set(newGameText, TextLoaderManager::GetText(TextIds::New) + " " + TextLoaderManager::GetText(TextIds::Game));
    set(mainText, TextLoaderManager::GetText(TextIds::YourProgressWillBeLost));
    set(yesText, TextLoaderManager::GetText(TextIds::Yes));
    set(noText, TextLoaderManager::GetText(TextIds::No));
}

void NewGamePopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "YesButton") {
        if (GameStatusTracker* status = GameStatus()) TitleScreenInterface::StartNewGame(*status);
        // The map takes this popup's place (no parent), or the voyage starts at once.
        TitleScreenInterface::ChooseHomePort(nullptr);
    } else if (name == "NoButton") {
        ClosePopup(true);
    }
}

void NewGamePopup::RegisterTemplate() {
    // The key is built just as the title screen builds it for its HasTemplate test; with another
    // key that test would fail and the popup would count as absent.
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::NewGamePopup)),
        [](GameObject& root) {
            const Vector2 size{1000, 560};
            ScreenTemplates::SetupPopupRoot(root, size);
            auto* popup = root.AddComponent<NewGamePopup>();
            popup->newGameText = FrontWidgets::PopupTitle(root, size.x);
            popup->mainText = FrontWidgets::FitLabel(root, "MainText", {0.5f, 0.5f}, {0, 40}, {840, 180}, 44);
            // The caption stays empty until Start writes the localised word. The object name is
            // what the click handler compares, so both must change together.
            MyButton* yes = FrontWidgets::PopupButton(root, "YesButton", {0.5f, 0}, {-220, 100}, {360, 110}, "");
            popup->yesText = FrontWidgets::LabelOf(*yes);
            MyButton* no = FrontWidgets::PopupButton(root, "NoButton", {0.5f, 0}, {220, 100}, {360, 110}, "",
                                                     FrontWidgets::CloseFace());
            popup->noText = FrontWidgets::LabelOf(*no);
        });
}

} // namespace portolan
