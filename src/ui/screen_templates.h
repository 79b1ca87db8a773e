#pragma once
#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

class AnimatorController;
class GameObject;
class MyButton;
class Text;

/// Building blocks for screen templates made in code. A popup template calls SetupPopupRoot on
/// its root and adds its widgets; an interface template calls SetupInterfaceRoot. Both get the
/// opacity group, the animator states the framework drives (each reporting its exit through
/// AnimatorManager) and animatable "alpha", "posX" and "posY" properties of the root.
///
///     Resources::RegisterTemplate("Popups/RepairPopup", [](GameObject& root) {
///         ScreenTemplates::SetupPopupRoot(root, {1000, 640});
///         ScreenTemplates::AddButton(root, "CloseButton", {0.5f, 0}, {0, 80}, {300, 90}, "CLOSE");
///         root.AddComponent<RepairPopup>(); // a GenericPopup; dispatches on button->name()
///     });
///
/// The loader places a new popup off-screen (anchored y 5000); the "StartAnimation" state moves
/// "posY" back to 0, so a popup root made without SetupPopupRoot needs its own opening state that
/// does the same.
class ScreenTemplates {
public:
    /// Registers the framework's own templates "Loading/LoadingPrefab" and "Loading/PopupBg".
    static void RegisterFrameworkTemplates();

    /// States "StartAnimation" and "EndAnimation", entered by the triggers of the same names:
    /// the popup rises into its place and grows in, then shrinks, fades and drops away.
    static std::shared_ptr<const AnimatorController> PopupController();
    /// States "ShowInterfaceAnimation" and "HideInterfaceAnimation", entered by "Show" and "Hide".
    static std::shared_ptr<const AnimatorController> InterfaceController();

    /// A centred box of `size` canvas units with a panel background, group and popup animator.
    static void SetupPopupRoot(GameObject& root, Vector2 size, const Color& panel = Color(0.93f, 0.9f, 0.82f, 1));
    /// A full-screen interface root with group and (when `animated`) the interface animator.
    static void SetupInterfaceRoot(GameObject& root, bool animated = true);

    /// A MyButton named `name` (the name screens dispatch on) with a label.
    static MyButton* AddButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                               Vector2 size, const std::string& label,
                               const Color& face = Color(0.16f, 0.36f, 0.6f, 1));
    static Text* AddLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          const std::string& text, int fontSize, const Color& color = Color::White());

    /// Registers "alpha" (the root's opacity group), "posX" and "posY" (its anchored position).
    static void RegisterAnimatedRoot(GameObject& root);

    /// Seconds of the popup and interface animations.
    static constexpr float kPopupOpenSeconds = 0.45f;
    static constexpr float kPopupCloseSeconds = 0.35f;
    static constexpr float kInterfaceShowSeconds = 0.35f;
    static constexpr float kInterfaceHideSeconds = 0.25f;
};

} // namespace portolan
