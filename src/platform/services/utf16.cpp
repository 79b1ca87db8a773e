/*
 * Converts text between UTF-8 and UTF-16 little-endian bytes, one code point at a time. Both
 * directions leave the UTF-8 side to Utf8 and handle surrogate pairs themselves.
 */
#include "platform/services/utf16.h"

#include "platform/core/utf8.h"

namespace portolan {
namespace {

void PushUnit(std::vector<std::uint8_t>& out, std::uint16_t unit) {
    out.push_back(std::uint8_t(unit & 0xFF));
    out.push_back(std::uint8_t(unit >> 8));
}

} // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
    std::vector<std::uint8_t> out;
    // Enough for valid text: one ASCII byte becomes two bytes, and a four-byte sequence becomes a
    // pair of four.
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        // Save files are almost all ASCII; take runs of it without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(std::uint8_t(text[i++]));
            out.push_back(0);
            continue;
        }
        const std::uint32_t cp = Utf8::Next(text, i);
        if (cp < 0x10000) {
            PushUnit(out, std::uint16_t(cp));
        } else {
            // U+1F600 leaves 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200,
            // give 0xDE00.
            const std::uint32_t v = cp - 0x10000;
            PushUnit(out, std::uint16_t(0xD800 + (v >> 10)));
            PushUnit(out, std::uint16_t(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

// On a surrogate error, out keeps the text converted so far.
bool Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::string& out, std::string& error) {
    out.clear();
    if (bytes.size() % 2 != 0) {
        error = "odd number of bytes (" + std::to_string(bytes.size()) + ") in UTF-16 text";
        return false;
    }
    out.reserve(bytes.size() / 2);
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t k) { return std::uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8)); };
    std::size_t k = 0;
    // Only a leading mark is skipped; a later 0xFEFF is converted like any other unit.
    if (units > 0 && unitAt(0) == 0xFEFF) k = 1;
    for (; k < units; ++k) {
        const std::uint16_t unit = unitAt(k);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The bounds test must come first, since unitAt does not check its index.
            if (k + 1 >= units || unitAt(k + 1) < 0xDC00 || unitAt(k + 1) > 0xDFFF) {
                error = "unpaired high surrogate at code unit " + std::to_string(k);
                return false;
            }
            const std::uint32_t cp =
                0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (std::uint32_t(unitAt(k + 1)) - 0xDC00);
            Utf8::Append(out, cp);
            // Steps over the low half, which the next round would otherwise report as unpaired.
            ++k;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            error = "unpaired low surrogate at code unit " + std::to_string(k);
            return false;
        } else {
            Utf8::Append(out, unit);
        }
    }
    return true;
}

} // namespace portolan
