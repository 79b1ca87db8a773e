#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace portolan {

/// The desktop's key chart over the console (F1 or the keyboard button): the keys of the keyboard
/// control scheme and the console's shortcuts, with the gamepad's controls beside them.
class HelpOverlay : public Component {
public:
    /// Key and what it does, in the order shown, in the player's language.
    static std::vector<std::pair<std::string, std::string>> KeyChart();
    /// The gamepad scheme's controls, shown beside the keys.
    static std::vector<std::pair<std::string, std::string>> GamepadChart();
    /// Builds the hidden chart under `parent`.
    static HelpOverlay* Build(GameObject& parent);

    void Toggle();
    void Show(bool visible);
    bool IsShown() const;
};

} // namespace portolan
