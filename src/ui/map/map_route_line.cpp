/*
 * Measures a line through points and turns it into a mesh of rectangles, one for each segment of a
 * solid line or for each piece of a dash. Populate picks the pieces and Band emits the geometry.
 */
#include "ui/map/map_route_line.h"

#include <algorithm>

#include "platform/ui/ui_mesh_builder.h"

namespace portolan {

float MapRouteLine::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += Vector2::Distance(points[i - 1], points[i]);
    return length;
}

void MapRouteLine::Band(UiMeshBuilder& mesh, Vector2 a, Vector2 b, const Color& c) {
    Vector2 along = b - a;
    float length = along.Magnitude();
    // Points that coincide have no direction, and the divisions by length below would fail.
    if (length <= 1e-4f) return;
    // The direction turned by a quarter and cut to half the width: from (0,0) to (10,0) at width
    // 6, side is (0,3) and reach (3,0), so the band covers x -3 to 13 and y -3 to 3.
    Vector2 side = Vector2(-along.y, along.x) * (width * 0.5f / length);
    // Half a width past each end, so that the corners of a bend close.
    Vector2 reach = along * (width * 0.5f / length);
    Vector2 p0 = a - reach, p1 = b + reach;
    uint32_t i0 = mesh.Vertex(p0 - side, {0, 0}, c);
    uint32_t i1 = mesh.Vertex(p1 - side, {1, 0}, c);
    uint32_t i2 = mesh.Vertex(p1 + side, {1, 1}, c);
    uint32_t i3 = mesh.Vertex(p0 + side, {0, 1}, c);
    mesh.Triangle(i0, i1, i2);
    mesh.Triangle(i0, i2, i3);
}

void MapRouteLine::Populate(UiMeshBuilder& mesh, const UiRect&, float) {
    Color c = color * tint();
    if (c.a <= 0 || points.size() < 2) return;
    mesh.Begin(nullptr);
    if (dash <= 0) {
        for (std::size_t i = 1; i < points.size(); ++i)
            Band(mesh, points[i - 1], points[i], c);
        return;
    }
    // Dashes run on across the bends: the pattern is measured along the whole line.
    float phase = 0;
    bool on = true;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Vector2 a = points[i - 1], b = points[i];
        float length = Vector2::Distance(a, b);
        float at = 0;
        while (at < length) {
            // Stops at the end of the dash or of the segment, whichever is nearer. With dash 14
            // and a first segment of 20, it draws 14 and skips 6; the next segment skips the
            // remaining 8 before drawing again.
            float step = std::min(dash - phase, length - at);
            if (on) Band(mesh, Vector2::Lerp(a, b, at / length), Vector2::Lerp(a, b, (at + step) / length), c);
            at += step;
            phase += step;
            if (phase >= dash) {
                phase = 0;
                on = !on;
            }
        }
    }
}

} // namespace portolan
