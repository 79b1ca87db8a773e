/*
 * Steps through the flags by index, previews the current one on the model and in the panel, and
 * lets ownership decide what a step means. RefreshButtons reads the saved look afresh and either
 * stores an owned flag as current without saving, or shows the apply and discard buttons for one
 * that must be bought. The deferred save is tracked in savePending_ and made by SaveIfPending,
 * which the back button, Leaving and OnDestroy call; a purchase saves at once and clears it.
 */
#include "harbor/customize/customize_flags_interface.h"

#include "harbor/boat_visual.h"
#include "harbor/flag_textures.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "world/mission_properties.h"

namespace portolan {

void CustomizeFlagsInterface::Start() {
    CustomizeScreen::Start();
    slotsNumber = kEnumCount<FlagsEnum>;
    MoveCamera(CameraPosition::Flag);
    if (applyText) applyText->SetText(TextLoaderManager::GetText(TextIds::Apply));
    if (discardText) discardText->SetText(TextLoaderManager::GetText(TextIds::Discard));
    const UpgradeVisual look = Look();
    // Starting from the saved flag means the RefreshButtons call below finds it owned, writes
    // nothing and hides the buy buttons.
    defaultFlag = flagCurrent = look.currentFlag;
    intCurrentSlot = int(look.currentFlag);
    ShowFlag(flagCurrent);
    RefreshPrice();
    RefreshButtons();
}

void CustomizeFlagsInterface::OnDestroy() {
    // Covers a teardown that came through neither Leaving nor the back button; after either of
    // those nothing is pending and no second save happens.
    SaveIfPending();
    CustomizeScreen::OnDestroy();
}

void CustomizeFlagsInterface::Leaving() {
    ShowFlag(Look().currentFlag);
    SaveIfPending();
}

void CustomizeFlagsInterface::SaveIfPending() {
    if (!savePending_) return;
    savePending_ = false;
    if (GameStatusTracker* status = GameStatus()) status->SaveGameStatus(true);
}

void CustomizeFlagsInterface::ShowFlag(FlagsEnum flag) {
    if (BoatVisual* model = Model()) model->ShowFlag(flag);
    if (flagImage) flagImage->sprite = Sprite::Of(FlagSprites::Get(flag));
}

void CustomizeFlagsInterface::RefreshPrice() {
    if (flagPriceText) flagPriceText->SetText(MissionProperties::FormatThousands(flagPrice));
}

bool CustomizeFlagsInterface::BuyButtonsShown() const {
    return applyFlagButton && applyFlagButton->activeSelf();
}

void CustomizeFlagsInterface::RefreshButtons() {
    UpgradeVisual look = Look();
    // The house flag is every ship's own.
    const bool owned =
        look.OwnedFlag(flagCurrent) || flagCurrent == look.currentFlag || flagCurrent == FlagsEnum::Tolvek;
    if (owned) {
        // A flag the ship already has flies again free of charge; it is saved when the editor closes.
        if (look.currentFlag != flagCurrent) {
            look.currentFlag = flagCurrent;
            StoreLook(look, false);
            savePending_ = true;
        }
        defaultFlag = flagCurrent;
        intCurrentSlot = int(flagCurrent);
    }
    if (applyFlagButton) applyFlagButton->SetActive(!owned);
    if (discardFlagButton) discardFlagButton->SetActive(!owned);
}

void CustomizeFlagsInterface::PerformClickActions(GameObject* button, int id) {
    CustomizeScreen::PerformClickActions(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "LeftArrow" || name == "RightArrow") {
        const int step = name == "LeftArrow" ? -1 : 1;
        // Wraps both ways: with 30 flags, left from 0 gives -1, then 29, and right from 29 gives
        // 0. The added slotsNumber is needed because % keeps the sign in C++.
        const int index = ((int(flagCurrent) + step) % slotsNumber + slotsNumber) % slotsNumber;
        flagCurrent = FlagsEnum(index);
        RefreshButtons();
        ShowFlag(flagCurrent);
        MoveCamera(CameraPosition::Flag);
        RefreshPrice();
    } else if (name == "ApplyFlagButton") {
        // The visibility test comes before Pay, so a click while an owned flag is shown costs
        // nothing.
        if (!BuyButtonsShown() || !Pay(flagPrice)) return;
        UpgradeVisual look = Look();
        look.currentFlag = flagCurrent;
        if (!look.OwnedFlag(flagCurrent)) look.AddFlag(flagCurrent);
        defaultFlag = flagCurrent;
        // Pay has already lowered the credits, so this save follows both the payment and any
        // earlier pending change.
        StoreLook(look, true);
        savePending_ = false;
        RefreshTopBar();
        RefreshButtons();
    } else if (name == "DiscardFlagButton" || name == "BackButton") {
        // The look holds the last owned flag shown, since one not bought is not stored;
        // RefreshButtons then hides the buy buttons.
        flagCurrent = Look().currentFlag;
        ShowFlag(flagCurrent);
        RefreshButtons();
        if (name == "BackButton") {
            SaveIfPending();
            LoadInterface(GUIInterfaceNames::HarborInterface);
        }
    }
}

} // namespace portolan
