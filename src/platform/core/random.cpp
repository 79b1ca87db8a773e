/*
 * Draws numbers from one shared engine, so a given seed and order of calls give the same sequence.
 */
#include "platform/core/random.h"

#include <random>

namespace portolan {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(Random::kDefaultSeed);
    return engine;
}
} // namespace

void Random::InitState(uint64_t seed) {
    Engine().seed(seed);
}

float Random::Value() {
    // The shift keeps 53 bits, whose largest value equals the divisor, so 1.0 can occur.
    return float(double(Engine()() >> 11) * (1.0 / 9007199254740991.0));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

} // namespace portolan
