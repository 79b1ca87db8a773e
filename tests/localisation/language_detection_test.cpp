// The device language from the locale variables, as a desktop reports it.
#include <cstdlib>
#include <optional>
#include <string>

#include "localisation/language_detection.h"
#include "localisation/localisation_fixture.h"
#include "platform/core/application.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

/// Sets or clears one environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable, while an empty string sets it to empty; the cases below
    // need both states.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the storage getenv points to may change
        // with the setenv or unsetenv below. If the variable was not set, old_ stays empty and the
        // destructor removes it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

class LanguageDetectionTest : public LocalisationTest {};

TEST_F(LanguageDetectionTest, LocaleVariablesPickTheLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SuportedLanguages expected;
    };
    // The first variable that is set and not empty decides. With "", "" and "es_ES.UTF-8" the
    // first two are passed over and LANG gives ES. With LC_ALL at "C" the search stops there, so
    // the German LANG is not used and the result is EN.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", SuportedLanguages::DE},
        {nullptr, nullptr, "fr_CA.UTF-8", SuportedLanguages::FR},
        {nullptr, nullptr, "es_MX", SuportedLanguages::ES},
        {nullptr, nullptr, "it_IT.UTF-8", SuportedLanguages::IT},
        {nullptr, nullptr, "pt_BR.UTF-8", SuportedLanguages::PT},
        {nullptr, nullptr, "nl_NL.UTF-8", SuportedLanguages::EN}, // Dutch is not one of ours
        {nullptr, nullptr, "ro_RO.UTF-8", SuportedLanguages::EN},
        {nullptr, nullptr, "C.UTF-8", SuportedLanguages::EN},
        {nullptr, nullptr, nullptr, SuportedLanguages::EN},
        {"fr_FR.UTF-8", nullptr, "de_DE.UTF-8", SuportedLanguages::FR}, // LC_ALL wins
        {nullptr, "it_IT.UTF-8", "de_DE.UTF-8", SuportedLanguages::IT}, // then LC_MESSAGES
        {"", "", "es_ES.UTF-8", SuportedLanguages::ES},                 // empty counts as unset
        {"C", nullptr, "de_DE.UTF-8", SuportedLanguages::EN},           // LC_ALL=C means no language
    };
    // With the override empty, the environment variables decide the result.
    Application::SetSystemLanguageOverride("");
    for (const Case& c : cases) {
        // All three variables are set or cleared for each case, so the locale of the machine
        // running the tests cannot leak in. They are restored at the end of each pass.
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
        EXPECT_EQ(LanguageDetection::GetDeviceLanguage(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(LanguageDetectionTest, EngineLanguageNamesMapToOurLanguages) {
    EXPECT_EQ(LanguageDetection::FromSystemLanguage("Portuguese"), SuportedLanguages::PT);
    EXPECT_EQ(LanguageDetection::FromSystemLanguage("Dutch"), SuportedLanguages::EN);
    EXPECT_EQ(LanguageDetection::FromSystemLanguage("ChineseSimplified"), SuportedLanguages::EN);
    EXPECT_EQ(LanguageDetection::FromSystemLanguage("german"), SuportedLanguages::EN) << "names are exact";
    // A named override takes the place of the locale variables.
    Application::SetSystemLanguageOverride("Spanish");
    EXPECT_EQ(LanguageDetection::GetDeviceLanguage(), SuportedLanguages::ES);
    // Clears the override for later tests; the EXPECT above does not end the test, so this line
    // runs even when it fails.
    Application::SetSystemLanguageOverride("");
}
