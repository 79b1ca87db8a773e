#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/state_enums.h"

namespace portolan {

/// One language's text of a row. `upperText` is `text` upper-cased by that language's rules,
/// worked out once when the table is read.
struct LanguageInfo {
    SuportedLanguages language = SuportedLanguages::EN;
    std::string text;
    std::string upperText;
};

/// One row of the text table: its id and exactly one entry per language, in `SuportedLanguages` order.
struct XMLColumns {
    std::string stringID;
    std::vector<LanguageInfo> languageInfo;

    const std::string& GetTextFromLanguage(SuportedLanguages lang) const;
    const std::string& GetUpperTextFromLanguage(SuportedLanguages lang) const;
};

/// Reads the text table "XML/<name>" of the content folder into memory.
///
/// Each child of the root element is a row; the attribute whose name contains "StringID" is the
/// row's id, and every other attribute is the text of the first language whose code ("EN", "FR",
/// "ES", "DE", "IT", "PT") its name contains. A language missing from a row has the empty text.
class LanguageXMLManager {
public:
    /// The rows in file order; empty until a table is read.
    static std::vector<XMLColumns> SavedItems;

    /// Replaces SavedItems by the table's rows. A missing, malformed or empty table logs why and
    /// loads the built-in English texts instead (in every language's column); returns false then.
    static bool Load(const std::string& xmlName);
    /// Replaces SavedItems by rows read from XML text (`source` names it in the log).
    static bool LoadFromText(std::string_view xml, const std::string& source);
    /// The built-in English texts, shown whatever the language.
    static void LoadBuiltinEnglish();

    /// Code of a language in the table ("DE") and for case rules ("de").
    static std::string_view LanguageCode(SuportedLanguages lang);
    static std::string_view LocaleCode(SuportedLanguages lang);
};

} // namespace portolan
