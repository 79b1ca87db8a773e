#pragma once
#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

class GameObject;
class MyButton;
class Text;

/// Builders shared by the title and its popups, in canvas units of the 1920 x 1080 reference.
class FrontWidgets {
public:
    // Icon-font code points the front end uses beside the console's.
    static constexpr uint32_t kGear = 0xf013;
    static constexpr uint32_t kCloud = 0xf0c2;
    static constexpr uint32_t kInfo = 0xf05a;
    static constexpr uint32_t kPower = 0xf011;
    static constexpr uint32_t kTrophy = 0xf091;
    static constexpr uint32_t kChart = 0xf080;
    static constexpr uint32_t kUpload = 0xf093;
    static constexpr uint32_t kPlay = 0xf04b;
    static constexpr uint32_t kCoin = 0xf155;
    static constexpr uint32_t kCredit = 0xf0a3;
    static constexpr uint32_t kGift = 0xf06b;
    static constexpr uint32_t kGlobe = 0xf0ac;
    static constexpr uint32_t kYoutube = 0xf167;
    static constexpr uint32_t kInstagram = 0xf16d;
    static constexpr uint32_t kFacebook = 0xf09a;
    static constexpr uint32_t kLock = 0xf023;
    static constexpr uint32_t kCheck = 0xf00c;
    static constexpr uint32_t kClose = 0xf00d;

    /// Ink of texts on the light popup panel.
    static Color Ink() { return Color(0.12f, 0.14f, 0.2f, 1); }
    static Color ButtonFace() { return Color(0.16f, 0.36f, 0.6f, 1); }
    static Color CloseFace() { return Color(0.6f, 0.2f, 0.2f, 1); }

    /// The game's name in large brass letters on a dark band, anchored at the top centre.
    static Text* Heading(GameObject& parent, const std::string& text, Vector2 position);
    /// A wide button (560 x 130) with an icon on its left and its label "Label", centred anchor.
    static MyButton* MainButton(GameObject& parent, const std::string& name, Vector2 position, uint32_t icon);
    /// A round icon button (120 x 120) on the console's face.
    static MyButton* RoundButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                 uint32_t icon);
    /// A popup button with a label (and an icon when given) on a coloured face.
    static MyButton* PopupButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                 Vector2 size, const std::string& label, const Color& face = ButtonFace(),
                                 uint32_t icon = 0);
    /// The round close button in a popup's top-right corner.
    static MyButton* CloseButton(GameObject& parent);
    /// A popup title across the top of its panel.
    static Text* PopupTitle(GameObject& parent, float width);
    /// A label that shrinks its font to fit its box.
    static Text* FitLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          int fontSize, const Color& color = Ink());
    /// An icon glyph as a text object named `name`.
    static Text* IconText(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, float size,
                          uint32_t icon, const Color& color);
    /// Writes a text that the template may have left out.
    static void SetText(const Ref<Text>& text, const std::string& value);
    /// The text child "Label" of a button.
    static Text* LabelOf(MyButton& button);
};

} // namespace portolan
