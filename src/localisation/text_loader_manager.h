#pragma once
#include <string>
#include <string_view>

#include "common/state_enums.h"
#include "localisation/text_ids.h"

namespace portolan {

/// The game's texts: reads the text table once and answers text requests by id in the current
/// language. Texts already on screen do not change with the language; screens refresh themselves.
class TextLoaderManager {
public:
    /// Name of the game's table under "XML/".
    static constexpr const char* kGameTable = "GameTextXML";

    /// Reads "XML/<xmlName>"; a missing or broken table gives the built-in English texts.
    static bool ReadXML(const std::string& xmlName);
    static SuportedLanguages GetCurrentLanguage();
    static void SetCurrentLanguage(SuportedLanguages lang);

    /// The first non-empty text of a row with exactly this id in the current language, in upper
    /// case (whatever `upperCase` says: every text of the game is shown upper case). Empty when no
    /// row gives a text, or before a table is read.
    static std::string GetText(std::string_view stringId, bool upperCase = true);
    static std::string GetText(TextIds id);
    /// The same text without a copy; valid until the table is read again.
    static std::string_view GetTextView(std::string_view stringId);

private:
    static SuportedLanguages currentLanguage;
};

} // namespace portolan
