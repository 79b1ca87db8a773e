#pragma once
#include "platform/core/component.h"

namespace portolan {

/// Clips the drawing and the pointer hits of everything below its object to its rectangle
/// (scissored to the rectangle's screen bounds).
class RectMask final : public Component {};

} // namespace portolan
