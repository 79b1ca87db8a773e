#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_mesh_builder.h"

namespace portolan {
namespace {

/// Maps a local point of `rect` to the matching point of the sprite's uv rectangle.
Vector2 UvAt(const UiRect& rect, const UiRect& uv, Vector2 p) {
    float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

/// Which cells of a coarse grid over a texture hold any visible texel, counting the texels that
/// filtering reaches from a neighbouring cell. Worked out once per texture version.
struct Occupancy {
    std::weak_ptr<Texture> texture;
    uint64_t version = 0;
    int n = 0, filled = 0; // n x n cells
    std::array<bool, size_t(Image::kTrimMaxCells* Image::kTrimMaxCells)> cells{};
};

const Occupancy& OccupancyOf(const std::shared_ptr<Texture>& texture) {
    static std::unordered_map<const Texture*, Occupancy> cache;
    Occupancy& o = cache[texture.get()];
    if (o.texture.lock() == texture && o.version == texture->version()) return o;
    o.texture = texture;
    o.version = texture->version();
    o.filled = 0;
    const int w = texture->width(), h = texture->height();
    // Cells of about a dozen texels: fine enough to follow thin rings and lines.
    const int n = std::clamp(std::min(w, h) / 12, 8, Image::kTrimMaxCells);
    o.n = n;
    // Bilinear filtering reads one texel across a cell's edge; mip levels read further.
    const int margin = texture->mipmaps ? 4 : 2;
    const std::vector<uint8_t>& px = texture->pixels();
    for (int cy = 0; cy < n; ++cy)
        for (int cx = 0; cx < n; ++cx) {
            const int x0 = std::max(0, cx * w / n - margin), x1 = std::min(w, (cx + 1) * w / n + margin);
            const int y0 = std::max(0, cy * h / n - margin), y1 = std::min(h, (cy + 1) * h / n + margin);
            bool any = false;
            for (int y = y0; y < y1 && !any; ++y)
                for (int x = x0; x < x1 && !any; ++x)
                    any = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] != 0;
            o.cells[size_t(cy * n + cx)] = any;
            o.filled += any ? 1 : 0;
        }
    return o;
}

} // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::Populate(UiMeshBuilder& mesh, const UiRect& rect, float) {
    Color c = color * tint();
    if (c.a <= 0) return;
    mesh.Begin(sprite.texture);
    if (type == Type::Sliced && sprite.texture) {
        PopulateSliced(mesh, rect, c);
    } else if (type == Type::Filled) {
        PopulateFilled(mesh, rect, c);
    } else if (!PopulateTrimmed(mesh, rect, c)) {
        mesh.Quad(rect, sprite.uv, c);
    }
}

bool Image::PopulateTrimmed(UiMeshBuilder& mesh, const UiRect& r, const Color& c) {
    const Texture* tex = sprite.texture.get();
    if (!tex || tex->width() < kTrimMinTexels || tex->height() < kTrimMinTexels || !(sprite.uv == UiRect{0, 0, 1, 1}) ||
        tex->pixels().size() != size_t(tex->width()) * size_t(tex->height()) * 4)
        return false;
    const Occupancy& o = OccupancyOf(sprite.texture);
    // Worth it only when a good share of the picture is empty.
    const int n = o.n;
    if (o.filled * 4 > n * n * 3) return false;
    // Each row of cells draws its runs of filled cells as one rectangle each.
    const float cw = r.width / float(n), ch = r.height / float(n);
    for (int cy = 0; cy < n; ++cy)
        for (int cx = 0; cx < n;) {
            if (!o.cells[size_t(cy * n + cx)]) {
                ++cx;
                continue;
            }
            int end = cx;
            while (end < n && o.cells[size_t(cy * n + end)])
                ++end;
            const float u0 = float(cx) / float(n), u1 = float(end) / float(n), v0 = float(cy) / float(n),
                        v1 = float(cy + 1) / float(n);
            mesh.Quad({r.x + cw * float(cx), r.y + ch * float(cy), cw * float(end - cx), ch},
                      {u0, v0, u1 - u0, v1 - v0}, c);
            cx = end;
        }
    return true;
}

void Image::PopulateSliced(UiMeshBuilder& mesh, const UiRect& r, const Color& c) {
    const Texture& tex = *sprite.texture;
    float ppu = std::max(1e-4f, sprite.pixelsPerUnit * pixelsPerUnitMultiplier);
    // Border sizes in canvas units, shrunk evenly when the rectangle is smaller than the borders.
    float l = sprite.border.x / ppu, b = sprite.border.y / ppu, rt = sprite.border.z / ppu, t = sprite.border.w / ppu;
    if (l + rt > r.width && l + rt > 0) {
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    const UiRect& uv = sprite.uv;
    float tw = float(std::max(1, tex.width())), th = float(std::max(1, tex.height()));
    float us[4] = {uv.x, uv.x + sprite.border.x / tw, uv.xMax() - sprite.border.z / tw, uv.xMax()};
    float vs[4] = {uv.y, uv.y + sprite.border.y / th, uv.yMax() - sprite.border.w / th, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            UiRect cell{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            if (cell.width <= 0 || cell.height <= 0) continue;
            mesh.Quad(cell, {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, c);
        }
}

void Image::PopulateFilled(UiMeshBuilder& mesh, const UiRect& r, const Color& c) {
    if (fillAmount_ <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(mesh, r, c);
        return;
    }
    UiRect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * fillAmount_;
        if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
        part.height = r.height * fillAmount_;
        if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    Vector2 lo = UvAt(r, sprite.uv, part.min()), hi = UvAt(r, sprite.uv, part.max());
    mesh.Quad(part, UiRect::MinMax(lo, hi), c);
}

void Image::PopulateRadial(UiMeshBuilder& mesh, const UiRect& r, const Color& c) {
    // Work on the square [-1, 1]^2, where the corners sit at odd multiples of 45 degrees, then stretch to the rect.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
    auto toLocal = [&](Vector2 sq) {
        return Vector2{r.x + (sq.x + 1) * 0.5f * r.width, r.y + (sq.y + 1) * 0.5f * r.height};
    };
    auto edgePoint = [](float degrees) {
        float rad = degrees * Mathf::Deg2Rad;
        Vector2 d{std::cos(rad), std::sin(rad)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vector2{d.x / m, d.y / m};
    };
    Vector2 center = toLocal({0, 0});
    uint32_t ci = mesh.Vertex(center, UvAt(r, sprite.uv, center), c);
    auto add = [&](float degrees) {
        Vector2 p = toLocal(edgePoint(degrees));
        return mesh.Vertex(p, UvAt(r, sprite.uv, p), c);
    };
    uint32_t prev = add(start);
    // Step through every corner the sweep passes, then the end of the sweep.
    float dir = sweep < 0 ? -1.0f : 1.0f;
    float travelled = 0, total = std::fabs(sweep);
    while (travelled < total) {
        float angle = start + dir * travelled;
        // Next corner strictly beyond the current angle in the sweep direction.
        float rel = angle - 45.0f;
        float k = dir > 0 ? std::floor(rel / 90.0f + 1e-4f) + 1 : std::ceil(rel / 90.0f - 1e-4f) - 1;
        float corner = 45.0f + k * 90.0f;
        float step = std::min(std::fabs(corner - angle), total - travelled);
        travelled += std::max(step, 1e-3f);
        uint32_t next = add(start + dir * std::min(travelled, total));
        if (dir < 0)
            mesh.Triangle(ci, next, prev);
        else
            mesh.Triangle(ci, prev, next);
        prev = next;
    }
}

} // namespace portolan
