/*
 * Decodes an HTML hex colour string, checking its length first and then reading the digits two to
 * a byte.
 */
#include "platform/math/color.h"

#include <cstring>

namespace portolan {

bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) return false;
    // Six digits do not reach the fourth byte, so alpha stays at 255, fully opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < len; ++i) {
        char c = text[1 + i];
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (v < 0) return false;
        if (i % 2 == 0)
            bytes[i / 2] = uint8_t(v << 4);
        else
            bytes[i / 2] = uint8_t(bytes[i / 2] | v);
    }
    // Written only after the last digit has passed, so a failed parse leaves out untouched.
    out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

} // namespace portolan
