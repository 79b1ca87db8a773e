#pragma once
#include <vector>

#include "harbor/body_color_components.h"
#include "harbor/customize/customize_screen.h"

namespace portolan {

class ColorPicker;
class Graphic;
class Image;
class MeshRenderer;

/// The paint editor: one colour per body material of the selected ship, picked and previewed on
/// the model at once, kept only when applied for its price. Switching slots or leaving reverts
/// what was not applied, so at most the current slot carries a pending colour.
class CustomizePaintInterface final : public CustomizeScreen {
public:
    Ref<Text> applyText;
    Ref<Text> slotText;
    Ref<Text> applyColorPriceText;
    Ref<GameObject> buyColorTextButton;
    Ref<Graphic> coinsSymbolImage; // the credit glyph beside the price
    Ref<GameObject> arrowLeft;
    Ref<GameObject> arrowRight;
    Ref<Image> colorTextBgImage;

    int colorTextPrice = 30;
    /// The pending colours, one per body material.
    std::vector<CustomColor> defaultBodyColorList;
    int intCurrentSlot = 0;
    int slotsNumber = 4;

    void Start() override;
    void EnableButtons() override;
    void PerformClickActions(GameObject* button, int id) override;

    /// The picker's notification: the current slot takes `c` on the model and in the pending list.
    void PaintChange(Color c);
    void SetApplyEnabled(bool enabled);
    bool ApplyEnabled() const { return applyEnabled_; }

protected:
    void Leaving() override { Revert(); }
    void DisableApply() override { SetApplyEnabled(false); }

private:
    void BindSlot();
    /// Reloads the pending colours from the saved look and shows them on the model.
    void Revert();
    void ShowColour(int slot, const CustomColor& c);
    void RefreshSlotText();
    MeshRenderer* Body();

    bool applyEnabled_ = false;
    /// The body's colours as the editor found them.
    std::vector<CustomColor> modelColours_;
};

} // namespace portolan
