#pragma once
#include <string>
#include <string_view>

namespace portolan {

/// Upper case by the full Unicode rules of a language ("é" -> "É", German "ß" -> "SS").
/// `language` is an ISO 639 code ("de", "fr"); empty means no language-specific rules.
/// Malformed UTF-8 comes back with U+FFFD in place of the bad bytes.
std::string UpperCase(std::string_view utf8, std::string_view language = {});

} // namespace portolan
