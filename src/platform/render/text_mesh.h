#pragma once
#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/render/renderable.h"
#include "platform/ui/ui_geometry.h" // TextAnchor, shared with the UI text

namespace portolan {

class Font;

enum class TextAlignment { Left, Center, Right };

/// Text drawn in the 3D scene, in the object's x-y plane, readable from -z (looking along +z).
/// One line is fontSize × characterSize / 10 world units high; "\n" starts a new line.
class TextMesh final : public Renderable {
public:
    std::string text;
    int fontSize = 0; // 0: 13
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    /// nullptr: DejaVu Sans. A font that failed to load draws boxes.
    std::shared_ptr<Font> font;

    const Mesh* GetRenderMesh() const override { return mesh_.indices.empty() ? nullptr : &mesh_; }
    void PrepareForRender() override;
    const char* DefaultShaderName() const override { return "Portolan/Text"; }
    /// Width and height of the laid-out text in local units (after the last PrepareForRender).
    Vector2 size() const { return size_; }

    /// Pixel size the glyphs are rasterised at, whatever the font size (sharp up close).
    static constexpr int kAtlasPixelSize = 64;

private:
    void Rebuild();

    Mesh mesh_;
    std::string builtText_;
    int builtFontSize_ = -1;
    float builtCharacterSize_ = 0, builtLineSpacing_ = 0;
    TextAnchor builtAnchor_{};
    TextAlignment builtAlignment_{};
    Color builtColor_;
    const Font* builtFont_ = nullptr;
    const void* builtAtlas_ = nullptr;
    Vector2 size_;
};

} // namespace portolan
