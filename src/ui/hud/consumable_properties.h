#pragma once
#include "platform/core/object.h"

namespace portolan {

class Slider;
class Text;

/// A bar of the console (hull or fuel): the bar runs 0 ... 1 and carries its name.
struct ConsumableProperties {
    Ref<Slider> slider;
    Ref<Text> name;

    /// Fills the bar with value / maximum, kept within 0 ... 1 (a hull below 0 shows empty).
    void Show(float value, float maximum);
    /// The fill for a value and its maximum.
    static float Fill(float value, float maximum);
};

} // namespace portolan
