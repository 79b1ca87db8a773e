#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace portolan {

class AccelerationScript;
class Text;

/// The range of the engines' RPM as the console gets them: the main engine's idle, full ahead
/// above idle and full astern; a thruster runs to a tenth of full ahead.
struct EngineRanges {
    float idle = 100;
    float ahead = 10000;
    float astern = 4000;
};

/// The words of the engine orders, in the player's language.
struct EngineOrderWords {
    std::string ahead = "AHEAD", astern = "ASTERN", stop = "STOP", port = "PORT", starboard = "STBD";
};

/// The read-out of one engine on the console: its throttle lever, name, RPM, the order it runs
/// at (direction and share of full power) and lever LED.
struct EngineProperties {
    Ref<AccelerationScript> accScript;
    Ref<Text> name;
    Ref<Text> rpm;
    Ref<Text> order;
    Ref<Image> leverLED;
    Sprite moveLEDSprite;
    Sprite stopLEDSprite;
    /// The main engine runs ahead and astern; a thruster to port and starboard.
    bool thruster = false;

    /// Shows the RPM (its absolute value, truncated), the order and the LED for this command:
    /// moving while the command is not zero, stopped when it is exactly zero.
    void Show(float command, float rpmValue, const EngineRanges& ranges, const EngineOrderWords& words);
    /// The RPM text for an RPM value.
    static std::string RpmText(float rpmValue);
    /// "AHEAD 45%", "ASTERN 100%", "STOP" for the main engine; "PORT 20%", "STBD 20%" for a thruster
    /// (whose RPM is the console's tenth). Within idle the main engine is stopped.
    /// Written into `out`, whose buffer is kept from frame to frame.
    static void OrderText(bool thruster, float rpmValue, const EngineRanges& ranges, const EngineOrderWords& words,
                          std::string& out);

private:
    std::string orderScratch_;
};

} // namespace portolan
