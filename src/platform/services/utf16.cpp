#include "platform/services/utf16.h"

namespace portolan {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + std::size_t(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += std::size_t(length);
    return cp;
}

void PushUnit(std::vector<std::uint8_t>& out, std::uint16_t unit) {
    out.push_back(std::uint8_t(unit & 0xFF));
    out.push_back(std::uint8_t(unit >> 8));
}

void AppendUtf8(std::string& out, char32_t cp) {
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

} // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        // Save files are almost all ASCII; take runs of it without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(std::uint8_t(text[i++]));
            out.push_back(0);
            continue;
        }
        const char32_t cp = NextCodePoint(text, i);
        if (cp < 0x10000) {
            PushUnit(out, std::uint16_t(cp));
        } else {
            const char32_t v = cp - 0x10000;
            PushUnit(out, std::uint16_t(0xD800 + (v >> 10)));
            PushUnit(out, std::uint16_t(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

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
    if (units > 0 && unitAt(0) == 0xFEFF) k = 1;
    for (; k < units; ++k) {
        const std::uint16_t unit = unitAt(k);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (k + 1 >= units || unitAt(k + 1) < 0xDC00 || unitAt(k + 1) > 0xDFFF) {
                error = "unpaired high surrogate at code unit " + std::to_string(k);
                return false;
            }
            const char32_t cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(unitAt(k + 1)) - 0xDC00);
            AppendUtf8(out, cp);
            ++k;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            error = "unpaired low surrogate at code unit " + std::to_string(k);
            return false;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return true;
}

} // namespace portolan
