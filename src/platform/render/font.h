#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/vector.h"

namespace portolan {

class Texture;

/// One rasterised character of a Font. Metrics are in pixels at the font's pixel size, y up.
struct Glyph {
    uint32_t codepoint = 0;
    Vector2 uvMin; // bottom-left of the glyph in the atlas (0..1)
    Vector2 uvMax; // top-right
    int width = 0; // bitmap size in pixels
    int height = 0;
    Vector2 bearing;   // pen position to the bitmap's left edge (x) and from the baseline up to its top (y)
    float advance = 0; // pen movement to the next character
};

/// A TrueType font rasterised with FreeType into one glyph atlas, shared by the UI text and the 3D
/// TextMesh. The atlas Texture holds coverage in its red channel (and the same value in g, b and a),
/// so draw it with DrawCommand2D::alphaTexture = true and tint it with the vertex colour.
///
/// Glyphs are added to the atlas on first use; ASCII and Latin-1 are there from the start. When the
/// atlas fills up it is replaced by a bigger one, so fetch atlas() and the glyph uvs each frame
/// rather than keeping them. A font file that cannot be read logs one error and yields a font that
/// draws every character as a hollow box, so the missing font is plain to see.
///
/// Usage: auto font = Font::Load(Font::DefaultPath(), 32);
///        const Glyph& g = font->GetGlyph(U'A');
class Font {
public:
    static std::shared_ptr<Font> Load(const std::string& path, int pixelSize);
    /// DejaVu Sans from the system font folder.
    static std::string DefaultPath();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& GetGlyph(uint32_t codepoint);
    /// Whether the face draws this character itself (false for what would come out as a box).
    bool HasGlyph(uint32_t codepoint) const;
    /// Extra pen movement between two characters (usually negative or 0).
    float GetKerning(uint32_t left, uint32_t right) const;
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    int pixelSize() const { return pixelSize_; }
    /// Distance between baselines of two lines.
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; } // negative: below the baseline
    bool valid() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }

    /// Width in pixels of one line of UTF-8 text (kerning included).
    float MeasureWidth(std::string_view utf8);
    /// Reads one code point from UTF-8 at `pos` and advances it; malformed bytes yield U+FFFD.
    static uint32_t NextCodepoint(std::string_view utf8, size_t& pos);

private:
    Font(std::string path, int pixelSize);
    void Rasterise(uint32_t codepoint, Glyph& glyph);
    bool Place(int w, int h, int& x, int& y);
    void GrowAtlas();
    void RefreshUvs();

    struct PlacedGlyph {
        Glyph glyph;
        int x = 0, y = 0; // atlas pixel position of the bitmap's bottom-left
    };

    std::string path_;
    int pixelSize_;
    void* face_ = nullptr; // FT_Face, kept out of this header
    bool hasKerning_ = false;
    float lineHeight_ = 0, ascender_ = 0, descender_ = 0;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<uint32_t, PlacedGlyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

} // namespace portolan
