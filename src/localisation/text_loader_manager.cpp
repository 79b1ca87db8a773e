#include "localisation/text_loader_manager.h"

#include "localisation/language_xml_manager.h"

namespace portolan {

SuportedLanguages TextLoaderManager::currentLanguage = SuportedLanguages::EN;

bool TextLoaderManager::ReadXML(const std::string& xmlName) {
    return LanguageXMLManager::Load(xmlName);
}

SuportedLanguages TextLoaderManager::GetCurrentLanguage() {
    return currentLanguage;
}

void TextLoaderManager::SetCurrentLanguage(SuportedLanguages lang) {
    currentLanguage = lang;
}

std::string_view TextLoaderManager::GetTextView(std::string_view stringId) {
    // A linear scan: screens ask when they open, never per frame, and the first non-empty text of
    // rows sharing an id wins.
    for (const XMLColumns& row : LanguageXMLManager::SavedItems) {
        if (row.stringID != stringId) continue;
        const std::string& upper = row.GetUpperTextFromLanguage(currentLanguage);
        if (!upper.empty()) return upper;
    }
    return {};
}

std::string TextLoaderManager::GetText(std::string_view stringId, bool /*upperCase*/) {
    return std::string(GetTextView(stringId));
}

std::string TextLoaderManager::GetText(TextIds id) {
    return std::string(GetTextView(ToString(id)));
}

} // namespace portolan
