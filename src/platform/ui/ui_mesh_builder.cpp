/*
 * Turns shapes given in a graphic's local coordinates into vertices, indices and commands appended
 * to a shared draw list. The transform, opacity, clip and screen stay in force until they are set
 * again, and Begin fixes the texture and base vertex for the shape that follows. Vertices are
 * written at once in screen coordinates, but a command is opened or extended only when a triangle
 * arrives, so a shape without triangles leaves no command.
 */
#include "platform/ui/ui_mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace portolan {

void UiMeshBuilder::SetClip(bool clip, const UiRect& r) {
    clip_ = clip;
    if (!clip) {
        visible_ = screen_;
        return;
    }
    // Rounds outward to whole pixels so that no partly covered edge is cut: x 10.4 and width 20.2
    // end at 30.6, giving 10 to 31, a clip 21 wide.
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
    clipRect_[0] = x0;
    clipRect_[1] = y0;
    clipRect_[2] = std::max(0, x1 - x0);
    clipRect_[3] = std::max(0, y1 - y0);
    visible_ = UiRect::Intersect(screen_, {float(x0), float(y0), float(clipRect_[2]), float(clipRect_[3])});
}

void UiMeshBuilder::SetScreen(int width, int height) {
    cull_ = true;
    screen_ = visible_ = {0, 0, float(width), float(height)};
    // A clip set earlier was intersected with the old screen, so it is applied again here.
    if (clip_)
        visible_ = UiRect::Intersect(
            screen_, {float(clipRect_[0]), float(clipRect_[1]), float(clipRect_[2]), float(clipRect_[3])});
}

void UiMeshBuilder::Begin(const std::shared_ptr<Texture>& texture, bool alphaTexture) {
    texture_ = texture;
    alphaTexture_ = alphaTexture;
    base_ = uint32_t(out_.vertices.size());
}

uint32_t UiMeshBuilder::Vertex(Vector2 local, Vector2 uv, const Color& color) {
    Color c = color;
    c.a *= alpha_;
    out_.vertices.push_back(DrawVertex2D{toScreen_.Apply(local), uv, c});
    return uint32_t(out_.vertices.size()) - 1 - base_;
}

DrawCommand2D& UiMeshBuilder::CurrentCommand() {
    const std::shared_ptr<Texture>& tex = texture_;
    if (!out_.commands.empty()) {
        DrawCommand2D& last = out_.commands.back();
        bool sameClip =
            last.clip == clip_ && (!clip_ || (last.clipRect[0] == clipRect_[0] && last.clipRect[1] == clipRect_[1] &&
                                              last.clipRect[2] == clipRect_[2] && last.clipRect[3] == clipRect_[3]));
        // A command draws one unbroken run of indices, so it can grow only while its run ends
        // where the next index will go.
        if (last.texture == tex && last.alphaTexture == alphaTexture_ && sameClip &&
            last.firstIndex + last.indexCount == out_.indices.size())
            return last;
    }
    DrawCommand2D& cmd = out_.commands.emplace_back();
    cmd.texture = tex;
    cmd.firstIndex = uint32_t(out_.indices.size());
    cmd.alphaTexture = alphaTexture_;
    cmd.clip = clip_;
    for (int i = 0; i < 4; ++i)
        cmd.clipRect[i] = clipRect_[i];
    return cmd;
}

void UiMeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    DrawCommand2D& cmd = CurrentCommand();
    out_.indices.push_back(base_ + a);
    out_.indices.push_back(base_ + b);
    out_.indices.push_back(base_ + c);
    cmd.indexCount += 3;
}

void UiMeshBuilder::Quad(const UiRect& r, const UiRect& uv, const Color& color) {
    // Written as a negation so that a NaN opacity is dropped too.
    if (!(color.a * alpha_ > 0)) return;
    if (cull_) {
        const Vector2 p[4] = {toScreen_.Apply({r.x, r.y}), toScreen_.Apply({r.xMax(), r.y}),
                              toScreen_.Apply({r.xMax(), r.yMax()}), toScreen_.Apply({r.x, r.yMax()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // Tests the bounds of the mapped corners, so a rotated quad near a corner may be kept
        // though nothing of it shows.
        if (x1 <= visible_.x || x0 >= visible_.xMax() || y1 <= visible_.y || y0 >= visible_.yMax()) return;
    }
    uint32_t a = Vertex({r.x, r.y}, {uv.x, uv.y}, color);
    uint32_t b = Vertex({r.xMax(), r.y}, {uv.xMax(), uv.y}, color);
    uint32_t c = Vertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color);
    uint32_t d = Vertex({r.x, r.yMax()}, {uv.x, uv.yMax()}, color);
    Triangle(a, b, c);
    Triangle(a, c, d);
}

} // namespace portolan
