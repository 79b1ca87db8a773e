#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"

namespace portolan {

class GameObject;
class Text;

/// The side of its pin a port's label sits on.
enum class Position { Left = 0, Right = 1, Up = 2 };

/// One of a pin's labels: its picture and its text.
struct TagAlignament {
    Position position = Position::Left;
    Ref<Image> tagImage;
    Ref<Text> portNameText;
};

/// A port's pin with one label on each side, of which only the chosen one shows.
class PortNameTag : public Component {
public:
    std::vector<TagAlignament> tagAlignament;
    Ref<Image> pinImage;

    /// Shows the label on side `pos` with the port's display name; with `button`, the label's
    /// picture becomes a button named after the port, so a tap reports the port.
    void SetPortInfo(const std::string& name, Position pos, const Sprite& pinSprite, const Sprite& tagSprite,
                     const Color& textColor, bool button);
    /// Changes the pin's picture only when it differs.
    void SetPinImage(const Sprite& pinSprite);

    /// Beirut's label sits above; Victoria's, Palma's and Hyperion's to the right; all others to
    /// the left.
    static Position GetCorrectAlignament(const std::string& portName);
    /// A pin with its three labels under `parent`, hidden labels, at map position `at`.
    static PortNameTag* Build(GameObject& parent, const std::string& name, Vector2 at);
};

} // namespace portolan
