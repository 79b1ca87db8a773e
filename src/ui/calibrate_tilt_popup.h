#pragma once
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// The one-time tilt calibration: two lines of instructions; any button records how the device is
/// held (the acceleration through the screen) as the tilt origin and closes the popup.
class CalibrateTiltPopup : public GenericPopup {
public:
    Ref<Text> mainText;
    Ref<Text> secondText;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    /// Registers "Popups/CalibrateTiltPopup".
    static void RegisterTemplate();
};

} // namespace portolan
