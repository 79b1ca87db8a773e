#pragma once
#include <string>

#include "platform/math/color.h"

namespace portolan {

/// Small text helpers shared by several screens.
class GeneralFunctions {
public:
    /// Wraps the text in a rich-text colour tag "<color=#RRGGBB>...</color>"; alpha is ignored.
    static std::string ColoredText(const std::string& initialString, const Color& color);
    /// Puts a space before every capital letter from the third character on ("TelAviv" -> "Tel Aviv").
    static std::string AddSpaceInString(const std::string& word);
};

} // namespace portolan
