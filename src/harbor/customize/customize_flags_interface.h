#pragma once
#include "harbor/customize/customize_screen.h"

namespace portolan {

class Image;

/// The flag editor: browse the 30 flags on the model; a flag bought for this ship flies again
/// free, a new one costs its price. Browsing onto an owned flag makes it the ship's flag at once,
/// and the look is saved once, when the editor closes or a flag is bought.
class CustomizeFlagsInterface final : public CustomizeScreen {
public:
    Ref<Text> applyText;
    Ref<Text> discardText;
    Ref<GameObject> applyFlagButton;
    Ref<GameObject> discardFlagButton;
    Ref<Text> flagPriceText;
    Ref<Image> flagImage;
    Ref<GameObject> arrowLeft;
    Ref<GameObject> arrowRight;

    int flagPrice = 70;
    int intCurrentSlot = 0;
    FlagsEnum flagCurrent = FlagsEnum::Tolvek;
    int slotsNumber = 4;
    FlagsEnum defaultFlag = FlagsEnum::Tolvek;

    void Start() override;
    void OnDestroy() override;
    void PerformClickActions(GameObject* button, int id) override;

    bool BuyButtonsShown() const;
    /// An owned flag was made current and is not saved yet.
    bool SavePending() const { return savePending_; }

protected:
    void Leaving() override;

private:
    void RefreshButtons();
    void ShowFlag(FlagsEnum flag);
    void RefreshPrice();
    void SaveIfPending();

    bool savePending_ = false;
};

} // namespace portolan
