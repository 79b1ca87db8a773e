#pragma once
#include "platform/core/object.h"
#include "platform/math/color.h"

namespace portolan {

class Image;
class Slider;
class Text;

/// A bar of the console (hull or fuel): the bar runs 0 ... 1 and carries its name.
struct ConsumableProperties {
    Ref<Slider> slider;
    Ref<Text> name;
    /// The bar's fill, coloured by the state it shows.
    Ref<Image> fill;

    /// Fills the bar with value / maximum, kept within 0 ... 1 (a hull below 0 shows empty).
    void Show(float value, float maximum);
    /// The fill for a value and its maximum.
    static float Fill(float value, float maximum);
    /// The fill's colour for a fill: green while more than half is left, amber down to a quarter,
    /// red below, so an undamaged hull or a full tank never reads as lost.
    static Color StateColor(float fill);
    static constexpr float kWarningFill = 0.5f;
    static constexpr float kCriticalFill = 0.25f;
};

} // namespace portolan
