#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace portolan::Utf8 {

/// The code point at `pos`, advancing `pos` past it. Malformed or truncated sequences yield U+FFFD
/// and advance by one byte, so decoding always makes progress.
uint32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, uint32_t codepoint);
/// Number of code points.
size_t Length(std::string_view text);
/// Removes the last code point (not just its last byte); false when `text` is empty.
bool PopBack(std::string& text);

} // namespace portolan::Utf8
