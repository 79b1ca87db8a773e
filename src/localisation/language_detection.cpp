/*
 * Maps a system language name to a supported language, falling back to English.
 */
#include "localisation/language_detection.h"

#include "platform/core/application.h"

namespace portolan {

// The comparison is exact and case-sensitive, so "german" or an empty name gives EN just as an
// unlisted language does.
SuportedLanguages LanguageDetection::FromSystemLanguage(std::string_view systemLanguage) {
    if (systemLanguage == "French") return SuportedLanguages::FR;
    if (systemLanguage == "Spanish") return SuportedLanguages::ES;
    if (systemLanguage == "German") return SuportedLanguages::DE;
    if (systemLanguage == "Italian") return SuportedLanguages::IT;
    if (systemLanguage == "Portuguese") return SuportedLanguages::PT;
    return SuportedLanguages::EN;
}

SuportedLanguages LanguageDetection::GetDeviceLanguage() {
    return FromSystemLanguage(Application::SystemLanguage());
}

} // namespace portolan
