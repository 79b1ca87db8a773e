/*
 * Upper-cases UTF-8 text through ICU by the rules of the given language: "ß" grows to "SS", and
 * "i" becomes "İ" for "tr".
 */
#include "platform/core/text_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace portolan {

std::string UpperCase(std::string_view utf8, std::string_view language) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    const icu::Locale locale(std::string(language).c_str());
    text.toUpper(locale);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace portolan
