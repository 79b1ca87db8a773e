#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace portolan {

class UiFont;

/// UTF-8 text in a rectangle: one of nine alignments, word wrapping (Chinese wraps between any two
/// characters), best fit between a minimum and maximum size, and rich-text colour tags. Sizes are
/// canvas units; glyphs are rasterised at the canvas' pixel scale so they stay sharp.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Picks the largest size between resizeTextMinSize and resizeTextMaxSize at which the text fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Truncate drops the lines that do not fit the rectangle entirely.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool supportRichText = true;

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    /// The font in use (the shared default until one is set).
    const std::shared_ptr<UiFont>& font();
    void SetFont(std::shared_ptr<UiFont> font);

    /// Lays the text out for a rectangle at a pixel scale if anything changed since last time.
    /// Drawing does this itself; call it to query the layout without drawing.
    void EnsureLayout(const UiRect& rect, float pixelsPerUnit);
    /// Results of the last layout.
    int resolvedFontSize() const { return resolvedSize_; }
    int lineCount() const { return int(lines_.size()); }
    /// Lines shown after vertical truncation.
    int visibleLineCount() const { return visibleLines_; }
    int glyphCount() const { return int(glyphs_.size()); }
    /// Index into characters() of the first character of a line.
    int lineStart(int line) const { return line >= 0 && line < lineCount() ? lines_[size_t(line)].start : 0; }
    /// Width of the widest line and height of all lines, in canvas units.
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    /// Where a caret after the last shown character sits: x and baseline-bottom y of the line box, and its height.
    Vector2 caretPosition() const { return caretPosition_; }
    float caretHeight() const { return caretHeight_; }
    /// The characters after markup parsing (for tests and tools).
    const std::vector<StyledChar>& characters() const { return chars_; }

    void Populate(UiMeshBuilder& mesh, const UiRect& rect, float pixelsPerUnit) override;

private:
    struct Line {
        int start = 0, end = 0;
        float width = 0;
    };
    struct LaidGlyph {
        UiRect quad;
        int atlasX = 0, atlasY = 0, width = 0, height = 0;
        int charIndex = 0;
    };
    struct LayoutKey {
        uint64_t textVersion = 0, fontGeneration = 0;
        const UiFont* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false, rich = true;
        HorizontalWrapMode hWrap{};
        VerticalWrapMode vWrap{};
        TextAnchor alignment{};
        float lineSpacing = 0, width = 0, height = 0, ppu = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    /// Breaks the characters into lines at a size; returns the total height.
    float BreakLines(int size, float ppu, float width, bool wrap);
    bool Fits(int size, float ppu, const UiRect& rect);
    void Place(int size, float ppu, const UiRect& rect);

    std::string text_;
    uint64_t textVersion_ = 1;
    std::shared_ptr<UiFont> font_;
    LayoutKey key_;
    uint64_t parsedVersion_ = 0;
    bool parsedRich_ = true;
    std::vector<StyledChar> chars_;
    std::vector<Line> lines_;
    std::vector<LaidGlyph> glyphs_;
    int resolvedSize_ = 0;
    int visibleLines_ = 0;
    float preferredWidth_ = 0, preferredHeight_ = 0;
    Vector2 caretPosition_;
    float caretHeight_ = 0;
};

} // namespace portolan
