#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/draw_list_2d.h"
#include "platform/ui/ui_geometry.h"

namespace portolan {

class Texture;

/// Writes a graphic's geometry into the frame's draw list: maps the graphic's local coordinates to
/// pixels, applies the inherited opacity and merges consecutive shapes of the same texture and clip
/// into one draw command. Rectangles that cannot show (no opacity, outside the window or their clip)
/// are left out, so they cost neither a command nor pixels.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(DrawList2D& out) : out_(out) {}

    /// State of the graphic about to be written.
    void SetTransform(const Affine2D& localToScreen) { toScreen_ = localToScreen; }
    const Affine2D& transform() const { return toScreen_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    void SetClip(bool clip, const UiRect& screenRect);
    /// The window's pixels; rectangles wholly outside are dropped. Unset, nothing is dropped for its place.
    void SetScreen(int width, int height);

    /// Starts a shape; vertices and triangles that follow belong to it.
    void Begin(const std::shared_ptr<Texture>& texture, bool alphaTexture = false);
    /// Adds a vertex at a local position; returns its number within the shape.
    uint32_t Vertex(Vector2 local, Vector2 uv, const Color& color);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    /// A rectangle as two triangles.
    void Quad(const UiRect& local, const UiRect& uv, const Color& color);

    DrawList2D& out() { return out_; }

private:
    DrawCommand2D& CurrentCommand();

    DrawList2D& out_;
    Affine2D toScreen_;
    float alpha_ = 1.0f;
    bool clip_ = false;
    int clipRect_[4] = {0, 0, 0, 0};
    bool cull_ = false;
    UiRect screen_, visible_; // visible_: the screen within the clip
    std::shared_ptr<Texture> texture_;
    bool alphaTexture_ = false;
    uint32_t base_ = 0;
};

} // namespace portolan
