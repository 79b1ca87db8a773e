/*
 * Turns a position into a colour or a number by blending between the two keys around it, and holds
 * the end key's value outside their range. Both searches run forward and stop at the first key not
 * before t, so keys must be in ascending time; neither constructor sorts them.
 */
#pragma once
#include <vector>

#include "platform/math/color.h"

namespace portolan {

/// Colour keys over 0..1, evaluated with linear blending; alpha included. Empty: white.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;
    };
    std::vector<Key> keys; // sorted by time

    Gradient() = default;
    Gradient(std::initializer_list<Key> k) : keys(k) {}
    static Gradient Constant(const Color& c) { return Gradient{{0, c}}; }
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::White();
        if (t <= keys.front().time) return keys.front().color;
        // Two inner keys at 0.5 make a step: t = 0.5 stops at the first of them, while a slightly
        // larger t blends onward from the second.
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                float span = keys[i].time - keys[i - 1].time;
                float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return Color::LerpUnclamped(keys[i - 1].color, keys[i].color, f);
            }
        return keys.back().color;
    }
};

/// Piecewise-linear curve of (time, value) keys; empty: 1.
struct LinearCurve {
    struct Key {
        float time = 0;
        float value = 1;
    };
    std::vector<Key> keys;

    LinearCurve() = default;
    LinearCurve(std::initializer_list<Key> k) : keys(k) {}
    float Evaluate(float t) const {
        if (keys.empty()) return 1.0f;
        if (t <= keys.front().time) return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                // Keys (0, 2) and (4, 10) at t = 1 give f = 0.25 and the value 4.
                float span = keys[i].time - keys[i - 1].time;
                float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
            }
        return keys.back().value;
    }
};

} // namespace portolan
