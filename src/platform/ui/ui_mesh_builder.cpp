#include "platform/ui/ui_mesh_builder.h"

#include <cmath>

namespace portolan {

void UiMeshBuilder::SetClip(bool clip, const UiRect& r) {
    clip_ = clip;
    if (!clip) return;
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.xMax())), y1 = int(std::ceil(r.yMax()));
    clipRect_[0] = x0;
    clipRect_[1] = y0;
    clipRect_[2] = std::max(0, x1 - x0);
    clipRect_[3] = std::max(0, y1 - y0);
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
    uint32_t a = Vertex({r.x, r.y}, {uv.x, uv.y}, color);
    uint32_t b = Vertex({r.xMax(), r.y}, {uv.xMax(), uv.y}, color);
    uint32_t c = Vertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color);
    uint32_t d = Vertex({r.x, r.yMax()}, {uv.x, uv.yMax()}, color);
    Triangle(a, b, c);
    Triangle(a, c, d);
}

} // namespace portolan
