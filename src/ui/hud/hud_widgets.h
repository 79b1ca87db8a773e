#pragma once
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/ui_geometry.h"

namespace portolan {

class GameObject;
class Image;
class MyButton;
class Slider;
class Text;
struct Sprite;

/// Builders of the console's widgets in canvas units: framed panels, icon buttons with a key
/// hint, labels and levers.
class HudWidgets {
public:
    static GameObject* Panel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                             Vector2 size, Vector2 pivot);
    static Text* Label(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& text, int fontSize, const Color& color,
                       TextAnchor alignment = TextAnchor::MiddleCenter);
    static Text* Icon(GameObject& parent, uint32_t codepoint, Vector2 size, int fontSize, const Color& color);
    /// A button named `name` (the name the console dispatches on) with a face picture, an icon and,
    /// when `key` is not empty, a small key badge in its corner.
    static MyButton* IconButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                Vector2 size, uint32_t icon, const Sprite& face, const std::string& key = {},
                                Vector2 pivot = {0.5f, 0.5f});
    /// A lever from -1 to +1 with a track and a brass knob; vertical or horizontal.
    static Slider* Lever(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                         bool vertical);
    /// A read-only bar 0 ... 1 with a coloured fill.
    static Slider* Bar(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                       const Color& fill);
    static Image* Lamp(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, float size);
};

} // namespace portolan
