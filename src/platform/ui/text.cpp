/*
 * Turns a string into positioned glyph quads and draws them. EnsureLayout() compares its inputs
 * with those of the previous layout and, on a difference, parses the markup, chooses a size,
 * breaks lines and places glyphs; Populate() calls it first and then emits the stored quads.
 * Measuring and placing share lines_, so whichever size was broken last is the one it describes.
 * Layout is in canvas units, while the font is asked for whole pixel sizes.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_font.h"
#include "platform/ui/ui_mesh_builder.h"

namespace portolan {
namespace {

// Tolerance in canvas units, so rounding errors do not wrap or drop text that fits exactly.
constexpr float kFitSlack = 0.01f;

/// Chinese, Japanese and Korean scripts break between any two characters.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

int PixelSize(int size, float ppu) {
    // Size 14 at 1.5 pixels per unit gives 21. The floor of 1 keeps tiny scales from asking for
    // size 0.
    return std::max(1, int(std::lround(float(size) * ppu)));
}

} // namespace

void Text::SetText(std::string text) {
    // Keeping the version for equal text lets the stored layout be reused.
    if (text == text_) return;
    text_ = std::move(text);
    ++textVersion_;
}

const std::shared_ptr<UiFont>& Text::font() {
    if (!font_) font_ = UiFont::Default();
    return font_;
}

void Text::SetFont(std::shared_ptr<UiFont> font) {
    font_ = std::move(font);
}

// Greedy breaking: characters are added until one passes maxWidth, then the line ends at the last
// break opportunity and scanning resumes from there. Empty text still yields one empty line, and a
// final newline yields an empty last line.
float Text::BreakLines(int size, float ppu, float maxWidth, bool wrap) {
    UiFont& f = *font();
    int px = PixelSize(size, ppu);
    float toUnits = 1.0f / ppu;
    lines_.clear();
    const int n = int(chars_.size());
    // breakAt is the index where the next line could start, or -1 when the current line has no
    // such place yet.
    int lineStart = 0, breakAt = -1;
    float x = 0;
    auto advance = [&](int i) { return f.GetAdvance(chars_[size_t(i)].codepoint, px) * toUnits; };
    auto finish = [&](int start, int end) {
        // Trailing spaces do not count towards the width used for alignment.
        int last = end;
        while (last > start && chars_[size_t(last - 1)].codepoint == ' ')
            --last;
        float w = 0;
        for (int i = start; i < last; ++i)
            w += advance(i);
        lines_.push_back({start, end, w});
    };
    int i = 0;
    while (i < n) {
        uint32_t cp = chars_[size_t(i)].codepoint;
        if (cp == '\n') {
            finish(lineStart, i);
            lineStart = i + 1;
            x = 0;
            breakAt = -1;
            ++i;
            continue;
        }
        if (i > lineStart && (IsCjk(cp) || IsCjk(chars_[size_t(i - 1)].codepoint))) breakAt = i;
        float adv = advance(i);
        // Spaces may hang past the edge without wrapping. Requiring i > lineStart leaves at least
        // one character on a line, so a rectangle narrower than a glyph cannot stall the loop.
        if (wrap && cp != ' ' && i > lineStart && x + adv > maxWidth + kFitSlack) {
            // In "ab cd" overflowing at "d", breakAt is 3, so the line covers "ab " and "cd" is
            // measured again from its start. A word with no break opportunity is split before the
            // character that overflowed.
            int end = breakAt > lineStart ? breakAt : i;
            finish(lineStart, end);
            lineStart = end;
            while (lineStart < n && chars_[size_t(lineStart)].codepoint == ' ')
                ++lineStart;
            i = lineStart;
            x = 0;
            breakAt = -1;
            continue;
        }
        if (cp == ' ') breakAt = i + 1;
        x += adv;
        ++i;
    }
    finish(lineStart, n);
    return float(lines_.size()) * f.GetMetrics(px).lineHeight * toUnits * lineSpacing;
}

bool Text::Fits(int size, float ppu, const UiRect& rect) {
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    float height = BreakLines(size, ppu, rect.width, wrap);
    if (height > rect.height + kFitSlack) return false;
    // Wrapped lines were already limited by BreakLines, so widths matter just when wrapping is
    // off.
    if (!wrap)
        for (const Line& l : lines_)
            if (l.width > rect.width + kFitSlack) return false;
    return true;
}

void Text::EnsureLayout(const UiRect& rect, float ppu) {
    if (ppu <= 0) ppu = 1;
    UiFont& f = *font();
    // Holds the inputs the layout depends on. The font's address is included because two fonts can
    // have equal generation numbers.
    LayoutKey key{textVersion_,
                  f.generation(),
                  &f,
                  fontSize,
                  resizeTextMinSize,
                  resizeTextMaxSize,
                  resizeTextForBestFit,
                  supportRichText,
                  horizontalOverflow,
                  verticalOverflow,
                  alignment,
                  lineSpacing,
                  rect.width,
                  rect.height,
                  ppu};
    if (key == key_) return;
    // Markup is parsed again only for new text or a changed rich-text flag; a resize reuses
    // chars_.
    if (parsedVersion_ != textVersion_ || parsedRich_ != supportRichText) {
        ParseRichText(text_, supportRichText, chars_);
        parsedVersion_ = textVersion_;
        parsedRich_ = supportRichText;
    }
    int size = std::max(1, fontSize);
    if (resizeTextForBestFit) {
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // If even the minimum does not fit, it is used anyway. For 10 to 40 the first try is 25,
        // and success moves the search to 26 to 40.
        size = lo;
        // Largest size that fits; fitting only gets easier as the size shrinks.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            if (Fits(mid, ppu, rect)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    Place(size, ppu, rect);
    // Rasterising can grow or clear the atlas; key on the generation that holds these glyphs.
    key.fontGeneration = f.generation();
    key_ = key;
}

void Text::Place(int size, float ppu, const UiRect& rect) {
    UiFont& f = *font();
    resolvedSize_ = size;
    int px = PixelSize(size, ppu);
    float toUnits = 1.0f / ppu;
    // Broken again because the last size tried by the best-fit search may not be the one chosen.
    BreakLines(size, ppu, rect.width, horizontalOverflow == HorizontalWrapMode::Wrap);
    UiFont::Metrics m = f.GetMetrics(px);
    float lineStep = m.lineHeight * toUnits * lineSpacing;
    float ascender = m.ascender * toUnits;
    int total = int(lines_.size());
    visibleLines_ = total;
    // A height of 50 with a line step of 20 shows two lines. The result can be 0, which leaves no
    // glyphs.
    if (verticalOverflow == VerticalWrapMode::Truncate && lineStep > 0)
        visibleLines_ = std::min(total, int(std::floor((rect.height + kFitSlack) / lineStep)));
    // Counts truncated lines too, so a caller can learn the height the whole text needs.
    preferredHeight_ = float(total) * lineStep;
    preferredWidth_ = 0;
    for (const Line& l : lines_)
        preferredWidth_ = std::max(preferredWidth_, l.width);

    Vector2 frac = AnchorFraction(alignment);
    float blockHeight = float(visibleLines_) * lineStep;
    // Y grows upwards. For a 100-high rectangle at y 0 and a 40-high block, fractions of 1, 0.5
    // and 0 put the top at 100, 70 and 40.
    float top = rect.y + rect.height * frac.y + blockHeight * (1 - frac.y);
    glyphs_.clear();
    caretHeight_ = m.lineHeight * toUnits;
    // Stands when no line is visible; otherwise each line below overwrites it and the last one
    // shown wins.
    caretPosition_ = {rect.x + rect.width * frac.x, top - caretHeight_};
    for (int li = 0; li < visibleLines_; ++li) {
        const Line& line = lines_[size_t(li)];
        float baseline = top - ascender - float(li) * lineStep;
        float x = rect.x + (rect.width - line.width) * frac.x;
        for (int i = line.start; i < line.end; ++i) {
            const UiFont::Glyph& g = f.GetGlyph(chars_[size_t(i)].codepoint, px);
            // Blank glyphs get no quad but still advance x, so trailing spaces move the caret.
            if (g.width > 0 && g.height > 0) {
                LaidGlyph lg;
                lg.quad = {x + g.bearingX * toUnits, baseline + (g.bearingY - float(g.height)) * toUnits,
                           float(g.width) * toUnits, float(g.height) * toUnits};
                lg.atlasX = g.atlasX;
                lg.atlasY = g.atlasY;
                lg.width = g.width;
                lg.height = g.height;
                lg.charIndex = i;
                glyphs_.push_back(lg);
            }
            x += g.advance * toUnits;
        }
        caretPosition_ = {x, top - float(li + 1) * lineStep + (lineStep - caretHeight_)};
    }
}

void Text::Populate(UiMeshBuilder& mesh, const UiRect& rect, float ppu) {
    // Must come before the atlas and its size are read, as placing new glyphs can enlarge the
    // atlas.
    EnsureLayout(rect, ppu);
    if (glyphs_.empty()) return;
    Color base = color * tint();
    UiFont& f = *font();
    const std::shared_ptr<Texture>& atlas = f.atlas();
    float aw = float(f.atlasWidth()), ah = float(f.atlasHeight());
    // Glyphs are rasterised for whole pixels: when nothing scales or turns the text, shift the block so
    // the glyphs land on the pixel grid instead of being smeared across two.
    Vector2 snap;
    const Affine2D& m = mesh.transform();
    if (m.IsAxisAligned() && std::fabs(m.a - ppu) < 1e-4f && std::fabs(m.d - ppu) < 1e-4f) {
        Vector2 p = m.Apply(glyphs_.front().quad.min());
        // One shift, taken from the first glyph, serves the whole block, so spacing is kept. A
        // corner at pixel 10.3 moves by -0.3 pixels, which at 2 pixels per unit is -0.15 units.
        snap = Vector2{std::round(p.x) - p.x, std::round(p.y) - p.y} / ppu;
    }
    mesh.Begin(atlas, true);
    for (const LaidGlyph& lg : glyphs_) {
        LaidGlyph g = lg;
        g.quad.x += snap.x;
        g.quad.y += snap.y;
        const StyledChar& ch = chars_[size_t(g.charIndex)];
        Color c = base;
        // A colour tag replaces the text's own red, green and blue, but its alpha is multiplied by
        // the base alpha, so fading the text fades tagged characters as well.
        if (ch.tagged)
            c = Color{ch.color.r * tint().r, ch.color.g * tint().g, ch.color.b * tint().b, ch.color.a * base.a};
        if (c.a <= 0) continue;
        mesh.Quad(g.quad, {float(g.atlasX) / aw, float(g.atlasY) / ah, float(g.width) / aw, float(g.height) / ah}, c);
    }
}

} // namespace portolan
