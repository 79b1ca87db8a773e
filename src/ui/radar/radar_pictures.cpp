/*
 * Paints the radar and sea map pictures from functions that turn a point into a colour by its
 * distance to a shape's edge, negative inside. Cover makes opacity from that distance and Blend
 * stacks layers; PinPicture and TagPicture serve several getters with different fills. Each getter
 * holds its sprite in a function-local static, so the first call paints or loads it and later
 * calls return the same object. In the painted pictures y grows upwards.
 */
#include "ui/radar/radar_pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"
#include "ui/hud/hud_icons.h"

namespace portolan {
namespace {

// Fades an edge over one pixel: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. Subtracting n from the
// distance first grows the shape by n pixels, which is how the rims are made.
float Cover(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

// Colours are not premultiplied, hence the division by the combined alpha. Two half-opaque layers
// give 0.5 + 0.5 * 0.5 = 0.75. The early return avoids 0 / 0 where both are clear.
Color Blend(const Color& top, const Color& bottom) {
    float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return Color(0, 0, 0, 0);
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return Color(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a);
}

/// A disc with a dark rim; `square` makes it a rounded square (the rig's platform).
Sprite PinPicture(const Color& fill, bool square) {
    const int size = 48;
    const float half = size * 0.5f;
    return Sprite::Of(HudIcons::Paint(size, size, [=](float x, float y) {
        float dx = x - half, dy = y - half;
        // The fill ends 18 pixels from the centre for a disc and 16 for a square; the rim reaches
        // 4 further, still inside the 24 available.
        float d =
            square ? std::max(std::fabs(dx), std::fabs(dy)) - (half - 8) : std::sqrt(dx * dx + dy * dy) - (half - 6);
        Color rim(0.05f, 0.07f, 0.1f, Cover(d - 4));
        Color inner = fill;
        inner.a = Cover(d);
        return Blend(inner, rim);
    }));
}

Sprite TagPicture(const Color& fill) {
    const int w = 64, h = 32;
    auto texture = HudIcons::Paint(w, h, [=](float x, float y) {
        // Distance to a box inset by 1 pixel with corners of radius 10. At x = 1, y = 16, on the
        // left edge, qx = 10 and qy = -5, so d = 10 + 0 - 10 = 0.
        float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - 1) + 10, qy = std::fabs(y - h * 0.5f) - (h * 0.5f - 1) + 10;
        float d = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                  std::min(std::max(qx, qy), 0.0f) - 10;
        Color c = d > -2 ? Color(0.72f, 0.58f, 0.32f, 1) : fill;
        c.a *= Cover(d);
        return c;
    });
    // Twelve on each side is just more than the 11 pixels taken by the inset and the corner radius
    // together.
    return Sprite::Of(texture, Vector4(12, 12, 12, 12));
}

} // namespace

const Sprite& RadarPictures::MapPicture() {
    static const Sprite s = Sprite::Of(Texture::Load(Resources::ContentPath("world/map.png")));
    return s;
}

const Sprite& RadarPictures::PortPin() {
    static const Sprite s = PinPicture(Color(0.96f, 0.96f, 0.92f, 1), false);
    return s;
}
const Sprite& RadarPictures::DestinationPin() {
    static const Sprite s = PinPicture(Color(1.0f, 0.55f, 0.1f, 1), false);
    return s;
}
const Sprite& RadarPictures::OilRigPin() {
    static const Sprite s = PinPicture(Color(0.7f, 0.74f, 0.8f, 1), true);
    return s;
}
const Sprite& RadarPictures::DestinationOilRigPin() {
    static const Sprite s = PinPicture(Color(1.0f, 0.55f, 0.1f, 1), true);
    return s;
}

const Sprite& RadarPictures::Sweep() {
    static const Sprite s = [] {
        const int size = 256;
        const float half = size * 0.5f;
        return Sprite::Of(HudIcons::Paint(size, size, [=](float x, float y) {
            float dx = x - half, dy = y - half;
            float r = std::sqrt(dx * dx + dy * dy);
            // Angle behind the leading edge (which points up), counted against the turn.
            float behind = std::atan2(dx, dy) * Mathf::Rad2Deg;
            // Points left of the upward edge have negative angles; adding 360 puts them beyond the
            // 90 degree trail. At 45 degrees the trail is 0.5, giving an opacity of 0.25 * 0.45,
            // about 0.11.
            if (behind < 0) behind += 360;
            float trail = behind < 90 ? 1 - behind / 90 : 0;
            float edge = Cover(std::fabs(dx) - 1.2f) * (dy > 0 ? 1.0f : 0.0f);
            float a = std::max(trail * trail * 0.45f, edge * 0.9f) * Cover(r - (half - 1));
            return Color(0.45f, 1.0f, 0.6f, a);
        }));
    }();
    return s;
}

const Sprite& RadarPictures::Arrow() {
    static const Sprite s = [] {
        const int size = 48;
        return Sprite::Of(HudIcons::Paint(size, size, [=](float x, float y) {
            // A chevron: inside the triangle from the tip (top centre) to the two lower corners,
            // less a notch from below.
            float u = std::fabs(x - size * 0.5f) / (size * 0.5f);
            float top = size - 3, bottom = 4;
            float edge = bottom + (top - bottom) * (1 - u);
            float notch = bottom + (size * 0.35f) * (1 - u);
            // Both terms are vertical distances, which overstate the distance to a slanted side,
            // so the 0.7 below softens them. In the centre column the arrow is solid from 20.8 up
            // to 45.
            float d = std::max(y - edge, notch - y);
            Color c(1.0f, 0.62f, 0.15f, 1);
            c.a = Cover(d * 0.7f);
            return c;
        }));
    }();
    return s;
}

const Sprite& RadarPictures::ShipMarker() {
    static const Sprite s = [] {
        const int w = 24, h = 48;
        return Sprite::Of(HudIcons::Paint(w, h, [=](float x, float y) {
            // A hull: straight sides, a pointed bow at the top, a round stern.
            float dx = std::fabs(x - w * 0.5f);
            // The bow narrows from 10 at y = 28.8 to 0 at y = 46, so it joins the straight sides
            // without a step.
            float halfWidth = y > h * 0.6f ? (w * 0.5f - 2) * (h - 2 - y) / (h * 0.4f - 2) : w * 0.5f - 2;
            // A quarter ellipse that reaches the full 10 at y = 8; the max keeps the root from
            // going negative below the picture.
            if (y < 8) halfWidth = std::sqrt(std::max(0.0f, 64 - (8 - y) * (8 - y))) * (w * 0.5f - 2) / 8;
            float d = std::max(dx - halfWidth, std::max(2 - y, y - (h - 2)));
            Color c(1, 1, 1, Cover(d));
            Color rim(0.05f, 0.07f, 0.1f, Cover(d - 2));
            return Blend(c, rim);
        }));
    }();
    return s;
}

const Sprite& RadarPictures::Bezel() {
    static const Sprite s = [] {
        const int size = 360;
        const float half = size * 0.5f, hole = half - 12;
        const Color panel = HudIcons::Panel();
        const Color rim = HudIcons::PanelRim();
        return Sprite::Of(HudIcons::Paint(size, size, [=](float x, float y) {
            float dx = x - half, dy = y - half;
            float r = std::sqrt(dx * dx + dy * dy);
            // Range rings and a cross over the map, faint so the coast stays readable.
            float ring = 1e9f;
            for (float rr : {hole * 0.33f, hole * 0.66f})
                ring = std::min(ring, std::fabs(r - rr));
            float cross = std::min(std::fabs(dx), std::fabs(dy));
            float line = std::min(ring, cross);
            Color grid(0.45f, 1.0f, 0.65f, 0.28f * Cover(line - 0.6f) * (r < hole ? 1.0f : 0.0f));
            float band = std::fabs(r - hole) - 3;
            Color ring3(rim.r, rim.g, rim.b, Cover(band));
            Color outside(panel.r, panel.g, panel.b, Cover(hole - r) * panel.a);
            // The rim, 6 pixels wide around the hole's edge at 168, goes on top so that it covers
            // the seam where the grid stops and the panel starts.
            return Blend(ring3, Blend(grid, outside));
        }));
    }();
    return s;
}

const Sprite& RadarPictures::Tag() {
    static const Sprite s = TagPicture(Color(0.07f, 0.11f, 0.16f, 0.9f));
    return s;
}
const Sprite& RadarPictures::DestinationTag() {
    static const Sprite s = TagPicture(Color(1.0f, 0.55f, 0.1f, 0.95f));
    return s;
}

} // namespace portolan
