/*
 * Fills the popup's labels and category picture from the localised texts and the game status, then
 * turns the two answers into navigation. RegisterTemplate hands the resources a builder that
 * creates the widgets, stores them in the component's references and names the buttons; Start
 * fills the empty labels, and PerformClickActionsPopup tells the answers apart by those same
 * names. Yes needs both a current voyage and a game status, which carries the wanted category in
 * and the shipyard request out.
 */
#include "harbor/change_boat_popup.h"

#include <string>

#include "harbor/harbor_screens.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"
#include "ui/i_sailing_controller.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {

void ChangeBoatPopup::Start() {
    GenericPopup::Start();
    HarborScreens::SetText(changeBoatText, TextLoaderManager::GetText(TextIds::ChangeBoat));
    HarborScreens::SetText(infoText, TextLoaderManager::GetText(TextIds::InfoChangeBoat));
    HarborScreens::SetText(secondInfoText, TextLoaderManager::GetText(TextIds::SecondInfoChangeBoat));
    HarborScreens::SetText(yesText, TextLoaderManager::GetText(TextIds::Yes));
    HarborScreens::SetText(noText, TextLoaderManager::GetText(TextIds::No));
    GameStatusTracker* status = GameStatus();
    if (!status || !categoryImage) return;
    // The loop runs to the end, so with duplicate entries the last match wins; a category not in
    // the table leaves the template's ship glyph in place.
    for (const CategorySprite& entry : categorySprite)
        if (entry.category == status->boatCategoryMissing) categoryImage->SetText(HudIcons::Glyph(entry.icon));
}

void ChangeBoatPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    AssetsLoaderManager* loader = AssetsLoader();
    if (name == "NoButton") {
        if (loader) loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
    } else if (name == "YesButton") {
        ISailingController* sailing = ISailingController::Current();
        GameStatusTracker* status = GameStatus();
        // Checked before anything changes: if either is missing the popup is not closed here and
        // nothing is paused.
        if (!sailing || !status) {
            Log::Warning("ChangeBoatPopup: no voyage to change the ship of.");
            return;
        }
        DisablePopup();
        sailing->GamePause();
        // Set before the harbor interface is loaded, so the request is already in the status when
        // that screen comes up.
        status->buyBoatCategoryMissing = true;
        // The harbor opens only if loading its interface reports success.
        if (HarborScreens::LoadInterface(loader, GUIInterfaceNames::HarborInterface,
                                         InterfaceLoadingType::UseLoadingScreen))
            sailing->OpenHarbor();
    }
}

void ChangeBoatPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::ChangeBoatPopup)),
        [](GameObject& root) {
            ScreenTemplates::SetupPopupRoot(root, {1100, 640});
            auto* popup = root.AddComponent<ChangeBoatPopup>();
            const Color ink = FrontWidgets::Ink();
            popup->changeBoatText =
                ScreenTemplates::AddLabel(root, "ChangeBoatText", {0.5f, 1}, {0, -60}, {1000, 80}, "", 56, ink);
            popup->categoryImage = FrontWidgets::IconText(root, "CategoryImage", {0.5f, 1}, {0, -190}, 130,
                                                          HudIcons::Ship, FrontWidgets::ButtonFace());
            popup->infoText =
                ScreenTemplates::AddLabel(root, "InfoText", {0.5f, 1}, {0, -300}, {1000, 60}, "", 36, ink);
            popup->secondInfoText =
                ScreenTemplates::AddLabel(root, "SecondInfoText", {0.5f, 1}, {0, -370}, {1000, 60}, "", 32, ink);
            // Centres 400 units apart and widths of 320 leave an 80 unit gap between the answers.
            // The object names must match the strings compared in PerformClickActionsPopup.
            MyButton* yes = FrontWidgets::PopupButton(root, "YesButton", {0.5f, 0}, {-200, 90}, {320, 100}, "",
                                                      Color(0.2f, 0.55f, 0.3f, 1));
            popup->yesText = FrontWidgets::LabelOf(*yes);
            MyButton* no = FrontWidgets::PopupButton(root, "NoButton", {0.5f, 0}, {200, 90}, {320, 100}, "",
                                                     FrontWidgets::CloseFace());
            popup->noText = FrontWidgets::LabelOf(*no);
            // Start looks up the missing category here; a further category needs its own row to
            // get its own picture.
            popup->categorySprite = {{BoatCategory::Tanker, HudIcons::Fuel},
                                     {BoatCategory::Container, 0xf1b3},
                                     {BoatCategory::Cruise, HudIcons::Ship}};
        });
}

} // namespace portolan
