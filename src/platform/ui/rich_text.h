#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace portolan {

/// One character of a text after its markup has been read.
struct StyledChar {
    uint32_t codepoint = 0;
    /// Colour from a <color> tag; unused when `tagged` is false (the text's own colour applies).
    Color color;
    bool tagged = false;
};

/// Reads UTF-8 text with optional colour markup into characters. With `rich`, the tags
/// <color=#RRGGBB>, <color=#RRGGBBAA> and <color=name> (red, green, blue, white, black, yellow,
/// cyan, magenta, grey/gray, orange), optionally quoted, open a colour and </color> closes the
/// innermost one. Tags nest; a colour left open runs to the end. Anything that is not a
/// well-formed tag (a bad colour, a closing tag with nothing open, an unknown tag) stays as text.
void ParseRichText(std::string_view text, bool rich, std::vector<StyledChar>& out);

} // namespace portolan
