/*
 * Turns a string into a mesh of textured quads, one per visible glyph, when the object is prepared
 * for drawing. PrepareForRender compares the public fields and the font's atlas with copies kept
 * from the last build and calls Rebuild only on a difference, so callers just assign the fields.
 * Until that call, the mesh and size() still describe the old text.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace portolan {

void TextMesh::PrepareForRender() {
    if (!font) font = Font::Load(Font::DefaultPath(), kAtlasPixelSize);
    // The glyph atlas is this renderer's texture whatever material it has; a shared material that
    // already shows it stays shared.
    auto shared = sharedMaterial();
    if (!shared || shared->mainTexture() != font->atlas()) material().SetMainTexture(font->atlas());
    // builtFont_ starts as null, so the first call builds. The atlas is compared as well because
    // the uvs belong to the one they were built from.
    if (text != builtText_ || fontSize != builtFontSize_ || characterSize != builtCharacterSize_ ||
        lineSpacing != builtLineSpacing_ || anchor != builtAnchor_ || alignment != builtAlignment_ ||
        !(color == builtColor_) || font.get() != builtFont_ || font->atlas().get() != builtAtlas_)
        Rebuild();
    Renderable::PrepareForRender();
}

void TextMesh::Rebuild() {
    builtText_ = text;
    builtFontSize_ = fontSize;
    builtCharacterSize_ = characterSize;
    builtLineSpacing_ = lineSpacing;
    builtAnchor_ = anchor;
    builtAlignment_ = alignment;
    builtColor_ = color;
    builtFont_ = font.get();

    mesh_.Clear();
    mesh_.dynamic = true;
    // Rasterise everything first: a growing atlas moves earlier glyphs' uvs.
    for (size_t pos = 0; pos < text.size();)
        font->GetGlyph(Font::NextCodepoint(text, pos));
    builtAtlas_ = font->atlas().get();

    const float size = float(fontSize > 0 ? fontSize : 13);
    // With fontSize 0 (taken as 13), characterSize 1 and a font of 64 pixels, this is 13 / 10 /
    // 64, about 0.0203, so 64 atlas pixels span 1.3 units.
    const float scale = size * characterSize / 10.0f / float(font->pixelSize()); // world units per atlas pixel
    const float lineHeight = font->lineHeight() * lineSpacing * scale;

    // Lay out line by line at the origin, then shift for the anchor.
    std::vector<float> lineWidths;
    size_t lineStart = 0;
    // The <= keeps an empty last line: "a\n" gives two widths and an empty text gives one, so
    // lineOffset(0) has an entry to read.
    while (lineStart <= text.size()) {
        size_t end = text.find('\n', lineStart);
        if (end == std::string::npos) end = text.size();
        lineWidths.push_back(font->MeasureWidth(std::string_view(text).substr(lineStart, end - lineStart)) * scale);
        lineStart = end + 1;
    }
    const float width = lineWidths.empty() ? 0.0f : *std::max_element(lineWidths.begin(), lineWidths.end());
    const float height = lineHeight * float(lineWidths.size());
    size_ = {width, height};

    // The remainder picks the column and the quotient the row. Value 4 gives 1 and 1, so a block 6
    // wide and 2 high gets left -3 and top 1, centred on the origin.
    const int a = int(anchor);
    const float left = (a % 3 == 0) ? 0.0f : (a % 3 == 1) ? -width * 0.5f : -width;
    const float top = (a / 3 == 0) ? 0.0f : (a / 3 == 1) ? height * 0.5f : height;

    size_t line = 0;
    float penX = 0;
    auto lineOffset = [&](size_t l) {
        float slack = width - lineWidths[l];
        return alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? slack * 0.5f : slack;
    };
    penX = lineOffset(0);
    uint32_t previous = 0;
    for (size_t pos = 0; pos < text.size();) {
        uint32_t cp = Font::NextCodepoint(text, pos);
        if (cp == '\n') {
            ++line;
            penX = lineOffset(line);
            // Keeps the first glyph of the new line from being kerned against the last glyph of
            // the old one.
            previous = 0;
            continue;
        }
        if (previous) penX += font->GetKerning(previous, cp) * scale;
        previous = cp;
        const Glyph& g = font->GetGlyph(cp);
        const float baseline = top - font->ascender() * scale - lineHeight * float(line);
        // A glyph without a picture adds no quad but still advances the pen. If the text has no
        // other glyphs, the mesh stays empty and GetRenderMesh returns null.
        if (g.width > 0 && g.height > 0) {
            float x0 = left + penX + g.bearing.x * scale;
            float y1 = baseline + g.bearing.y * scale;
            float x1 = x0 + g.width * scale, y0 = y1 - g.height * scale;
            uint32_t b = uint32_t(mesh_.vertices.size());
            mesh_.vertices.insert(mesh_.vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
            mesh_.uv.insert(
                mesh_.uv.end(),
                {{g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}});
            for (int k = 0; k < 4; ++k) {
                mesh_.normals.push_back(Vector3::Back());
                mesh_.colors.push_back(color);
            }
            mesh_.indices.insert(mesh_.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        penX += g.advance * scale;
    }
    mesh_.MarkChanged();
}

} // namespace portolan
