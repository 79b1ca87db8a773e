#pragma once
#include <cstdint>

namespace portolan {

/// The one random source of the game; seeded once so headless runs repeat exactly.
class Random {
public:
    /// The seed a process starts with.
    static constexpr uint64_t kDefaultSeed = 20261223u;
    static void InitState(uint64_t seed);
    /// Float in [min, max] inclusive.
    static float Range(float min, float max);
    /// Integer in [min, max) (max exclusive); returns min when the range is empty.
    static int Range(int min, int max);
    /// Float in [0, 1].
    static float Value();
};

} // namespace portolan
