// The shipped text table: its file format, its completeness in every language, and that the
// fonts can draw every character of it.
#include <string>
#include <vector>

#include "localisation/builtin_texts.h"
#include "localisation/localisation_fixture.h"
#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/core/utf8.h"
#include "platform/ui/ui_font.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

// Builds the ids the table must hold: the names of the TextIds members, taken by number from 0 up
// to kEnumCount, then the three quality labels. The enum has to be numbered without gaps for this
// walk, and a new member joins the list with no edit here.
std::vector<std::string> RequiredIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < kEnumCount<TextIds>; ++i)
        ids.emplace_back(ToString(TextIds(i)));
    // The quality labels of the settings are looked up by the QualityLevel member names.
    for (const char* quality : {"Low", "Medium", "High"})
        ids.emplace_back(quality);
    return ids;
}

} // namespace

class GameTextTableTest : public LocalisationTest {};

TEST_F(GameTextTableTest, FileStartsWithItsRootElementAndReadsCleanly) {
    const auto bytes = Files::ReadAll(Resources::ContentPath("XML/GameTextXML"));
    // Both asserts must end the test on failure, because the lines below dereference the optional
    // and read byte 0.
    ASSERT_TRUE(bytes.has_value());
    ASSERT_FALSE(bytes->empty());
    // The first byte must open a tag, so a byte order mark or blank line before the root fails
    // here. The next two checks rule out a declaration and a comment, which begin with the same
    // character.
    EXPECT_EQ((*bytes)[0], '<');
    EXPECT_NE(bytes->compare(0, 2, "<?"), 0) << "no XML declaration before the root";
    EXPECT_NE(bytes->compare(0, 4, "<!--"), 0) << "no comment before the root";

    LogCapture log;
    // A fallback makes ReadXML return false and log that the built-in texts are used, so both
    // signs are checked.
    EXPECT_TRUE(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    EXPECT_FALSE(log.Contains("built-in"));
}

TEST_F(GameTextTableTest, EveryIdHasATextInEveryLanguage) {
    ASSERT_TRUE(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    const std::vector<std::string> ids = RequiredIds();
    // 151 is 148 TextIds members plus the three quality labels. The number has to change together
    // with the enum.
    ASSERT_EQ(ids.size(), 151u);
    for (SuportedLanguages lang : kAllLanguages) {
        // GetText answers in the language set last, so the switch comes before the lookups.
        TextLoaderManager::SetCurrentLanguage(lang);
        for (const std::string& id : ids)
            EXPECT_FALSE(TextLoaderManager::GetText(id).empty())
                << id << " has no text in " << LanguageXMLManager::LanguageCode(lang);
    }
}

TEST_F(GameTextTableTest, EveryRowOfTheFileHasATextInEveryLanguage) {
    // Rows beyond the TextIds members (the key chart, the quality labels) count as much.
    ASSERT_TRUE(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    // Strictly more than the 151 required ids, so the file must also hold rows that RequiredIds
    // does not list.
    ASSERT_GT(LanguageXMLManager::SavedItems.size(), 151u);
    for (const XMLColumns& row : LanguageXMLManager::SavedItems)
        for (SuportedLanguages lang : kAllLanguages)
            EXPECT_FALSE(row.GetTextFromLanguage(lang).empty())
                << row.stringID << " has no text in " << LanguageXMLManager::LanguageCode(lang);
    // This row is looked up by its string id, and the answer comes back in upper case.
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::DE);
    EXPECT_EQ(TextLoaderManager::GetText("KeySpace"), "LEERTASTE");
}

TEST_F(GameTextTableTest, EachLanguageReadsItsOwnColumn) {
    // Guards against a column shifted or copied by the generator: these differ in all six languages.
    ASSERT_TRUE(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    for (TextIds id : {TextIds::Settings, TextIds::Yes, TextIds::Welcome, TextIds::Statistics}) {
        std::vector<std::string> seen;
        for (SuportedLanguages lang : kAllLanguages) {
            TextLoaderManager::SetCurrentLanguage(lang);
            seen.push_back(TextLoaderManager::GetText(id));
        }
        // Compares each pair once: six languages give 15 pairs per id.
        for (size_t a = 0; a < seen.size(); ++a)
            for (size_t b = a + 1; b < seen.size(); ++b)
                EXPECT_NE(seen[a], seen[b]) << ToString(id);
    }
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::DE);
    EXPECT_EQ(TextLoaderManager::GetText(TextIds::Settings), "EINSTELLUNGEN");
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::PT);
    EXPECT_EQ(TextLoaderManager::GetText(TextIds::Settings), "DEFINIÇÕES");
}

TEST_F(GameTextTableTest, TheFontsDrawEveryCharacterOfEveryText) {
    ASSERT_TRUE(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    const auto font = UiFont::Default();
    ASSERT_GT(font->faceCount(), 0);
    // Both stored spellings are walked, since capitals need glyphs of their own: a text with "é"
    // also needs "É".
    for (const XMLColumns& row : LanguageXMLManager::SavedItems)
        for (const LanguageInfo& info : row.languageInfo)
            for (const std::string* text : {&info.text, &info.upperText}) {
                // Utf8::Next moves pos past the character it decodes; the loop ends only because
                // pos grows on every call.
                size_t pos = 0;
                while (pos < text->size()) {
                    const uint32_t cp = Utf8::Next(*text, pos);
                    // Spaces and line breaks are exempt from the glyph check.
                    if (cp == '\n' || cp == ' ') continue;
                    // U+FFFD is the replacement character that stands for bytes that do not
                    // decode.
                    EXPECT_NE(cp, 0xFFFDu) << row.stringID << ": malformed UTF-8";
                    EXPECT_TRUE(font->HasGlyph(cp))
                        << row.stringID << " (" << LanguageXMLManager::LanguageCode(info.language)
                        << "): no glyph for U+" << std::hex << cp;
                }
            }
}

TEST_F(GameTextTableTest, BuiltInEnglishIsTheTablesEnglishColumn) {
    ASSERT_TRUE(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    const std::vector<XMLColumns> fromFile = LanguageXMLManager::SavedItems;
    const auto& builtin = BuiltinEnglishTexts();
    // Equal sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(builtin.size(), fromFile.size());
    for (size_t i = 0; i < builtin.size(); ++i) {
        // Rows are compared by position, so the built-in list must keep the order of the file as
        // well as its content.
        EXPECT_EQ(builtin[i].id, fromFile[i].stringID);
        // Compares the text as written in the column, not the upper case form that GetText
        // returns.
        EXPECT_EQ(builtin[i].text, fromFile[i].GetTextFromLanguage(SuportedLanguages::EN));
    }
}
