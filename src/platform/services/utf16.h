#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace portolan {

/// UTF-8 text to UTF-16 little-endian code units, two bytes each, no byte-order mark.
/// Malformed UTF-8 sequences become U+FFFD rather than failing the whole text.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text);

/// UTF-16 little-endian bytes back to UTF-8. A leading byte-order mark is skipped.
/// Fails (false, with the reason in error) on an odd byte count or an unpaired surrogate.
bool Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::string& out, std::string& error);

} // namespace portolan
