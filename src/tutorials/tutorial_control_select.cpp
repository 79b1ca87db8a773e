/*
 * Lets the player choose a steering scheme from a row of buttons. One table ties button names to
 * schemes and serves both lookups as well as the layout. Start hides the schemes that the settings
 * do not offer and centres the rest; a click is then looked up by button name, passed to the
 * settings manager and followed by closing the popup.
 */
#include "tutorials/tutorial_control_select.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "ui/settings/settings_manager.h"
#include "ui/settings/settings_popup.h"

namespace portolan {
namespace {

struct SchemeButton {
    const char* name;
    InputOptions scheme;
};
// "JoystickButton" is the steering wheel on screen.
constexpr SchemeButton kSchemeButtons[] = {{"KeyboardButton", InputOptions::Keyboard},
                                           {"GamepadButton", InputOptions::Gamepad},
                                           {"JoystickButton", InputOptions::Wheel},
                                           {"ArrowsButton", InputOptions::Arrows},
                                           {"TiltButton", InputOptions::Tilt}};

} // namespace

bool TutorialControlSelect::SchemeOfButton(std::string_view name, InputOptions& scheme) {
    for (const SchemeButton& b : kSchemeButtons)
        if (name == b.name) {
            // The output is written only on a match; on false the caller's value is unchanged.
            scheme = b.scheme;
            return true;
        }
    return false;
}

const char* TutorialControlSelect::ButtonOfScheme(InputOptions scheme) {
    for (const SchemeButton& b : kSchemeButtons)
        if (b.scheme == scheme) return b.name;
    return "";
}

void TutorialControlSelect::Start() {
    TutorialPopup::Start();
    // The same choices as the settings; a desktop has no accelerometer, so Tilt is not one.
    const std::vector<InputOptions> offered = SettingsPopup::SteeringChoices(false);
    std::vector<RectTransform*> shown;
    for (const SchemeButton& b : kSchemeButtons)
        if (Transform* t = transform().Find(b.name)) {
            const bool on = std::find(offered.begin(), offered.end(), b.scheme) != offered.end();
            // Switched on as well as off, so the result does not depend on how the template was
            // saved. The table's order becomes the order from left to right.
            t->gameObject().SetActive(on);
            if (on) shown.push_back(&RectTransform::Of(t->gameObject()));
        }
    // The buttons left stand side by side, centred.
    for (size_t i = 0; i < shown.size(); ++i) {
        // Three buttons get -245, 0 and 245; four get -367.5, -122.5, 122.5 and 367.5. With none
        // shown the loop body never runs.
        const float x = (float(i) - 0.5f * float(shown.size() - 1)) * kButtonSpacing;
        shown[i]->SetAnchoredPosition({x, shown[i]->anchoredPosition().y});
    }
}

void TutorialControlSelect::PerformClickActionsPopup(GameObject* button, int id) {
    // Calls GenericPopup directly, passing over TutorialPopup's version, which would close on
    // "CloseButton" without a choice.
    GenericPopup::PerformClickActionsPopup(button, id);
    InputOptions scheme = InputOptions::Keyboard;
    if (!button || !SchemeOfButton(button->name(), scheme)) return;
    if (auto* settings = FindObjectOfType<SettingsManager>())
        settings->SetSelectedInput(scheme);
    else
        Log::Warning("TutorialControlSelect: no settings to keep the control scheme in.");
    // Closes even when no settings manager was found, so the player is not held at this question.
    ClosePopup(true);
}

} // namespace portolan
