#pragma once
#include <optional>
#include <string_view>

namespace portolan {

/// Easing curves of the tween runner, in the order their numbers are stored and passed around.
enum class EaseType {
    easeInQuad = 0,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo = 16,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear = 21,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch = 32,
};

inline constexpr int EaseTypeCount = 33;

/// Fraction of the way from start to end at progress t (0 … 1). Back, elastic, spring and punch
/// overshoot; punch starts and ends at 0 (it shakes around the start value).
float Ease(EaseType type, float t);

/// "easeOutQuad" -> EaseType::easeOutQuad, case-insensitive; nullopt for an unknown name.
std::optional<EaseType> ParseEaseType(std::string_view name);
const char* EaseTypeName(EaseType type);

} // namespace portolan
