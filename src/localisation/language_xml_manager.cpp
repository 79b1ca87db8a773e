/*
 * Builds the in-memory text table from an XML file, from XML text, or from the compiled-in English
 * texts. Both XML routes clear SavedItems, parse into generic rows and meet in Accept, which
 * either converts the rows or falls back to English. Each row gets one entry per language, indexed
 * by the enum value, with the upper-case form prepared at load time. Loading replaces the rows, so
 * references to earlier texts do not survive it.
 */
#include "localisation/language_xml_manager.h"

#include <array>

#include "localisation/builtin_texts.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/text_case.h"
#include "platform/services/xml_rows.h"

namespace portolan {

std::vector<XMLColumns> LanguageXMLManager::SavedItems;

namespace {

constexpr int kLanguageCount = EnumValueCount(SuportedLanguages{});
// Indexed by enum value, so the order must follow SuportedLanguages. A language added there
// without a code here would leave an empty string, which find matches in any name not claimed by
// an earlier code.
constexpr std::array<std::string_view, kLanguageCount> kCodes = {"EN", "FR", "ES", "DE", "IT", "PT"};
constexpr std::array<std::string_view, kLanguageCount> kLocales = {"en", "fr", "es", "de", "it", "pt"};

// Creates every language slot up front, so lookup by index works even for languages the XML row
// leaves out.
XMLColumns EmptyRow() {
    XMLColumns row;
    row.languageInfo.resize(kLanguageCount);
    for (int i = 0; i < kLanguageCount; ++i)
        row.languageInfo[size_t(i)].language = SuportedLanguages(i);
    return row;
}

void Capitalise(XMLColumns& row) {
    for (LanguageInfo& info : row.languageInfo)
        info.upperText = UpperCase(info.text, LanguageXMLManager::LocaleCode(info.language));
}

std::vector<XMLColumns> RowsFrom(const std::vector<XmlRow>& xmlRows) {
    std::vector<XMLColumns> rows;
    rows.reserve(xmlRows.size());
    for (const XmlRow& xmlRow : xmlRows) {
        XMLColumns row = EmptyRow();
        for (const auto& [name, value] : xmlRow.attributes) {
            if (name.find("StringID") != std::string::npos) {
                row.stringID = value;
                continue;
            }
            // The match is a case-sensitive substring search in enum order: "TextDE" fills DE,
            // while a name containing both "EN" and "DE" fills EN. If two attributes match one
            // language, the later one wins; a name without a code is ignored.
            for (int i = 0; i < kLanguageCount; ++i)
                if (name.find(kCodes[size_t(i)]) != std::string::npos) {
                    row.languageInfo[size_t(i)].text = value;
                    break;
                }
        }
        // Runs after the attribute loop because it needs the final texts.
        Capitalise(row);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Common end of both load routes. On false the table has still been filled, with the built-in
// texts, so callers can go on looking texts up.
bool Accept(bool parsed, const std::vector<XmlRow>& xmlRows, const std::string& error, const std::string& source) {
    if (!parsed) {
        Log::Error("LanguageXMLManager: cannot read the text table " + source + " (" + error +
                   "); showing the built-in English texts");
        LanguageXMLManager::LoadBuiltinEnglish();
        return false;
    }
    if (xmlRows.empty()) {
        Log::Error("LanguageXMLManager: the text table " + source + " has no rows; showing the built-in English texts");
        LanguageXMLManager::LoadBuiltinEnglish();
        return false;
    }
    LanguageXMLManager::SavedItems = RowsFrom(xmlRows);
    return true;
}

} // namespace

const std::string& XMLColumns::GetTextFromLanguage(SuportedLanguages lang) const {
    // Static because a reference is returned; it must outlive the call.
    static const std::string empty;
    const auto index = size_t(lang);
    return index < languageInfo.size() ? languageInfo[index].text : empty;
}

const std::string& XMLColumns::GetUpperTextFromLanguage(SuportedLanguages lang) const {
    static const std::string empty;
    const auto index = size_t(lang);
    return index < languageInfo.size() ? languageInfo[index].upperText : empty;
}

bool LanguageXMLManager::Load(const std::string& xmlName) {
    SavedItems.clear();
    const std::string source = "XML/" + xmlName;
    std::vector<XmlRow> xmlRows;
    std::string error;
    const bool parsed = ReadXmlRows(Resources::ContentPath(source), xmlRows, error);
    return Accept(parsed, xmlRows, error, source);
}

bool LanguageXMLManager::LoadFromText(std::string_view xml, const std::string& source) {
    SavedItems.clear();
    std::vector<XmlRow> xmlRows;
    std::string error;
    const bool parsed = ParseXmlRows(xml, xmlRows, error);
    return Accept(parsed, xmlRows, error, source);
}

void LanguageXMLManager::LoadBuiltinEnglish() {
    SavedItems.clear();
    for (const BuiltinText& builtin : BuiltinEnglishTexts()) {
        XMLColumns row = EmptyRow();
        row.stringID = std::string(builtin.id);
        // Every column gets the English text, so lookup needs no special case after a fallback.
        for (LanguageInfo& info : row.languageInfo)
            info.text = std::string(builtin.text);
        // English case rules for every column: the text is English whatever the language.
        const std::string upper = UpperCase(builtin.text, "en");
        for (LanguageInfo& info : row.languageInfo)
            info.upperText = upper;
        SavedItems.push_back(std::move(row));
    }
}

std::string_view LanguageXMLManager::LanguageCode(SuportedLanguages lang) {
    const auto index = size_t(lang);
    // A value outside the enum gets the English code rather than reading past the array.
    return index < kCodes.size() ? kCodes[index] : kCodes[0];
}

std::string_view LanguageXMLManager::LocaleCode(SuportedLanguages lang) {
    const auto index = size_t(lang);
    return index < kLocales.size() ? kLocales[index] : kLocales[0];
}

} // namespace portolan
