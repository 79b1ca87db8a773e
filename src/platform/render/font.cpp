/*
 * Loads a font through FreeType and packs its characters into one texture. GetGlyph looks in
 * glyphs_ first; on a miss it adds an entry, and Rasterise draws the bitmap, asks Place for room
 * and copies it in. Place fills the atlas in rows from the bottom up and calls GrowAtlas when the
 * height runs out, which puts a taller texture in atlas_ and has RefreshUvs recompute the stored
 * uvs. MeasureWidth reads its text through NextCodepoint and can itself add glyphs.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 8192;

FT_Library Library() {
    // The initialiser runs once, so a failure is logged once and later fonts find the same null
    // and take the box path.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("FreeType could not be initialised; text is drawn as boxes");
            return FT_Library(nullptr);
        }
        return lib;
    }();
    return library;
}

// Fonts are shared by path and size; the cache keeps them only while someone holds them.
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
    return cache;
}

} // namespace

std::string Font::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto key = std::make_pair(path, pixelSize);
    // The size is clamped before it becomes part of the key, so sizes 2 and 4 share one font. An
    // absent or expired entry locks to null and the font is loaded anew.
    if (auto existing = Cache()[key].lock()) return existing;
    std::shared_ptr<Font> font(new Font(path, pixelSize));
    Cache()[key] = font;
    return font;
}

Font::Font(std::string path, int pixelSize) : path_(std::move(path)), pixelSize_(pixelSize) {
    atlas_ = std::make_shared<Texture>(kAtlasWidth, 256);
    std::vector<uint8_t> clear(size_t(atlas_->width()) * size_t(atlas_->height()) * 4, 0);
    atlas_->SetPixels(clear.data());
    atlas_->mipmaps = false;
    atlas_->wrap = Texture::Wrap::Clamp;
    atlas_->SetName("font atlas " + path_);

    FT_Face face = nullptr;
    if (FT_Library lib = Library(); lib && FT_New_Face(lib, path_.c_str(), 0, &face) == 0) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize_));
        face_ = face;
        hasKerning_ = FT_HAS_KERNING(face);
        // FreeType gives these metrics in 64ths of a pixel: 1856 is 29 pixels.
        ascender_ = float(face->size->metrics.ascender) / 64.0f;
        descender_ = float(face->size->metrics.descender) / 64.0f;
        lineHeight_ = float(face->size->metrics.height) / 64.0f;
    } else {
        Log::Error("Font not loaded: " + path_ + "; text in this font is drawn as boxes");
        ascender_ = pixelSize_ * 0.8f;
        descender_ = -pixelSize_ * 0.2f;
        lineHeight_ = pixelSize_ * 1.2f;
    }
    for (uint32_t c = 32; c < 127; ++c)
        GetGlyph(c);
    for (uint32_t c = 160; c < 256; ++c)
        GetGlyph(c);
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

const Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second.glyph;
    // The entry goes in before rasterising, so a character that finds no room is remembered as
    // empty and not tried again. References into an unordered_map survive rehashing, so `placed`
    // stays good while Rasterise looks the entry up itself.
    PlacedGlyph& placed = glyphs_[codepoint];
    placed.glyph.codepoint = codepoint;
    Rasterise(codepoint, placed.glyph);
    return placed.glyph;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), codepoint) != 0;
}

float Font::GetKerning(uint32_t left, uint32_t right) const {
    if (!face_ || !hasKerning_) return 0.0f;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) != 0)
        return 0.0f;
    return float(delta.x) / 64.0f;
}

void Font::Rasterise(uint32_t codepoint, Glyph& glyph) {
    std::vector<uint8_t> coverage;
    int w = 0, h = 0;
    FT_Face face = static_cast<FT_Face>(face_);
    bool rendered = false;
    if (face) {
        FT_UInt index = FT_Get_Char_Index(face, codepoint);
        // A character the face lacks is shown as U+FFFD; if that is absent too, index 0 draws the
        // face's own missing-glyph shape.
        if (index == 0 && codepoint != ' ') index = FT_Get_Char_Index(face, 0xFFFD);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            w = int(bitmap.width);
            h = int(bitmap.rows);
            coverage.resize(size_t(w) * size_t(h));
            for (int row = 0; row < h; ++row) {
                // Rows may be padded, so they are stepped by pitch, not by width.
                const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    std::memcpy(&coverage[size_t(row) * size_t(w)], src, size_t(w));
                } else {
                    // One bit a pixel, the leftmost in the highest bit: x = 10 is bit 5 of byte 1.
                    for (int x = 0; x < w; ++x)
                        coverage[size_t(row) * size_t(w) + size_t(x)] = ((src[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
                }
            }
            glyph.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
            glyph.advance = float(slot->advance.x) / 64.0f;
            rendered = true;
        }
    }
    if (!rendered) {
        // Hollow box: the visible stand-in for characters we cannot draw.
        w = std::max(2, pixelSize_ / 2);
        h = std::max(2, int(pixelSize_ * 0.7f));
        coverage.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) coverage[size_t(y) * size_t(w) + size_t(x)] = 255;
        if (codepoint == ' ') coverage.assign(coverage.size(), 0);
        glyph.bearing = {float(pixelSize_) * 0.1f, float(h)};
        glyph.advance = float(w) + pixelSize_ * 0.2f;
    }
    glyph.width = w;
    glyph.height = h;
    if (w == 0 || h == 0) return;

    int ax = 0, ay = 0;
    // Place may replace atlas_, so the pixels and the size are fetched only after it. The uvs that
    // RefreshUvs gives this glyph on the way are provisional and overwritten at the end.
    if (!Place(w, h, ax, ay)) {
        Log::Warning("Font atlas full for " + path_ + "; character not drawn");
        glyph.width = glyph.height = 0;
        return;
    }
    auto& placed = glyphs_[codepoint];
    placed.x = ax;
    placed.y = ay;
    // FreeType rows run top-down; texture rows run bottom-up.
    std::vector<uint8_t>& pixels = atlas_->MutablePixels();
    const int aw = atlas_->width();
    for (int row = 0; row < h; ++row) {
        // A glyph 10 rows high placed at y = 5 puts its top row, row 0, at texture row 14.
        int ty = ay + (h - 1 - row);
        for (int x = 0; x < w; ++x) {
            uint8_t c = coverage[size_t(row) * size_t(w) + size_t(x)];
            uint8_t* p = &pixels[(size_t(ty) * size_t(aw) + size_t(ax + x)) * 4];
            p[0] = p[1] = p[2] = p[3] = c;
        }
    }
    atlas_->Apply();
    const float atlasW = float(atlas_->width()), atlasH = float(atlas_->height());
    glyph.uvMin = {ax / atlasW, ay / atlasH};
    glyph.uvMax = {(ax + w) / atlasW, (ay + h) / atlasH};
}

bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlas_->width()) return false;
    for (;;) {
        // One empty pixel is left between neighbours, so that linear filtering does not blend one
        // glyph into the next. With the pen at 1000 in a width of 1024, a glyph 30 wide starts a
        // new row; after a row at y = 1 that is 20 high, it begins at y = 22.
        if (penX_ + w + 1 > atlas_->width()) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 <= atlas_->height()) break;
        if (atlas_->height() * 2 > kMaxAtlasHeight) return false;
        GrowAtlas();
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

void Font::GrowAtlas() {
    auto bigger = std::make_shared<Texture>(atlas_->width(), atlas_->height() * 2);
    std::vector<uint8_t> pixels(bigger->pixels().size(), 0);
    // The width stays the same, so the old rows are one block that lands at the bottom, and pixel
    // positions still hold. Only v changes: y = 100 goes from 100/256 to 100/512.
    std::memcpy(pixels.data(), atlas_->pixels().data(), atlas_->pixels().size());
    bigger->SetPixels(pixels.data());
    bigger->mipmaps = false;
    bigger->wrap = Texture::Wrap::Clamp;
    bigger->SetName(atlas_->name());
    atlas_ = bigger;
    RefreshUvs();
}

void Font::RefreshUvs() {
    const float aw = float(atlas_->width()), ah = float(atlas_->height());
    for (auto& [cp, placed] : glyphs_) {
        Glyph& g = placed.glyph;
        g.uvMin = {placed.x / aw, placed.y / ah};
        g.uvMax = {(placed.x + g.width) / aw, (placed.y + g.height) / ah};
    }
}

float Font::MeasureWidth(std::string_view utf8) {
    float width = 0;
    uint32_t previous = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, pos);
        if (cp == '\n') break;
        if (previous) width += GetKerning(previous, cp);
        width += GetGlyph(cp).advance;
        previous = cp;
    }
    return width;
}

// `pos` must be inside the string. The lead byte tells how many bytes follow: E2 82 AC has two,
// keeps the low four bits of E2 and becomes 0x20AC. A sequence cut off by the end costs one byte;
// one broken by a wrong byte resumes at that byte, so a valid character after it is not lost.
uint32_t Font::NextCodepoint(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return uint8_t(s[i]); };
    uint8_t b0 = byte(pos);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++pos;
        return b0;
    }
    if (extra < 0 || pos + size_t(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + size_t(i));
        if ((b & 0xC0) != 0x80) {
            pos += size_t(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += size_t(extra) + 1;
    return cp;
}

} // namespace portolan
