/*
 * Describes one piece of lettering as a place, a text and a colour, which are compared together
 * and saved under one key each through Visit.
 */
#pragma once
#include <string>

#include "common/state_enums.h"
#include "state/custom_color.h"

namespace portolan {

/// One lettering entry of a hull.
struct TextBodyProperties {
    TextPosition textPosition = TextPosition::Body;
    std::string word;
    CustomColor colorWord;

    bool operator==(const TextBodyProperties&) const = default;

    template <class V> void Visit(V& v) {
        v("textPosition", textPosition);
        v("word", word);
        v("colorWord", colorWord);
    }
};

} // namespace portolan
