/*
 * Maps progress through a tween to the eased fraction of the way, and converts between curves and
 * their names. Ease picks a closed formula per curve and leaves bounce and elastic to helpers,
 * whose in, out and in-out forms are mirrored or joined from one another or from a matching pair.
 * Progress is not clamped in general, so the caller keeps it within 0 to 1.
 */
#include "platform/anim/ease.h"

#include <cctype>
#include <cmath>

namespace portolan {
namespace {

constexpr float Pi = 3.14159265358979323846f;

// Four parabolas of equal steepness, shifted so that they meet at 1 where the bounces touch. For t
// = 0.5 the second applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The quarter-period shift puts the sine at its trough when t = 1, so the curve lands on 1. At t =
// 0 the formula would leave a remainder of up to about 0.001, hence the explicit ends.
float InElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * 2.0f * Pi / period);
}

float OutElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * Pi / period) + 1.0f;
}

// The order must match EaseType, since ParseEaseType turns the index into the enum value. With
// fewer names than EaseTypeCount the rest would be null pointers, which ParseEaseType would read.
constexpr const char* Names[EaseTypeCount] = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

} // namespace

float Ease(EaseType type, float t) {
    constexpr float back = 1.70158f;
    switch (type) {
    case EaseType::easeInQuad:
        return t * t;
    case EaseType::easeOutQuad:
        return -t * (t - 2.0f);
    case EaseType::easeInOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case EaseType::easeInCubic:
        return t * t * t;
    case EaseType::easeOutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case EaseType::easeInOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of
        // 0.9375.
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case EaseType::easeInQuart:
        return t * t * t * t;
    case EaseType::easeOutQuart: {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case EaseType::easeInOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case EaseType::easeInQuint:
        return t * t * t * t * t;
    case EaseType::easeOutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case EaseType::easeInOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case EaseType::easeInSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case EaseType::easeOutSine:
        return std::sin(t * Pi / 2.0f);
    case EaseType::easeInOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.0f);
    case EaseType::easeInExpo:
        // Does not quite start at 0: t = 0 gives 2^-10, about 0.001. easeOutExpo likewise ends
        // just short of 1.
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseType::easeOutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseType::easeInOutExpo:
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
    case EaseType::easeInCirc:
        // fmax keeps the root's argument from going negative, which would give NaN.
        return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case EaseType::easeOutCirc: {
        float u = t - 1.0f;
        return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    }
    case EaseType::easeInOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
    }
    case EaseType::linear:
        return t;
    case EaseType::spring: {
        float c = Ease(EaseType::linear, t);
        // The power has a fractional exponent, so t above 1 would give NaN. At t = 1 the sine term
        // vanishes and the result is 1.
        float s =
            (std::sin(c * Pi * (0.2f + 2.5f * c * c * c)) * std::pow(1.0f - c, 2.2f) + c) * (1.0f + 1.2f * (1.0f - c));
        return s;
    }
    case EaseType::easeInBounce:
        return 1.0f - OutBounce(1.0f - t);
    case EaseType::easeOutBounce:
        return OutBounce(t);
    case EaseType::easeInOutBounce:
        if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case EaseType::easeInBack:
        return t * t * ((back + 1.0f) * t - back);
    case EaseType::easeOutBack: {
        float u = t - 1.0f;
        return u * u * ((back + 1.0f) * u + back) + 1.0f;
    }
    case EaseType::easeInOutBack: {
        // Each half is scaled by 0.5, which would also halve the overshoot, so the constant is
        // raised to about 2.59.
        float s = back * 1.525f;
        if (t < 0.5f) {
            float u = 2.0f * t;
            return 0.5f * u * u * ((s + 1.0f) * u - s);
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case EaseType::easeInElastic:
        return InElastic(t, 0.3f);
    case EaseType::easeOutElastic:
        return OutElastic(t, 0.3f);
    case EaseType::easeInOutElastic:
        if (t < 0.5f) return 0.5f * InElastic(2.0f * t, 0.45f);
        return 0.5f * OutElastic(2.0f * t - 1.0f, 0.45f) + 0.5f;
    case EaseType::punch:
        // Without this the end would keep a small remainder of the decaying sine. The first swing
        // peaks near t = 0.075 at roughly 0.6, and the next goes below 0.
        if (t <= 0.0f || t >= 1.0f) return 0.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * Pi / 0.3f);
    }
    // Reached only by a number outside the enum, which then behaves as linear.
    return t;
}

std::optional<EaseType> ParseEaseType(std::string_view name) {
    for (int i = 0; i < EaseTypeCount; ++i) {
        std::string_view candidate = Names[i];
        if (candidate.size() != name.size()) continue;
        bool same = true;
        // The casts matter: tolower is undefined for negative char values.
        for (size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) ==
                   std::tolower(static_cast<unsigned char>(candidate[k]));
        if (same) return EaseType(i);
    }
    return std::nullopt;
}

const char* EaseTypeName(EaseType type) {
    int i = int(type);
    return i >= 0 && i < EaseTypeCount ? Names[i] : "unknown";
}

} // namespace portolan
