#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace portolan {

/// The reversible byte scrambling of the save files and of the cloud copy.
/// Each byte is mixed with a key drawn from its position, so the length never changes
/// and Unscramble(Scramble(x)) == x for any bytes. Changing the constants breaks every
/// save file in the field: don't.
void Scramble(std::span<std::uint8_t> bytes);
void Unscramble(std::span<std::uint8_t> bytes);

} // namespace portolan
