#pragma once
#include <functional>
#include <optional>
#include <string>

#include "common/screen_names.h"
#include "common/state_enums.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "state/custom_color.h"
#include "state/upgrade_visual.h"
#include "ui/generic_interface_controller.h"
#include "ui/i_harbor_stage.h"

namespace portolan {

class BoatVisual;
class ColorPicker;
class GameObject;
class Graphic;
class Text;

/// What the hub and the three editors share: the top bar with coins, credits and experience, its
/// buttons (the coin and credit shops, the statistics, the main menu), the selected ship's saved
/// look, payment in credits and the apply buttons that dim while there is nothing to apply.
class CustomizeScreen : public GenericInterfaceController {
public:
    Ref<Text> coinsValueText;
    Ref<Text> creditsValueText;
    Ref<Text> xpValueText;
    /// The page the shop was last opened on from this screen (None: not opened).
    enum class ShopPage { None, Coins, Credits };
    ShopPage shopOpened = ShopPage::None;
    /// The editors' colour picker (none on the hub and the flag editor).
    Ref<ColorPicker> colorPicker;
    bool updateRequired = false;
    bool disableButtons = false;

    void Start() override;
    void PopupWasClosed(std::string name) override;
    void PerformClickActions(GameObject* button, int id) override;
    /// At the end of the frame: the picker's display after a binding, then the dimmed apply button.
    void LateUpdate() override;

    /// Coins, credits and experience with thousands separators.
    void RefreshTopBar();
    /// The selected ship's saved look (an empty one when the ship has none).
    UpgradeVisual Look();
    /// Writes the look back for the selected ship; saves both files when `save`.
    void StoreLook(const UpgradeVisual& look, bool save);
    /// Takes `price` credits and returns true; with too few credits opens the credits shop instead.
    bool Pay(int price);
    /// Opens the currency shop on its coins or credits page.
    void OpenShop(bool creditsPage);
    /// The model on the harbor berth, nullptr without a harbor.
    BoatVisual* Model();
    /// Moves the harbor camera to a framing.
    void MoveCamera(CameraPosition framing);
    /// Loads another of the harbor's interfaces with the screen animation.
    void LoadInterface(GUIInterfaceNames screen);

    /// Switches an apply button's interactivity; its price, coin symbol and label go to alpha 1
    /// when enabled and 0.5 when not, keeping their colour.
    static void SetApplyEnabled(GameObject* button, std::initializer_list<Graphic*> parts, bool enabled);
    /// A saved colour for the picker and the model: stored bytes (255s) read as such.
    static Color ToPickerColor(const CustomColor& c);
    static CustomColor FromPickerColor(const Color& c);

protected:
    /// Called when the player leaves the screen by any button, before the next screen loads.
    virtual void Leaving() {}
    /// Points the picker at `pending`, with `listener` as its only listener.
    void BindPicker(const CustomColor& pending, std::function<void(Color)> listener);
    /// Dims the apply button that the picker's colour would pay for.
    virtual void DisableApply() {}
    bool pickerBound_ = false;
};

} // namespace portolan
