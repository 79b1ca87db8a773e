#include "platform/services/scramble.h"

namespace portolan {
namespace {

constexpr std::uint64_t kSeed = 0x706F72746F6C616EULL; // "portolan"

// SplitMix64 finaliser over the position: a well-spread key for every index without state.
constexpr std::uint64_t KeyAt(std::uint64_t position) {
    std::uint64_t z = kSeed + (position + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint8_t RotateLeft(std::uint8_t v, unsigned n) {
    n &= 7u;
    return n == 0 ? v : std::uint8_t((v << n) | (v >> (8u - n)));
}

constexpr std::uint8_t RotateRight(std::uint8_t v, unsigned n) {
    n &= 7u;
    return n == 0 ? v : std::uint8_t((v >> n) | (v << (8u - n)));
}

} // namespace

// byte -> rotl(byte ^ k0, k1) + k2, all three taken from the position's key.
void Scramble(std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint64_t key = KeyAt(i);
        const auto k0 = std::uint8_t(key);
        const auto k1 = unsigned(key >> 8);
        const auto k2 = std::uint8_t(key >> 16);
        bytes[i] = std::uint8_t(RotateLeft(std::uint8_t(bytes[i] ^ k0), k1) + k2);
    }
}

void Unscramble(std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint64_t key = KeyAt(i);
        const auto k0 = std::uint8_t(key);
        const auto k1 = unsigned(key >> 8);
        const auto k2 = std::uint8_t(key >> 16);
        bytes[i] = std::uint8_t(RotateRight(std::uint8_t(bytes[i] - k2), k1) ^ k0);
    }
}

} // namespace portolan
