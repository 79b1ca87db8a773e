#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace portolan {

class Texture;

/// A font for UI text: a chain of FreeType faces (the requested file, then DejaVu Sans, then
/// WenQuanYi Micro Hei for Chinese) rasterised on demand at any pixel size into one shared glyph
/// atlas. The atlas holds coverage in every channel (red is what the renderer reads), so it is drawn
/// with DrawCommand2D::alphaTexture. A character no face has is drawn as a hollow box.
///
/// When the atlas is full it grows; past its largest size it is cleared and `generation()` changes,
/// which tells texts to lay themselves out again.
class UiFont {
public:
    struct Glyph {
        float advance = 0;  // pixels
        float bearingX = 0; // pen to the bitmap's left edge
        float bearingY = 0; // baseline up to the bitmap's top edge
        int width = 0, height = 0;
        int atlasX = 0, atlasY = 0; // bottom-left of the bitmap in the atlas
    };
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0; // pixels; descender is negative
    };

    /// Loads the font file at `path`. A file that cannot be read logs one line and the font falls
    /// back to the built-in faces; with none readable at all, every character is a box.
    static std::shared_ptr<UiFont> Load(const std::string& path);
    /// The shared default font (DejaVu Sans with the Chinese fallback).
    static std::shared_ptr<UiFont> Default();
    static const char* DefaultPath();
    static const char* ChinesePath();

    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    /// Pen advance in pixels without rasterising (for measuring text at sizes that are not drawn).
    float GetAdvance(uint32_t codepoint, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    /// False when a character has a real glyph in no face of the chain.
    bool HasGlyph(uint32_t codepoint) const;

    /// The atlas texture, with every glyph rasterised so far (call Commit after rasterising).
    const std::shared_ptr<Texture>& atlas();
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    uint64_t generation() const { return generation_; }
    /// Copies newly rasterised glyphs into the atlas texture; cheap when nothing changed.
    void Commit();
    /// Number of faces that loaded (0: every character is a box).
    int faceCount() const { return int(faces_.size()); }
    const std::string& path() const { return path_; }

private:
    explicit UiFont(std::string path);
    void Rasterise(uint32_t codepoint, int pixelSize, Glyph& glyph);
    bool Place(int w, int h, int& x, int& y);
    void Reset(int width, int height);
    void* FaceFor(uint32_t codepoint, uint32_t& glyphIndex) const;
    void SetSize(void* face, int pixelSize);

    std::string path_;
    std::vector<void*> faces_; // FT_Face
    std::vector<int> faceSizes_;
    std::shared_ptr<Texture> atlas_;
    std::vector<uint8_t> staging_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = false;
    uint64_t generation_ = 1;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> advances_;
    std::unordered_map<int, Metrics> metrics_;
};

} // namespace portolan
