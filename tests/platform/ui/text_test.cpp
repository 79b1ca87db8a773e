/*
 * Checks colour markup parsing, UTF-8 decoding and the layout and drawing of text. The first two
 * are called directly on strings. The rest place a Text on a canvas, change its fields, call Draw
 * to build the overlay into a draw list, and then read the line, size and glyph figures or the
 * vertices. Those results belong to the latest Draw, so a changed field needs another Draw before
 * anything is read.
 */
#include <gtest/gtest.h>

#include "platform/core/utf8.h"
#include "platform/render/texture.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_font.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

/// The parsed characters as text, with each run of one colour in brackets: "[ff0000:AB]C".
std::string Describe(const std::vector<StyledChar>& chars) {
    std::string out;
    const StyledChar* prev = nullptr;
    auto hex = [](const Color& c) {
        char buf[16];
        // Adding 0.5 before the cut to int rounds to the nearest byte, so a channel parsed from 80
        // (128 / 255) prints as 80 again. Alpha is added only below 1, which keeps opaque colours
        // at six digits.
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                      int(c.b * 255 + 0.5f));
        std::string s = buf;
        if (c.a < 1) {
            std::snprintf(buf, sizeof buf, "%02x", int(c.a * 255 + 0.5f));
            s += buf;
        }
        return s;
    };
    for (const StyledChar& ch : chars) {
        // Untagged characters form one run whatever colour they carry; tagged ones must also match
        // in colour. Neighbouring tags of the same colour therefore show as a single bracket.
        bool same = prev && prev->tagged == ch.tagged && (!ch.tagged || prev->color == ch.color);
        if (!same) {
            if (prev && prev->tagged) out += "]";
            if (ch.tagged) out += "[" + hex(ch.color) + ":";
        }
        Utf8::Append(out, ch.codepoint);
        prev = &ch;
    }
    // A run that lasts to the end of the text has no following character to close its bracket.
    if (prev && prev->tagged) out += "]";
    return out;
}

} // namespace

TEST(RichTextTest, ColourTagsAreReadAndMalformedMarkupStaysText) {
    // A closing tag returns to the enclosing colour, so in the nested row z is blue again after
    // the red y. Names and hex digits work in either case, quotes are accepted and eight digits
    // include alpha. Anything else stays as typed, and a closing tag whose opening was refused
    // stays too.
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"plain", "plain"},
        {"<color=#FF0000>OUT OF FUEL</color>", "[ff0000:OUT OF FUEL]"},
        {"a<color=#00ff0080>b</color>c", "a[00ff0080:b]c"},
        {"<color=#0000FF>x<color=red>y</color>z</color>w", "[0000ff:x][ff0000:y][0000ff:z]w"},
        {"<COLOR=\"#123456\">q</COLOR>", "[123456:q]"},
        {"<color=#FF0000>never closed", "[ff0000:never closed]"},
        {"</color>stray", "</color>stray"},
        {"<color=#GG0000>bad</color>", "<color=#GG0000>bad</color>"},
        {"<color=#FFF>short</color>", "<color=#FFF>short</color>"},
        {"<b>bold</b> 3 < 4", "<b>bold</b> 3 < 4"},
        {"unclosed <color=#FF0000", "unclosed <color=#FF0000"},
        {"<color=#00FF00>港口</color>", "[00ff00:港口]"},
    };
    // Reused for all rows, so ParseRichText has to replace the old contents rather than append to
    // them.
    std::vector<StyledChar> chars;
    for (const Case& c : cases) {
        ParseRichText(c.input, true, chars);
        EXPECT_EQ(Describe(chars), c.expected) << c.input;
    }
    ParseRichText("<color=#FF0000>x</color>", false, chars);
    EXPECT_EQ(Describe(chars), "<color=#FF0000>x</color>") << "rich text off";
}

TEST(Utf8Test, DecodingSurvivesBadBytesAndBackspaceRemovesWholeCharacters) {
    std::string s = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x9A\xA2"; // a é 中 🚢
    EXPECT_EQ(Utf8::Length(s), 4u);
    size_t pos = 0;
    std::vector<uint32_t> cps;
    // Each bad byte becomes one U+FFFD. E4 B8 begins a three-byte character that the y cuts short,
    // so it yields two replacements and the y survives; the lone C3 at the end must not read past
    // the string.
    std::string bad = "x\xFF\xE4\xB8y\xC3";
    // Ends only because Next moves pos forward even on a byte it cannot decode.
    while (pos < bad.size())
        cps.push_back(Utf8::Next(bad, pos));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'x', 0xFFFD, 0xFFFD, 0xFFFD, 'y', 0xFFFD}));
    std::vector<std::string> steps;
    // PopBack returns true for the removal that empties the string, which is why "" is the last
    // step, and false once nothing is left.
    while (Utf8::PopBack(s))
        steps.push_back(s);
    EXPECT_EQ(steps, (std::vector<std::string>{"a\xC3\xA9\xE4\xB8\xAD", "a\xC3\xA9", "a", ""}));
}

class TextTest : public UiTest {
protected:
    // Makes a canvas of its own and centres the box on 640, 360, the middle of the window, so the
    // edges follow from the size: 400 wide is x 440..840.
    Text* MakeText(const std::string& content, Vector2 size, int fontSize = 20) {
        Canvas* canvas = MakeCanvas();
        GameObject* go = Box("Label", *canvas, {640, 360}, size);
        auto* text = go->AddComponent<Text>();
        text->fontSize = fontSize;
        text->SetText(content);
        return text;
    }
    // Clears the list first so that vertices and commands of an earlier Draw are not counted
    // again.
    void Draw() {
        list.Clear();
        ui.BuildOverlay(list, 1280, 720);
    }
    // Holds four vertices per glyph in text order, so index 4 starts the second glyph.
    DrawList2D list;
};

TEST_F(TextTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    Text* text = MakeText("the quick brown fox jumps over the lazy dog", {150, 400});
    Draw();
    EXPECT_GT(text->lineCount(), 2);
    // The extra 0.01 allows for float rounding in the summed widths.
    EXPECT_LE(text->preferredWidth(), 150.01f);
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    Draw();
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_GT(text->preferredWidth(), 150);

    // Chinese has no spaces; it still wraps, and every character has a real glyph.
    text->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    text->SetText("雅典港口的船只正在等待装载货物");
    Draw();
    EXPECT_GT(text->lineCount(), 1);
    EXPECT_LE(text->preferredWidth(), 150.01f);
    // One glyph for each of the 15 characters: wrapping neither drops nor adds any.
    EXPECT_EQ(text->glyphCount(), 15);
    EXPECT_TRUE(text->font()->HasGlyph(U'港'));

    // A Latin word after Chinese moves to the next line whole rather than splitting.
    text->SetText("港口港口港口Athens");
    text->fontSize = 20;
    Draw();
    ASSERT_EQ(text->lineCount(), 2);
    // Line starts count characters, not bytes: the six Chinese characters take 18 bytes, yet the A
    // is at 6.
    EXPECT_EQ(text->lineStart(1), 6);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* text = MakeText("SELECT YOUR HOME PORT", {200, 60});
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    Draw();
    int best = text->resolvedFontSize();
    // Lying strictly between the limits shows that the box decided the size, not the minimum or
    // maximum.
    EXPECT_GT(best, 8);
    EXPECT_LT(best, 60);
    EXPECT_LE(text->preferredHeight(), 60.01f);
    // One size up no longer fits.
    text->resizeTextForBestFit = false;
    text->fontSize = best + 1;
    Draw();
    // A size that is too big can show in either way: the block is taller than 60, or some lines
    // are left out.
    EXPECT_TRUE(text->preferredHeight() > 60 || text->visibleLineCount() < text->lineCount());
    // A long text in a small box ends at the minimum and is truncated to the lines that fit.
    text->resizeTextForBestFit = true;
    // 400 letters without a space overfill the 200 x 60 box even at size 8.
    text->SetText(std::string(400, 'W'));
    Draw();
    EXPECT_EQ(text->resolvedFontSize(), 8);
    EXPECT_LT(text->visibleLineCount(), text->lineCount());
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    Text* text = MakeText("N0", {400, 200}, 30); // rect x 440..840, y 260..460
    struct Case {
        TextAnchor anchor;
        float expectX, expectY; // which edge or centre of the glyph bounds to compare: 0 min, 0.5 centre, 1 max
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 1}, {TextAnchor::UpperRight, 1, 1},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerLeft, 0, 0}, {TextAnchor::LowerCenter, 0.5f, 0}, {TextAnchor::MiddleRight, 1, 0.5f},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        Draw();
        // Must stop the test on an empty list, since the bounds below start from the first vertex.
        ASSERT_FALSE(list.vertices.empty());
        Vector2 lo = list.vertices[0].position, hi = lo;
        for (const auto& v : list.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        }
        // Exact comparison works because the table holds 0, 0.5 and 1, which floats store exactly.
        float gx = c.expectX == 0 ? lo.x : c.expectX == 1 ? hi.x : (lo.x + hi.x) / 2;
        float gy = c.expectY == 0 ? lo.y : c.expectY == 1 ? hi.y : (lo.y + hi.y) / 2;
        // y grows upwards, so upper anchors use 1: UpperRight expects 840, 460 and MiddleCenter
        // 640, 360.
        float rx = 440 + 400 * c.expectX, ry = 260 + 200 * c.expectY;
        // Glyph bitmaps sit inside the line box, a few pixels in from its edges.
        EXPECT_NEAR(gx, rx, 8) << int(c.anchor);
        EXPECT_NEAR(gy, ry, 10) << int(c.anchor);
        // Both glyphs come from one atlas and share a single command.
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_TRUE(list.commands[0].alphaTexture);
    }
}

TEST_F(TextTest, UnscaledTextLandsOnWholePixels) {
    // The odd size puts the box edges on half pixels, 640 - 150.5 = 489.5, and the shift below
    // makes that 489.8. Only rounding while the quads are built can bring the vertices to whole
    // numbers.
    Text* text = MakeText("Athens Venice", {301, 51}, 17);
    text->alignment = TextAnchor::MiddleCenter;
    RectTransform& rt = text->rectTransform();
    rt.SetAnchoredPosition(rt.anchoredPosition() + Vector2{0.3f, 0.3f}); // the block starts between pixels
    Draw();
    ASSERT_FALSE(list.vertices.empty());
    for (const auto& v : list.vertices) {
        EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_FLOAT_EQ(v.position.y, std::round(v.position.y));
    }
}

TEST_F(TextTest, TagColoursReachTheVerticesAndTheAtlasHoldsTheGlyphs) {
    Text* text = MakeText("A<color=#FF0000>B</color>", {400, 100});
    text->color = {1, 1, 1, 0.5f};
    Draw();
    // Two glyphs of four vertices: the tag itself produces no quads.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(list.vertices[4].color, (Color{1, 0, 0, 0.5f}))
        << "a tag sets the colour, the text's alpha still applies";
    // The atlas has coverage where the first glyph's uvs point.
    const auto& cmd = list.commands[0];
    ASSERT_TRUE(cmd.texture);
    // Vertices 0 and 2 are opposite corners of the quad, so their mean is the middle of the glyph.
    Vector2 uvMid = (list.vertices[0].uv + list.vertices[2].uv) * 0.5f;
    int covered = 0;
    // Looks at 5 x 5 texels because the exact middle of an "A" may fall in a gap between its
    // strokes.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int x = int(uvMid.x * cmd.texture->width()) + dx, y = int(uvMid.y * cmd.texture->height()) + dy;
            if (cmd.texture->GetPixel(x, y).r > 0.5f) ++covered;
        }
    EXPECT_GT(covered, 0);
}

TEST_F(TextTest, GlyphsDrawnBeforeTheAtlasGrowsStillPointAtThem) {
    auto font = UiFont::Load(UiFont::DefaultPath()); // a fresh font with a small atlas
    Text* first = MakeText("H", {400, 100}, 40);
    first->SetFont(font);
    // Hundreds of large Chinese glyphs later in the same frame outgrow the first atlas.
    GameObject* big = Box("Big", first->gameObject(), {0, 0}, {2000, 2000});
    // Sits on a child of the "H" object, so its glyphs are added to the list after the "H".
    auto* many = big->AddComponent<Text>();
    many->SetFont(font);
    many->fontSize = 60;
    std::string han;
    // 300 consecutive code points from the start of the CJK ideographs, each needing its own place
    // in the atlas.
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp)
        Utf8::Append(han, cp);
    many->SetText(han);
    int sizeBefore = font->atlasWidth();
    Draw();
    // Without growth the checks below would prove nothing, so the test stops here.
    ASSERT_GT(font->atlasWidth(), sizeBefore);
    // The first quad of the frame is the "H"; its uvs must point at where the final atlas keeps it.
    const UiFont::Glyph& h = font->GetGlyph('H', 40);
    float aw = float(font->atlasWidth()), ah = float(font->atlasHeight());
    // Texture coordinates are fractions of the atlas size: if the width doubles, the same texel
    // has half the u. Coordinates worked out against the old size would miss the glyph.
    EXPECT_NEAR(list.vertices[0].uv.x, h.atlasX / aw, 1e-6f);
    EXPECT_NEAR(list.vertices[0].uv.y, h.atlasY / ah, 1e-6f);
    EXPECT_NEAR(list.vertices[2].uv.x, (h.atlasX + h.width) / aw, 1e-6f);
    EXPECT_EQ(font->atlas()->width(), font->atlasWidth());
}

TEST_F(TextTest, AMissingFontLogsAndFallsBackToTheBuiltInFaces) {
    // Must exist before the load, whose messages it is to catch.
    LogCapture log;
    auto font = UiFont::Load("/no/such/font.ttf");
    EXPECT_TRUE(log.Contains("cannot read font file \"/no/such/font.ttf\""));
    EXPECT_TRUE(log.Contains(UiFont::DefaultPath()));
    EXPECT_GE(font->faceCount(), 1);
    Text* text = MakeText("Fallback", {400, 100});
    text->SetFont(font);
    Draw();
    // One glyph for each letter of "Fallback", drawn with a face that replaced the missing file.
    EXPECT_EQ(text->glyphCount(), 8);
    // A character no face has is drawn as a box rather than dropped.
    text->SetText("\xCD\xB8"); // U+0378, unassigned
    Draw();
    EXPECT_EQ(text->glyphCount(), 1);
}
