/*
 * Decodes and encodes UTF-8 one code point at a time. Length and PopBack both go through Next, so
 * they share its idea of what a malformed byte is.
 */
#include "platform/core/utf8.h"

namespace portolan::Utf8 {

uint32_t Next(std::string_view s, size_t& pos) {
    constexpr uint32_t kBad = 0xFFFD;
    // The end gives 0 without advancing, just as a real NUL byte decodes to 0; callers tell them
    // apart by `pos`.
    if (pos >= s.size()) return 0;
    auto byte = [&](size_t i) { return uint8_t(s[i]); };
    uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    uint32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kBad;
    }
    // pos + extra is the index of the sequence's last byte, which must exist before the loop reads
    // it.
    if (pos + size_t(extra) >= s.size()) {
        ++pos;
        return kBad;
    }
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kBad;
        }
        // Six bits per continuation byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, "é".
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` refuses overlong forms, such as C0 80 for 0; surrogates are no characters in UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kBad;
    }
    pos += size_t(extra) + 1;
    return cp;
}

void Append(std::string& out, uint32_t cp) {
    // Replaced here so that Next can read back whatever is written.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n)
        Next(text, pos);
    return n;
}

bool PopBack(std::string& text) {
    if (text.empty()) return false;
    // Walk back over continuation bytes to the start of the last sequence; a stray continuation
    // byte run longer than a sequence is dropped one byte at a time.
    size_t i = text.size() - 1;
    int back = 0;
    while (i > 0 && (uint8_t(text[i]) & 0xC0) == 0x80 && back < 3) {
        --i;
        ++back;
    }
    size_t pos = i;
    Next(text, pos);
    // The whole sequence goes only if it decodes right up to the end. With "a" and a stray 0x80,
    // decoding stops after "a", so just the stray byte is erased.
    text.erase(pos == text.size() ? i : text.size() - 1);
    return true;
}

} // namespace portolan::Utf8
