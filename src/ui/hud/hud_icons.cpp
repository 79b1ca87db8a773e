/*
 * Paints the console's pictures pixel by pixel at run time and loads the font its icons come from.
 * A shade function gives the colour at a pixel centre, Paint stores the results in a texture, and
 * the sprite builders differ mainly in the function they hand over. Shapes are signed distances,
 * turned into soft edges by Coverage and stacked with Over. The sprite getters keep their result
 * in a function-local static, so the first call does the painting and later calls return a
 * reference to the same object.
 */
#include "ui/hud/hud_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_font.h"

namespace portolan {
namespace {

/// A picture painted from a function of the pixel centre (x right, y up, both in pixels) that
/// returns the colour with coverage already in alpha.
std::shared_ptr<Texture> Paint(int w, int h, const std::function<Color(float, float)>& shade) {
    // Four bytes a pixel, bottom row first, because y grows upward. The casts to size_t come
    // before the multiplication so that the product is not formed in int.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = shade(float(x) + 0.5f, float(y) + 0.5f);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Clamping comes first because converting an out-of-range float to uint8_t is
            // undefined. Adding 0.5 rounds instead of truncating: 0.5 becomes 127.5 + 0.5 = 128,
            // and 1 stays 255.
            p[0] = uint8_t(Mathf::Clamp01(c.r) * 255 + 0.5f);
            p[1] = uint8_t(Mathf::Clamp01(c.g) * 255 + 0.5f);
            p[2] = uint8_t(Mathf::Clamp01(c.b) * 255 + 0.5f);
            p[3] = uint8_t(Mathf::Clamp01(c.a) * 255 + 0.5f);
        }
    auto texture = Texture::FromPixels(w, h, rgba.data());
    texture->wrap = Texture::Wrap::Clamp;
    texture->mipmaps = false;
    return texture;
}

/// Signed distance from a point to a rounded box centred at the origin (negative inside).
float RoundedBox(float px, float py, float halfW, float halfH, float radius) {
    // The box is shrunk by the radius to a core, the distance is measured to that core, and the
    // radius is taken off again. With halfW = halfH = 47 and radius 22, the point (47, 0) gives qx
    // = 22, qy = -25 and a distance of 22 - 22 = 0, on the edge; the centre gives -25 - 22 = -47.
    float qx = std::fabs(px) - halfW + radius;
    float qy = std::fabs(py) - halfH + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Turns a signed distance in pixels into alpha with a ramp one pixel wide: -0.5 or less is opaque,
// 0 is half covered, 0.5 or more is empty.
float Coverage(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

// Lays one colour over another with straight, not premultiplied, alpha. The weighted sum is
// therefore divided by the resulting alpha, and a fully empty result returns early to avoid
// dividing by zero.
Color Over(const Color& top, const Color& bottom) {
    float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return Color(0, 0, 0, 0);
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return Color(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a);
}

/// A rounded face of `size` pixels with a rim; `top` and `bottom` are the fill's gradient.
Sprite Face(int size, float radius, float rim, const Color& top, const Color& bottom, const Color& rimColor) {
    float half = size * 0.5f;
    auto texture = Paint(size, size, [=](float x, float y) {
        // The box stops one pixel short of the texture's border, so the soft edge fits inside the
        // picture.
        float d = RoundedBox(x - half, y - half, half - 1, half - 1, radius);
        float t = y / float(size);
        Color fill = Color::Lerp(bottom, top, t);
        // A soft highlight along the upper edge reads as a raised, polished face.
        float gloss = Mathf::Clamp01((y - size * 0.62f) / (size * 0.38f)) * 0.18f;
        fill = Color::Lerp(fill, Color::White(), gloss);
        // The rim is the outermost `rim` pixels inside the edge. It changes to the fill without
        // blending; only the outer edge is softened, by the coverage below.
        Color c = d > -rim ? rimColor : fill;
        c.a *= Coverage(d);
        return c;
    });
    // The sliced border has to hold the whole corner and rim, or stretching would distort them.
    // Radius 22 and rim 3 give 27, which leaves 42 of 96 pixels to stretch in the middle.
    float border = radius + rim + 2;
    Sprite sprite = Sprite::Of(texture, Vector4(border, border, border, border));
    sprite.pixelsPerUnit = 1.0f;
    return sprite;
}

// Builds a round lamp: `core` is the colour in the middle of the lens and `glow` the colour at its
// edge. Both lamps share the bezel and the reflection, so they differ in lens colour alone.
Sprite Lamp(const Color& core, const Color& glow) {
    const int size = 64;
    float half = size * 0.5f;
    auto texture = Paint(size, size, [=](float x, float y) {
        float dx = x - half, dy = y - half;
        float r = std::sqrt(dx * dx + dy * dy);
        // Bezel, lens and a small reflection.
        Color bezel(0.18f, 0.2f, 0.22f, Coverage(r - (half - 1)));
        float lensR = half * 0.72f;
        // 1 at the centre, 0 at the lens edge. The factor 1.4 below widens the bright middle: with
        // lensR about 23, the blend reaches `core` some 6.6 pixels from the centre.
        float lit = Mathf::Clamp01(1 - r / lensR);
        Color lens = Color::Lerp(glow, core, lit * 1.4f);
        lens.a = Coverage(r - lensR);
        // Moves the origin to a spot up and to the left of the centre, where the reflection sits.
        // Its alpha is multiplied by the lens's, so it cannot show outside the glass.
        float hx = dx + half * 0.22f, hy = dy - half * 0.24f;
        float glint = Mathf::Clamp01(1 - std::sqrt(hx * hx + hy * hy) / (half * 0.22f)) * 0.7f;
        Color shine(1, 1, 1, glint * lens.a);
        return Over(shine, Over(lens, bezel));
    });
    return Sprite::Of(texture);
}

// Paints the wheel from back to front: spokes, then rim, then hub. The order matters, because the
// rim and hub hide the inner parts of the spokes and leave the handles showing outside.
Sprite WheelPicture() {
    const int size = 256;
    float half = size * 0.5f;
    const Color wood(0.55f, 0.33f, 0.16f, 1), woodDark(0.36f, 0.2f, 0.09f, 1), brass(0.86f, 0.71f, 0.40f, 1);
    auto texture = Paint(size, size, [=](float x, float y) {
        float dx = x - half, dy = y - half;
        float r = std::sqrt(dx * dx + dy * dy);
        Color c(0, 0, 0, 0);
        // Six spokes running out past the rim into handles.
        for (int i = 0; i < 6; ++i) {
            // Spokes are 60 degrees apart and start at 90 degrees, so the first one points
            // straight up.
            float a = float(i) * 3.14159265f / 3.0f + 3.14159265f / 2.0f;
            float ax = std::cos(a), ay = std::sin(a);
            // Pixel position in the spoke's own axes: `along` runs outward from the hub and
            // `across` is the distance from its centre line. A negative `along` lies on the
            // opposite side and belongs to another spoke.
            float along = dx * ax + dy * ay;
            float across = std::fabs(-dx * ay + dy * ax);
            if (along < 0) continue;
            // Half-width of the spoke. It jumps from 6.5 to 11 at about 100 pixels, where the rim
            // ends (87 + 13), so the step falls at the rim's edge and the thicker part reads as a
            // handle, tapering slightly outward.
            float width = along > half * 0.78f ? 11.0f - (along - half * 0.78f) * 0.05f : 6.5f;
            if (along > half - 4) width = 0;
            float cover = Coverage(across - width) * Coverage(along - (half - 6));
            Color spoke = Color::Lerp(woodDark, wood, 1 - across / 12.0f);
            spoke.a = cover;
            c = Over(spoke, c);
        }
        // The rim with a brass band, and the hub.
        float rimCentre = half * 0.68f, rimHalf = 13;
        // Distance to a ring: how far the pixel is from the centre line of the rim, less half the
        // rim's thickness.
        float rimD = std::fabs(r - rimCentre) - rimHalf;
        Color rim = Color::Lerp(wood, woodDark, std::fabs(r - rimCentre) / rimHalf);
        if (std::fabs(r - rimCentre) < 3) rim = brass;
        rim.a = Coverage(rimD);
        c = Over(rim, c);
        float hubD = r - 26;
        Color hub = Color::Lerp(brass, Color(0.55f, 0.43f, 0.2f, 1), r / 26.0f);
        hub.a = Coverage(hubD);
        c = Over(hub, c);
        return c;
    });
    return Sprite::Of(texture);
}

} // namespace

// Picks the UTF-8 length from the size of the value: one byte below 0x80, two below 0x800, three
// below 0x10000, otherwise four. The caller must pass a valid code point. Anchor, 0xf13d, takes
// three bytes: EF 84 BD.
std::string HudIcons::Glyph(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

const std::shared_ptr<UiFont>& HudIcons::IconFont() {
    // Runs once, so the warning is logged at most once. Load is called even when the file is
    // missing, which lets the font code supply its fallback.
    static const std::shared_ptr<UiFont> font = [] {
        if (!Files::Exists(kIconFontPath))
            Log::Warning(std::string("HUD: no icon font at ") + kIconFontPath + "; icons are drawn as boxes.");
        return UiFont::Load(kIconFontPath);
    }();
    return font;
}

bool HudIcons::IconFontAvailable() {
    // A font object can exist without being the icon font, so the path is compared as well. The
    // anchor glyph stands in for the whole set.
    return IconFont() && IconFont()->path() == kIconFontPath && IconFont()->HasGlyph(Anchor);
}

const Sprite& HudIcons::PanelSprite() {
    static const Sprite s = Face(96, 22, 3, Color(0.12f, 0.17f, 0.23f, 0.93f), Color(0.05f, 0.08f, 0.12f, 0.93f),
                                 Color(0.72f, 0.58f, 0.32f, 0.95f));
    return s;
}
const Sprite& HudIcons::ButtonUp() {
    static const Sprite s =
        Face(96, 24, 3, Color(0.22f, 0.3f, 0.38f, 1), Color(0.1f, 0.15f, 0.2f, 1), Color(0.78f, 0.64f, 0.36f, 1));
    return s;
}
const Sprite& HudIcons::ButtonDown() {
    static const Sprite s =
        Face(96, 24, 3, Color(0.98f, 0.8f, 0.38f, 1), Color(0.75f, 0.52f, 0.16f, 1), Color(1.0f, 0.9f, 0.62f, 1));
    return s;
}
const Sprite& HudIcons::ButtonActive() {
    static const Sprite s =
        Face(96, 24, 3, Color(0.35f, 0.85f, 0.5f, 1), Color(0.1f, 0.5f, 0.25f, 1), Color(0.7f, 1.0f, 0.8f, 1));
    return s;
}
const Sprite& HudIcons::ButtonGold() {
    static const Sprite s =
        Face(96, 24, 3, Color(0.95f, 0.66f, 0.2f, 1), Color(0.62f, 0.32f, 0.06f, 1), Color(1.0f, 0.86f, 0.5f, 1));
    return s;
}
const Sprite& HudIcons::ButtonPlain() {
    static const Sprite s =
        Face(96, 24, 3, Color(0.97f, 0.97f, 0.95f, 1), Color(0.72f, 0.74f, 0.76f, 1), Color(1, 1, 1, 1));
    return s;
}
std::shared_ptr<Texture> HudIcons::Paint(int w, int h, const std::function<Color(float, float)>& shade) {
    // The qualified name reaches the free function above; a plain Paint here would find this
    // member and call itself without end.
    return portolan::Paint(w, h, shade);
}

const Sprite& HudIcons::RadarFace() {
    static const Sprite s = [] {
        const int size = 256;
        float half = size * 0.5f;
        auto texture = Paint(size, size, [=](float x, float y) {
            float dx = x - half, dy = y - half;
            float r = std::sqrt(dx * dx + dy * dy);
            Color rim(0.72f, 0.58f, 0.32f, Coverage(r - (half - 1)));
            Color screen = Color::Lerp(Color(0.05f, 0.22f, 0.16f, 1), Color(0.01f, 0.07f, 0.05f, 1), r / half);
            screen.a = Coverage(r - (half - 7));
            Color c = Over(screen, rim);
            // Distance to the nearest of three range rings. The huge starting value loses to the
            // first ring compared.
            float ring = 1e9f;
            for (float rr : {half * 0.3f, half * 0.6f, half * 0.88f})
                ring = std::min(ring, std::fabs(r - rr));
            float cross = std::min(std::fabs(dx), std::fabs(dy));
            // The cross lines stop at 0.9 of the radius, just past the outer ring at 0.88. Beyond
            // that the huge value leaves the ring distance as the only candidate.
            float line = std::min(ring, r < half * 0.9f ? cross : 1e9f);
            Color grid(0.35f, 0.9f, 0.6f, 0.45f * Coverage(line - 0.8f) * screen.a);
            return Over(grid, c);
        });
        return Sprite::Of(texture);
    }();
    return s;
}
const Sprite& HudIcons::LedMove() {
    static const Sprite s = Lamp(Color(0.75f, 1.0f, 0.8f, 1), Color(0.1f, 0.75f, 0.3f, 1));
    return s;
}
const Sprite& HudIcons::LedStop() {
    static const Sprite s = Lamp(Color(1.0f, 0.72f, 0.65f, 1), Color(0.78f, 0.1f, 0.08f, 1));
    return s;
}
const Sprite& HudIcons::Track() {
    // The upper colour is darker than the lower one, the reverse of the raised button faces, which
    // makes the track look sunken.
    static const Sprite s =
        Face(48, 20, 2, Color(0.02f, 0.04f, 0.06f, 1), Color(0.1f, 0.13f, 0.17f, 1), Color(0.45f, 0.38f, 0.24f, 1));
    return s;
}
const Sprite& HudIcons::Knob() {
    static const Sprite s =
        Face(64, 18, 3, Color(1.0f, 0.88f, 0.56f, 1), Color(0.66f, 0.48f, 0.2f, 1), Color(0.4f, 0.28f, 0.1f, 1));
    return s;
}
const Sprite& HudIcons::Wheel() {
    static const Sprite s = WheelPicture();
    return s;
}

} // namespace portolan
