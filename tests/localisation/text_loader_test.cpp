// Reading a text table and answering text requests: the column rules, duplicate rows, upper case
// by each language's rules, and the fallback when the table is missing or broken.
#include <filesystem>
#include <fstream>

#include "localisation/localisation_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/text_case.h"
#include "support/temp_dir.h"

using namespace portolan;
using namespace portolan::testing;

class TextLoaderTest : public LocalisationTest {
protected:
    // The content root goes back to the real folder here, before the fixture object and its
    // scratch folder are destroyed.
    void TearDown() override {
        Resources::SetContentRoot(PORTOLAN_CONTENT_DIR);
        LocalisationTest::TearDown();
    }
    /// Puts `xml` as "XML/<name>" in a scratch content folder and points the game at it.
    void UseTable(const std::string& name, const std::string& xml) {
        // Does nothing if the folder exists, so a test can call UseTable several times.
        std::filesystem::create_directories(content.path() / "XML");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything reads it. Binary mode keeps the bytes exact, and an existing file of that name
        // is overwritten.
        std::ofstream(content.path() / "XML" / name, std::ios::binary) << xml;
        Resources::SetContentRoot(content.str());
    }
    TempDir content;
};

// An attribute counts when its name contains a language code or StringID: "xxFRyy" fills French,
// "lang:DE" German and "ns:MyStringID" the id. Element names do not matter, as the other tests
// load tables made of T and R.
TEST_F(TextLoaderTest, AttributesGoToTheLanguageTheirNameContains) {
    ASSERT_TRUE(
        LanguageXMLManager::LoadFromText(R"(<Table><Row StringID="Main" EN="main" xxFRyy="principal" lang:DE="haupt"/>)"
                                         R"(<Row ns:MyStringID="Fuel" PT="combustível" Notes="ignored"/></Table>)",
                                         "test"));
    ASSERT_EQ(LanguageXMLManager::SavedItems.size(), 2u);
    const XMLColumns& main = LanguageXMLManager::SavedItems[0];
    EXPECT_EQ(main.stringID, "Main");
    // A row holds an entry for each of the six languages, although this one names three; the
    // others have empty text.
    ASSERT_EQ(main.languageInfo.size(), 6u);
    EXPECT_EQ(main.GetTextFromLanguage(SuportedLanguages::FR), "principal");
    EXPECT_EQ(main.GetTextFromLanguage(SuportedLanguages::DE), "haupt");
    EXPECT_EQ(main.GetTextFromLanguage(SuportedLanguages::IT), "") << "a missing language is empty";
    const XMLColumns& fuel = LanguageXMLManager::SavedItems[1];
    EXPECT_EQ(fuel.stringID, "Fuel");
    EXPECT_EQ(fuel.GetTextFromLanguage(SuportedLanguages::PT), "combustível");
    EXPECT_EQ(fuel.GetTextFromLanguage(SuportedLanguages::EN), "") << "\"Notes\" names no language";

    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::FR);
    EXPECT_EQ(TextLoaderManager::GetText("Main"), "PRINCIPAL");
    EXPECT_EQ(TextLoaderManager::GetText("Main", false), "PRINCIPAL") << "upper case whatever is asked";
    EXPECT_EQ(TextLoaderManager::GetText("main"), "") << "ids match exactly";
    EXPECT_EQ(TextLoaderManager::GetText("Fuel"), "") << "no French text";
}

// The search is made per language. In English the first row answers with "first". In French its
// text is empty, so the search goes on to the second row and finds "amarrer".
TEST_F(TextLoaderTest, TheFirstNonEmptyRowOfAnIdWins) {
    ASSERT_TRUE(LanguageXMLManager::LoadFromText(R"(<T><R StringID="Dock" EN="first" FR=""/>)"
                                                 R"(<R StringID="Dock" EN="second" FR="amarrer"/></T>)",
                                                 "test"));
    EXPECT_EQ(TextLoaderManager::GetText("Dock"), "FIRST");
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::FR);
    EXPECT_EQ(TextLoaderManager::GetText("Dock"), "AMARRER");
}

// The base set-up has emptied the rows, so both forms of lookup must answer with an empty text
// instead of failing.
TEST_F(TextLoaderTest, NothingIsAnsweredBeforeATableIsRead) {
    EXPECT_EQ(TextLoaderManager::GetText(TextIds::Settings), "");
    EXPECT_EQ(TextLoaderManager::GetTextView("Settings"), "");
}

// Upper case can be longer than its source: the ten characters of "großartig!" become eleven, as
// "ß" turns into "SS". In the last check the invalid byte FF becomes EF BF BD, the UTF-8 form of
// U+FFFD, and the "z" after it is still converted.
TEST_F(TextLoaderTest, UpperCaseFollowsEachLanguagesRules) {
    struct Case {
        const char* text;
        const char* language;
        const char* upper;
    };
    const Case cases[] = {
        {"Réglages", "fr", "RÉGLAGES"},
        {"à propos", "fr", "À PROPOS"},
        {"großartig!", "de", "GROSSARTIG!"},
        {"Münzen", "de", "MÜNZEN"},
        {"¿Varado?", "es", "¿VARADO?"},
        {"año", "es", "AÑO"},
        {"perché è", "it", "PERCHÉ È"},
        {"definições", "pt", "DEFINIÇÕES"},
        {"ação", "pt", "AÇÃO"},
        {"Tel Aviv 12", "en", "TEL AVIV 12"},
        {"", "en", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpperCase(c.text, c.language), c.upper) << c.text;
    // Broken bytes do not stop the conversion.
    EXPECT_EQ(UpperCase("a\xFFz", "en"), "A\xEF\xBF\xBDZ");
}

// Ties the conversion to the table: the selected language supplies both the column and the upper
// case rules.
TEST_F(TextLoaderTest, TheTablesOwnLanguageRulesApplyToEachColumn) {
    ASSERT_TRUE(LanguageXMLManager::LoadFromText(R"(<T><R StringID="Great" EN="great" DE="großartig"/></T>)", "test"));
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::DE);
    EXPECT_EQ(TextLoaderManager::GetText("Great"), "GROSSARTIG");
}

// Every kind of failure must leave a usable table: ReadXML returns false, yet the built-in English
// rows are in place afterwards.
TEST_F(TextLoaderTest, AMissingOrBrokenTableFallsBackToBuiltInEnglish) {
    struct Case {
        const char* what;
        const char* xml; // nullptr: no file at all
    };
    // "missing" has to stay first, since the later cases write BrokenTable into the same scratch
    // folder and it remains there. "malformed" leaves its Row element unclosed. "no rows" is
    // well-formed XML, but an empty table counts as a failure too.
    const Case cases[] = {
        {"missing", nullptr},
        {"malformed", "<GameText><Row StringID=\"Main\" EN=\"x\"></GameText>"},
        {"not XML", "\x01\x02 binary junk"},
        {"no rows", "<GameText/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the fallback rows of the previous case could answer the lookups and hide a
        // failure.
        LanguageXMLManager::SavedItems.clear();
        if (c.xml)
            UseTable("BrokenTable", c.xml);
        else
            Resources::SetContentRoot(content.str());
        // A new capture for each case, so messages from an earlier one cannot satisfy the checks.
        LogCapture log;
        EXPECT_FALSE(TextLoaderManager::ReadXML("BrokenTable"));
        EXPECT_TRUE(log.Contains("XML/BrokenTable")) << "the log names the table";
        EXPECT_TRUE(log.Contains("built-in English"));
        // English whatever language is chosen, never nothing.
        TextLoaderManager::SetCurrentLanguage(SuportedLanguages::DE);
        // German is selected and the answer is still English. The two lookups cover a TextIds
        // member and a quality label, which is known by its string alone.
        EXPECT_EQ(TextLoaderManager::GetText(TextIds::Main), "MAIN");
        EXPECT_EQ(TextLoaderManager::GetText("Medium"), "MEDIUM");
        TextLoaderManager::SetCurrentLanguage(SuportedLanguages::EN);
    }
}

// Both files exist in the scratch folder at the second read, so the lookups show that the rows
// come from the last table read and are not added to those of the first.
TEST_F(TextLoaderTest, ReadingAgainReplacesTheRows) {
    UseTable("A", R"(<T><R StringID="Only" EN="one"/></T>)");
    ASSERT_TRUE(TextLoaderManager::ReadXML("A"));
    UseTable("B", R"(<T><R StringID="Other" EN="two"/></T>)");
    ASSERT_TRUE(TextLoaderManager::ReadXML("B"));
    EXPECT_EQ(TextLoaderManager::GetText("Only"), "");
    EXPECT_EQ(TextLoaderManager::GetText("Other"), "TWO");
}
