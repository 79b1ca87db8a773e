#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/ui/image.h"

namespace portolan {

class Texture;
class UiFont;

/// Glyphs of the Font Awesome 4 icon font used on the console, and the pictures of the console
/// drawn in code (button faces, LEDs, the steering wheel). Pictures are made once and shared.
class HudIcons {
public:
    // Font Awesome 4.7 code points.
    static constexpr uint32_t Lights = 0xf0eb;       // lightbulb
    static constexpr uint32_t Horn = 0xf0a1;         // bullhorn
    static constexpr uint32_t CameraSwitch = 0xf03d; // video camera
    static constexpr uint32_t Screenshot = 0xf030;   // camera
    static constexpr uint32_t Anchor = 0xf13d;
    static constexpr uint32_t Radio = 0xf2ce; // podcast
    static constexpr uint32_t Pause = 0xf04c;
    static constexpr uint32_t SpeedBoost = 0xf050; // fast-forward
    static constexpr uint32_t Map = 0xf279;
    static constexpr uint32_t ZoomIn = 0xf067;    // plus
    static constexpr uint32_t ZoomOut = 0xf068;   // minus
    static constexpr uint32_t Sos = 0xf1cd;       // life ring
    static constexpr uint32_t TurnLeft = 0xf0e2;  // rotate left
    static constexpr uint32_t TurnRight = 0xf01e; // rotate right
    static constexpr uint32_t Hull = 0xf132;      // shield
    static constexpr uint32_t Fuel = 0xf043;      // drop
    static constexpr uint32_t Help = 0xf11c;      // keyboard
    static constexpr uint32_t Gamepad = 0xf11b;
    static constexpr uint32_t Share = 0xf1e0;
    static constexpr uint32_t Save = 0xf0c7;
    static constexpr uint32_t Discard = 0xf1f8; // trash
    static constexpr uint32_t CaretUp = 0xf0d8;
    static constexpr uint32_t CaretDown = 0xf0d7;
    static constexpr uint32_t CaretLeft = 0xf0d9;
    static constexpr uint32_t CaretRight = 0xf0da;
    static constexpr uint32_t Ship = 0xf21a;

    static constexpr const char* kIconFontPath = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

    /// One code point as UTF-8.
    static std::string Glyph(uint32_t codepoint);
    /// The icon font; when the file is missing the UI font's fallback chain draws boxes, and the
    /// buttons keep their text labels.
    static const std::shared_ptr<UiFont>& IconFont();
    /// Whether the icon font has real glyphs (tests and the preview report it).
    static bool IconFontAvailable();

    // Palette of the console.
    static Color Panel() { return Color(0.07f, 0.11f, 0.16f, 0.86f); }
    static Color PanelRim() { return Color(0.72f, 0.58f, 0.32f, 1); }
    static Color Brass() { return Color(0.86f, 0.71f, 0.40f, 1); }
    static Color Ink() { return Color(0.93f, 0.90f, 0.80f, 1); }
    static Color Dim() { return Color(0.62f, 0.66f, 0.70f, 1); }
    static Color Amber() { return Color(1.0f, 0.74f, 0.25f, 1); }
    static Color Lcd() { return Color(0.55f, 0.95f, 0.75f, 1); }
    /// Tint of the anchor button while it may be used.
    static Color AnchorEnabled() { return Color::FromBytes(241, 51, 51); }

    /// A rounded panel (sliced) with a rim; the fill darkens toward the bottom.
    static const Sprite& PanelSprite();
    /// Button faces: raised (up), pressed or lit (down), a lit green face (active) and a gold face
    /// (something to buy).
    static const Sprite& ButtonUp();
    static const Sprite& ButtonDown();
    static const Sprite& ButtonActive();
    static const Sprite& ButtonGold();
    /// A pale steel face, for buttons whose colour is set by tinting (the anchor).
    static const Sprite& ButtonPlain();
    /// A picture painted from a function of the pixel centre (x right, y up, in pixels) that
    /// returns the colour with coverage in alpha; clamped, without mipmaps.
    static std::shared_ptr<Texture> Paint(int w, int h, const std::function<Color(float, float)>& shade);
    /// The radar's screen: a dark green disc with range rings.
    static const Sprite& RadarFace();
    /// A round lamp: green when the engine runs, red when it stands.
    static const Sprite& LedMove();
    static const Sprite& LedStop();
    /// The lever track and the brass lever knob.
    static const Sprite& Track();
    static const Sprite& Knob();
    /// A ship's wheel seen from the helm: rim, six spokes with handles, hub.
    static const Sprite& Wheel();
};

} // namespace portolan
