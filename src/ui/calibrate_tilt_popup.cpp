/*
 * Shows the tilt calibration text and turns a button press into a new tilt origin. The template
 * builds two empty labels and a button, and Start fills the labels with localised text. A click
 * reads the acceleration once, hands it to the current sailing controller and closes the popup.
 */
#include "ui/calibrate_tilt_popup.h"

#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "ui/i_sailing_controller.h"
#include "ui/screen_templates.h"

namespace portolan {

void CalibrateTiltPopup::Start() {
    GenericPopup::Start();
    if (mainText) mainText->SetText(TextLoaderManager::GetText("TiltCalibrateInfo1"));
    if (secondText) secondText->SetText(TextLoaderManager::GetText("TiltCalibrateInfo2"));
}

void CalibrateTiltPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    // The origin goes to the controller that is current at the moment of the click. Without one
    // the reading is dropped with a warning, and the popup still closes below, so the player is
    // not held here.
    if (ISailingController* level = ISailingController::Current())
        level->UpdateOrigin(Input::Acceleration().z);
    else
        Log::Warning("CalibrateTiltPopup: no sailing scene to take the tilt origin.");
    ClosePopup(true);
}

void CalibrateTiltPopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::CalibrateTiltPopup)), [](GameObject&
                                                                                                          root) {
        const Color ink(0.12f, 0.14f, 0.2f, 1);
        ScreenTemplates::SetupPopupRoot(root, {900, 560});
        Text* first = ScreenTemplates::AddLabel(root, "MainText", {0.5f, 1}, {0, -110}, {820, 120}, "", 40, ink);
        Text* second = ScreenTemplates::AddLabel(root, "SecondText", {0.5f, 0.5f}, {0, 20}, {820, 120}, "", 32, ink);
        ScreenTemplates::AddButton(root, "CalibrateButton", {0.5f, 0}, {0, 110}, {420, 100}, "OK");
        auto* popup = root.AddComponent<CalibrateTiltPopup>();
        popup->mainText = first;
        popup->secondText = second;
    });
}

} // namespace portolan
