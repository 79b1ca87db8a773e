#pragma once
#include <string_view>

#include "common/state_enums.h"
#include "tutorials/tutorial_popup.h"

namespace portolan {

/// The first question of the first voyage: how to steer. Each button sets the control scheme and
/// closes; a scheme that this device does not offer (Tilt without an accelerometer) is hidden.
class TutorialControlSelect : public TutorialPopup {
public:
    /// Canvas units between the centres of two choice buttons.
    static constexpr float kButtonSpacing = 245;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    /// The scheme a button sets, if it is one of the choice buttons.
    static bool SchemeOfButton(std::string_view name, InputOptions& scheme);
    /// The button name of a scheme.
    static const char* ButtonOfScheme(InputOptions scheme);
};

} // namespace portolan
