/*
 * Rasterises characters with FreeType on first use and packs them into one growing texture atlas
 * per font. GetGlyph() looks in the cache, and on a miss Rasterise() picks a face, renders the
 * bitmap, finds room and copies it into staging_, a CPU copy that Commit() uploads. Growing or
 * clearing the atlas raises the generation, which tells users of stored glyph positions to lay out
 * again. GetAdvance() and GetMetrics() measure without using atlas space.
 */
#include "platform/ui/ui_font.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

constexpr int kFirstAtlasSize = 512;
constexpr int kMaxAtlasSize = 4096;
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

// The static initialiser runs once, so a failed start is logged once and later calls keep
// returning null.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("UiFont: FreeType could not be initialised; UI text is drawn as boxes");
            return FT_Library(nullptr);
        }
        return lib;
    }();
    return library;
}

FT_Face OpenFace(const std::string& path) {
    FT_Library lib = Library();
    if (!lib || path.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    return face;
}

uint64_t Key(uint32_t codepoint, int pixelSize) {
    // The size takes the low 16 bits, which the 512 limit on pixel sizes never overflows. Code
    // point 0x41 at size 20 gives 0x410014.
    return (uint64_t(codepoint) << 16) | uint64_t(pixelSize);
}

} // namespace

const char* UiFont::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
const char* UiFont::ChinesePath() {
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

std::shared_ptr<UiFont> UiFont::Load(const std::string& path) {
    return std::shared_ptr<UiFont>(new UiFont(path));
}

// The static pointer keeps the default font alive even when no text is using it.
std::shared_ptr<UiFont> UiFont::Default() {
    static std::shared_ptr<UiFont> font = Load(DefaultPath());
    return font;
}

// The order of faces_ is the lookup priority: the requested file first, then the fallbacks. An
// unreadable file is not fatal, as the remaining faces or the drawn box take over.
UiFont::UiFont(std::string path) : path_(std::move(path)) {
    if (FT_Face f = OpenFace(path_)) {
        faces_.push_back(f);
    } else {
        Log::Error("UiFont: cannot read font file \"" + path_ + "\"; falling back to " + DefaultPath());
    }
    for (const char* fallback : {DefaultPath(), ChinesePath()}) {
        // Skips a fallback that is the requested font, so the same file is not opened twice.
        if (path_ == fallback) continue;
        if (FT_Face f = OpenFace(fallback)) {
            faces_.push_back(f);
        } else {
            Log::Warning(std::string("UiFont: fallback font \"") + fallback + "\" is missing");
        }
    }
    if (faces_.empty()) Log::Error("UiFont: no font could be read; every character is drawn as a box");
    // Zero marks a face whose size has not been set; requested sizes are at least 1, so the first
    // SetSize always reaches FreeType.
    faceSizes_.assign(faces_.size(), 0);
    atlas_ = std::make_shared<Texture>(kFirstAtlasSize, kFirstAtlasSize);
    atlas_->mipmaps = false;
    atlas_->wrap = Texture::Wrap::Clamp;
    atlas_->SetName("ui font atlas " + path_);
    Reset(kFirstAtlasSize, kFirstAtlasSize);
}

UiFont::~UiFont() {
    for (void* f : faces_)
        FT_Done_Face(static_cast<FT_Face>(f));
}

void UiFont::Reset(int width, int height) {
    atlasWidth_ = width;
    atlasHeight_ = height;
    // Four bytes per texel, all transparent, so the gaps between glyphs stay empty.
    staging_.assign(size_t(width) * size_t(height) * 4, 0);
    // A white texel at (0, 0) would serve solid shapes; the pen starts past it.
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
    dirty_ = true;
}

// Remembers the size last set on each face to avoid repeating the FreeType call. The face must
// come from faces_, since its position there indexes faceSizes_.
void UiFont::SetSize(void* face, int pixelSize) {
    auto it = std::find(faces_.begin(), faces_.end(), face);
    size_t i = size_t(it - faces_.begin());
    if (faceSizes_[i] == pixelSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(face), 0, FT_UInt(pixelSize));
    faceSizes_[i] = pixelSize;
}

void* UiFont::FaceFor(uint32_t codepoint, uint32_t& glyphIndex) const {
    for (void* f : faces_) {
        FT_UInt index = FT_Get_Char_Index(static_cast<FT_Face>(f), codepoint);
        // FreeType returns index 0 when a face has no glyph for the character, so the search moves
        // on to the next face.
        if (index != 0) {
            glyphIndex = index;
            return f;
        }
    }
    glyphIndex = 0;
    return nullptr;
}

bool UiFont::HasGlyph(uint32_t codepoint) const {
    uint32_t index;
    return FaceFor(codepoint, index) != nullptr;
}

UiFont::Metrics UiFont::GetMetrics(int pixelSize) {
    // Clamping before the lookup makes sizes beyond the limit share one cache entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    Metrics m;
    if (!faces_.empty()) {
        // Line metrics come from the first face alone, so characters taken from fallback faces do
        // not change the line height.
        SetSize(faces_[0], pixelSize);
        const FT_Size_Metrics& sm = static_cast<FT_Face>(faces_[0])->size->metrics;
        // FreeType gives these in 1/64 pixel units: 1216 becomes 19 pixels.
        m.ascender = float(sm.ascender) / 64.0f;
        m.descender = float(sm.descender) / 64.0f;
        m.lineHeight = float(sm.height) / 64.0f;
    } else {
        m.ascender = pixelSize * 0.8f;
        m.descender = -pixelSize * 0.2f;
        m.lineHeight = pixelSize * 1.2f;
    }
    metrics_[pixelSize] = m;
    return m;
}

const UiFont::Glyph& UiFont::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = Key(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    // Done before the entry is inserted, because a full atlas makes Rasterise empty glyphs_. For
    // the same reason, the returned reference must not be kept past another GetGlyph call.
    Rasterise(codepoint, pixelSize, g);
    return glyphs_[key] = g;
}

// Lets line breaking try many sizes without filling the atlas with bitmaps that may never be
// drawn.
float UiFont::GetAdvance(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = Key(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    // Matches the advance Rasterise gives the box, so measured and placed widths agree: 12 pixels
    // at size 20.
    float advance = std::round(pixelSize * 0.6f);
    uint32_t index = 0;
    if (FT_Face face = static_cast<FT_Face>(FaceFor(codepoint, index))) {
        SetSize(face, pixelSize);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) advance = float(face->glyph->advance.x) / 64.0f;
    }
    return advances_[key] = advance;
}

// Packs bitmaps left to right in rows, each row as tall as its tallest bitmap, with a one-texel
// gap so neighbours do not touch. A 10-wide bitmap placed at x 1 moves the pen to 12. Returns
// false when the bitmap is too large for the atlas or no row is left.
bool UiFont::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlasWidth_ || h + 2 > atlasHeight_) return false;
    if (penX_ + w + 1 > atlasWidth_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > atlasHeight_) return false;
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

void UiFont::Rasterise(uint32_t codepoint, int pixelSize, Glyph& g) {
    // Spaces and controls need no bitmap.
    bool blank = codepoint == ' ' || codepoint == 0x3000 || codepoint < 0x20;
    uint32_t index = 0;
    FT_Face face = static_cast<FT_Face>(FaceFor(codepoint, index));
    std::vector<uint8_t> box;
    const uint8_t* bitmap = nullptr;
    int pitch = 0;
    if (face) {
        SetSize(face, pixelSize);
        // Blank characters are loaded for their advance alone, without rendering.
        if (FT_Load_Glyph(face, index, blank ? FT_LOAD_DEFAULT : FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot slot = face->glyph;
            g.advance = float(slot->advance.x) / 64.0f;
            if (!blank) {
                g.width = int(slot->bitmap.width);
                g.height = int(slot->bitmap.rows);
                g.bearingX = float(slot->bitmap_left);
                g.bearingY = float(slot->bitmap_top);
                bitmap = slot->bitmap.buffer;
                pitch = slot->bitmap.pitch;
            }
        } else {
            // A failed load is treated like an unknown character and falls into the box branch
            // below.
            face = nullptr;
        }
    }
    if (!face) {
        g.advance = std::round(pixelSize * 0.6f);
        if (blank) return;
        // Hollow box for a character no face knows.
        g.width = std::max(2, int(pixelSize * 0.5f));
        g.height = std::max(2, int(pixelSize * 0.7f));
        g.bearingX = std::round(pixelSize * 0.05f);
        // A top bearing equal to the height stands the box on the baseline.
        g.bearingY = float(g.height);
        box.assign(size_t(g.width) * size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) box[size_t(y * g.width + x)] = 255;
        bitmap = box.data();
        pitch = g.width;
    }
    // A glyph without pixels takes no atlas space but keeps its advance.
    if (g.width <= 0 || g.height <= 0 || !bitmap) {
        g.width = g.height = 0;
        return;
    }
    int x, y;
    while (!Place(g.width, g.height, x, y)) {
        // Testing the width is enough, since both sides start equal and double together: 512,
        // 1024, 2048, 4096.
        if (atlasWidth_ < kMaxAtlasSize) {
            // Grow, keeping what is there: rows are copied into the wider, taller buffer.
            int nw = atlasWidth_ * 2, nh = atlasHeight_ * 2;
            std::vector<uint8_t> bigger(size_t(nw) * size_t(nh) * 4, 0);
            for (int row = 0; row < atlasHeight_; ++row)
                std::copy_n(staging_.begin() + ptrdiff_t(size_t(row) * size_t(atlasWidth_) * 4),
                            size_t(atlasWidth_) * 4, bigger.begin() + ptrdiff_t(size_t(row) * size_t(nw) * 4));
            staging_.swap(bigger);
            atlasWidth_ = nw;
            atlasHeight_ = nh;
            // Glyph positions stay valid but their uvs change with the size.
            ++generation_;
            dirty_ = true;
            continue;
        }
        // Without this exit, a bitmap too big for the largest atlas would clear it and retry
        // forever.
        if (g.width + 2 > kMaxAtlasSize || g.height + 2 > kMaxAtlasSize) {
            g.width = g.height = 0;
            return;
        }
        // Full at the largest size: start over; texts notice the new generation and lay out again.
        Log::Info("UiFont: glyph atlas full, clearing it");
        // The cached positions point into pixels about to be wiped, so they go too. Advances and
        // metrics do not depend on the atlas and are kept.
        glyphs_.clear();
        Reset(atlasWidth_, atlasHeight_);
        ++generation_;
    }
    g.atlasX = x;
    g.atlasY = y;
    // FreeType rows run top-down; the atlas' first row is its bottom.
    for (int row = 0; row < g.height; ++row) {
        // Steps by pitch rather than width, because FreeType may pad its rows.
        const uint8_t* src = bitmap + ptrdiff_t(row) * pitch;
        // For a 10-high glyph at y 1, source row 0 lands in atlas row 10 and source row 9 in row
        // 1.
        int dy = y + g.height - 1 - row;
        uint8_t* dst = staging_.data() + (size_t(dy) * size_t(atlasWidth_) + size_t(x)) * 4;
        // The coverage goes into all four channels, so partly covered edges have colour and alpha
        // scaled alike.
        for (int col = 0; col < g.width; ++col, dst += 4)
            dst[0] = dst[1] = dst[2] = dst[3] = src[col];
    }
    dirty_ = true;
}

const std::shared_ptr<Texture>& UiFont::atlas() {
    // A grown atlas needs a texture of the new size; its pixels follow at the next Commit.
    if (atlas_->width() != atlasWidth_ || atlas_->height() != atlasHeight_) {
        // This replaces the texture object, so a pointer fetched before the growth still refers to
        // the smaller one.
        auto grown = std::make_shared<Texture>(atlasWidth_, atlasHeight_);
        grown->mipmaps = false;
        grown->wrap = Texture::Wrap::Clamp;
        grown->filter = atlas_->filter;
        grown->SetName(atlas_->name());
        atlas_ = grown;
        dirty_ = true;
    }
    return atlas_;
}

void UiFont::Commit() {
    // Brings the texture to the current atlas size first, so that it matches the staging_ buffer
    // uploaded below.
    atlas();
    // Glyphs added since the last call share one upload, and nothing is sent when none were added.
    if (!dirty_) return;
    dirty_ = false;
    atlas_->SetPixels(staging_.data());
}

} // namespace portolan
