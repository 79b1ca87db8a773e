#pragma once
#include <string_view>
#include <vector>

namespace portolan {

struct BuiltinText {
    std::string_view id;
    std::string_view text;
};

/// The English column of the text table, compiled in (made from the same table as the XML), used
/// when the table file cannot be read.
const std::vector<BuiltinText>& BuiltinEnglishTexts();

} // namespace portolan
