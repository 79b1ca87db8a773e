/*
 * Loads fonts by path and pixel size and checks what they hand out: glyph metrics, kerning, an
 * atlas texture and decoded codepoints. GetGlyph puts glyphs into the atlas on demand, and
 * CoverageSum maps a glyph's texture coordinates back to pixels to prove that ink landed there.
 * The growth and fallback tests use the same helper, so coordinates and atlas size must agree at
 * the time of the call.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

// Sum of red coverage inside a glyph's atlas rectangle.
int CoverageSum(const Font& font, const Glyph& g) {
    const Texture& atlas = *font.atlas();
    // Adding a half before the cast rounds to the nearest pixel: a product of 36.9999 gives 37,
    // where plain truncation would give 36 and shift the window.
    int x0 = int(g.uvMin.x * atlas.width() + 0.5f), y0 = int(g.uvMin.y * atlas.height() + 0.5f);
    int sum = 0;
    for (int y = y0; y < y0 + g.height; ++y)
        for (int x = x0; x < x0 + g.width; ++x)
            sum += atlas.pixels()[(size_t(y) * atlas.width() + x) * 4];
    return sum;
}

TEST(Font, RasterisesGlyphsIntoTheAtlasWithCoverageInRed) {
    auto font = Font::Load(Font::DefaultPath(), 32);
    ASSERT_TRUE(font->valid());
    const Glyph& a = font->GetGlyph('A');
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_GT(a.advance, 15.0f);
    EXPECT_NEAR(a.uvMax.x - a.uvMin.x, float(a.width) / font->atlas()->width(), 1e-6f);
    // As much as twenty fully covered pixels, so a rectangle that is reserved but blank fails.
    EXPECT_GT(CoverageSum(*font, a), 255 * 20);
    EXPECT_EQ(font->GetGlyph(' ').width, 0);
    EXPECT_GT(font->GetGlyph(' ').advance, 0.0f);
    EXPECT_GT(font->lineHeight(), 30.0f);
    // Kerning pair in DejaVu Sans.
    EXPECT_LT(font->GetKerning('A', 'V'), 0.0f);
    EXPECT_NEAR(font->MeasureWidth("AV"), a.advance + font->GetGlyph('V').advance + font->GetKerning('A', 'V'), 1e-3f);
}

TEST(Font, SameFileAndSizeShareOneFont) {
    auto a = Font::Load(Font::DefaultPath(), 20);
    auto b = Font::Load(Font::DefaultPath(), 20);
    auto c = Font::Load(Font::DefaultPath(), 21);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Font, AtlasGrowsAndKeepsEarlierGlyphsValid) {
    auto font = Font::Load(Font::DefaultPath(), 96);
    // A copy, not a reference, so the width from before the growth is still there to compare with.
    const Glyph before = font->GetGlyph('Q');
    int firstHeight = font->atlas()->height();
    for (uint32_t cp = 0x400; cp < 0x4FF; ++cp)
        font->GetGlyph(cp); // Cyrillic fills the atlas
    EXPECT_GT(font->atlas()->height(), firstHeight);
    const Glyph& after = font->GetGlyph('Q');
    EXPECT_EQ(after.width, before.width);
    EXPECT_GT(CoverageSum(*font, after), 255 * 50);
}

TEST(Font, MissingFileLogsAndDrawsBoxes) {
    LogCapture log;
    auto font = Font::Load("/nonexistent/nothing.ttf", 24);
    EXPECT_FALSE(font->valid());
    EXPECT_TRUE(log.Contains("Font not loaded: /nonexistent/nothing.ttf"));
    const Glyph& g = font->GetGlyph('x');
    EXPECT_GT(g.width, 0);
    EXPECT_GT(g.advance, 0.0f);
    EXPECT_GT(CoverageSum(*font, g), 0);
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},                     // é
        {"\xE2\x82\xAC!", {0x20AC, '!'}},         // €
        {"\xF0\x9F\x9A\xA2", {0x1F6A2}},          // ship
        {"\xC3", {0xFFFD}},                       // truncated
        {"\xE2\x28\xA1", {0xFFFD, 0x28, 0xFFFD}}, // bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // NextCodepoint moves pos itself and has to advance even on bad input, or the loop would
        // not end. E2 28 A1 goes byte by byte: E2 lacks its continuation, 28 is a plain '(', and
        // A1 cannot start a sequence.
        for (size_t pos = 0; pos < c.text.size();)
            got.push_back(Font::NextCodepoint(c.text, pos));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

} // namespace
} // namespace portolan
