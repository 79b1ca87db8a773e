#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

class Texture;

/// Screen-space geometry for the user interface, produced by the UI system and drawn by the renderer
/// after the 3D view. Positions are pixels with the origin at the bottom-left of the window.
struct DrawVertex2D {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct DrawCommand2D {
    std::shared_ptr<Texture> texture; // nullptr: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;              // scissor to clipRect
    int clipRect[4] = {0, 0, 0, 0}; // x, y, width, height in pixels, origin bottom-left
    bool alphaTexture = false;      // texture holds coverage in red (glyph atlas), tinted by vertex colour
};

struct DrawList2D {
    std::vector<DrawVertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

/// Anything that contributes screen-space geometry each frame (the UI canvases, debug overlays).
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    /// Appends this frame's geometry for a window of the given pixel size.
    virtual void BuildOverlay(DrawList2D& out, int screenWidth, int screenHeight) = 0;
};

} // namespace portolan
