#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace portolan {

class AccelerationScript;
class Text;

/// The read-out of one engine on the console: its throttle lever, name, RPM and lever LED.
struct EngineProperties {
    Ref<AccelerationScript> accScript;
    Ref<Text> name;
    Ref<Text> rpm;
    Ref<Image> leverLED;
    Sprite moveLEDSprite;
    Sprite stopLEDSprite;

    /// Shows the RPM (its absolute value, truncated) and the LED for this command: moving while the
    /// command is not zero, stopped when it is exactly zero.
    void Show(float command, float rpmValue);
    /// The RPM text for an RPM value.
    static std::string RpmText(float rpmValue);
};

} // namespace portolan
