#pragma once
#include <functional>
#include <string>

#include "common/screen_names.h"
#include "platform/core/object.h"
#include "ui/front/coins_shop_popup.h"

namespace portolan {

class AssetsLoaderManager;
class GameObject;
class GameStatusTracker;
class GenericInterfaceController;
class Text;

/// What the harbor's screens share: the top bar, the camera's drag area, and opening the screens
/// and popups that other parts of the game own. A screen or popup this build lacks is a logged
/// no-op until the part that owns it registers its template.
class HarborScreens {
public:
    /// Registers "Interfaces/HarborInterface", "Interfaces/BuyBoatInterface" and
    /// "Popups/ChangeBoatPopup". Safe to call more than once.
    static void RegisterTemplates();

    /// Sets a text that may be missing from the template.
    static void SetText(const Ref<Text>& text, const std::string& value);
    /// Coins, credits and experience with thousands separators.
    static void ShowTopBar(GameStatusTracker* status, const Ref<Text>& coins, const Ref<Text>& credits,
                           const Ref<Text>& xp);
    /// Opens `popup` over `parent` when this build has it; false (logged) when it does not.
    static bool OpenPopup(AssetsLoaderManager* loader, PopupNames popup, GenericInterfaceController* parent);
    /// The currency shop on one of its pages.
    static bool OpenShop(AssetsLoaderManager* loader, ShopType page, GenericInterfaceController* parent);
    /// Replaces the current interface by `screen` when this build has it; false (logged) otherwise.
    static bool LoadInterface(AssetsLoaderManager* loader, GUIInterfaceNames screen, InterfaceLoadingType how);

    // Template pieces in canvas units of the 1920 x 1080 reference.
    /// The transparent full-screen "MoveCameraButton" behind every other control: drags there turn
    /// the harbor camera.
    static void CameraArea(GameObject& root);
    /// The top bar: coins, credits and experience with their shop and statistics buttons.
    static void TopBar(GameObject& root, Ref<Text>& coins, Ref<Text>& credits, Ref<Text>& xp);
    /// A round icon button with a caption under it; returns the caption.
    static Text* CaptionedButton(GameObject& root, const std::string& name, float x, uint32_t icon);
};

} // namespace portolan
