/*
 * Gives the customisation screens their common flow: showing the totals, reading and writing the
 * selected ship's look, paying and moving on. Subclasses pass clicks here first, then act on their
 * own button names. A purchase runs Pay, then Look, an edit of that copy and StoreLook with
 * saving, since Pay lowers the credits without saving them. Picker work is split: BindPicker
 * raises two flags and LateUpdate serves them.
 */
#include "harbor/customize/customize_screen.h"

#include <algorithm>

#include "harbor/harbor_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/coins_shop_popup.h"
#include "world/mission_properties.h"

namespace portolan {

void CustomizeScreen::Start() {
    GenericInterfaceController::Start();
    RefreshTopBar();
}

void CustomizeScreen::BindPicker(const CustomColor& pending, std::function<void(Color)> listener) {
    if (!colorPicker) return;
    colorPicker->SetColor(ToPickerColor(pending));
    colorPicker->SetListener(std::move(listener));
    // Both jobs wait for LateUpdate, so binding several times in one frame still refreshes and
    // dims once.
    updateRequired = true;
    disableButtons = true;
}

void CustomizeScreen::LateUpdate() {
    if (updateRequired) {
        updateRequired = false;
        if (colorPicker) colorPicker->RefreshDisplay();
    }
    // Runs after the refresh, so that if the refresh reports a colour to the listener and the
    // apply button is enabled by it, the button is dimmed again.
    if (disableButtons) {
        disableButtons = false;
        DisableApply();
    }
}

void CustomizeScreen::RefreshTopBar() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    if (coinsValueText) coinsValueText->SetText(MissionProperties::FormatThousands(status->TotalCoins()));
    if (creditsValueText) creditsValueText->SetText(MissionProperties::FormatThousands(status->TotalCredits()));
    if (xpValueText) xpValueText->SetText(MissionProperties::FormatThousands(status->TotalXP()));
}

void CustomizeScreen::PopupWasClosed(std::string name) {
    GenericInterfaceController::PopupWasClosed(std::move(name));
    // The closed popup may have been the shop, so the totals are read again.
    RefreshTopBar();
}

void CustomizeScreen::PerformClickActions(GameObject* button, int id) {
    GenericInterfaceController::PerformClickActions(button, id); // the tap sound
    if (!button) return;
    const std::string& name = button->name();
    AssetsLoaderManager* loader = AssetsLoader();
    if (!loader) return;
    if (name == "CoinsButton" || name == "CreditsButton") {
        OpenShop(name == "CreditsButton");
    } else if (name == "ProgressButton") {
        loader->Load(std::string(ToString(PopupNames::StatisticsPopup)), this);
    } else if (name == "MainMenuButton") {
        // Comes before the load, so an editor can put the saved look back on the model and save
        // what is pending while it still exists.
        Leaving();
        loader->Load(std::string(ToString(SceneNames::Harbor)),
                     std::string(ToString(GUIInterfaceNames::TitleScreenInterface)),
                     InterfaceLoadingType::UseLoadingScreen);
    }
}

UpgradeVisual CustomizeScreen::Look() {
    GameStatusTracker* status = GameStatus();
    if (!status) return {};
    // Returned by value: edits reach the game status only through StoreLook.
    return status->GetMyBoatVisualUpgrade(status->SelectedBoat()).value_or(UpgradeVisual{});
}

void CustomizeScreen::StoreLook(const UpgradeVisual& look, bool save) {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    status->SetMyBoatVisualUpgrade(look);
    // Without `save` the look changes only in the game status and the caller has to save later, as
    // the flag editor does.
    if (save) status->SaveGameStatus(true);
}

bool CustomizeScreen::Pay(int price) {
    GameStatusTracker* status = GameStatus();
    if (!status) return false;
    // A price equal to the balance is accepted: 70 credits at price 70 leave 0, while 69 open the
    // shop and stay untouched.
    if (status->TotalCredits() < price) {
        OpenShop(true);
        return false;
    }
    status->SetTotalCredits(status->TotalCredits() - price);
    return true;
}

void CustomizeScreen::OpenShop(bool creditsPage) {
    shopOpened = creditsPage ? ShopPage::Credits : ShopPage::Coins;
    // Static, so it can be set before the popup object exists.
    CoinsShopPopup::shopType = creditsPage ? ShopType::Credits : ShopType::Coins;
    if (AssetsLoaderManager* loader = AssetsLoader())
        loader->Load(std::string(ToString(PopupNames::CoinsShopPopup)), this);
}

BoatVisual* CustomizeScreen::Model() {
    HarborManager* harbor = HarborManager::Instance();
    return harbor ? harbor->GetBoatVisual() : nullptr;
}

void CustomizeScreen::MoveCamera(CameraPosition framing) {
    if (HarborManager* harbor = HarborManager::Instance()) harbor->MoveCameraInPosition(framing);
}

void CustomizeScreen::LoadInterface(GUIInterfaceNames screen) {
    if (AssetsLoaderManager* loader = AssetsLoader())
        loader->Load(std::string(ToString(screen)), LoadingType::Interface,
                     InterfaceLoadingType::UseInterfaceAnimation);
}

void CustomizeScreen::SetApplyEnabled(GameObject* button, std::initializer_list<Graphic*> parts, bool enabled) {
    if (button)
        if (auto* selectable = button->GetComponent<Selectable>()) selectable->SetInteractable(enabled);
    for (Graphic* part : parts)
        if (part) part->color.a = enabled ? 1.0f : 0.5f;
}

Color CustomizeScreen::ToPickerColor(const CustomColor& c) {
    // One channel above 1 marks the whole colour as bytes: (255, 128, 0, 255) becomes about (1,
    // 0.5, 0, 1), while (0.2, 0.4, 0.6, 1) is kept as it is.
    const float scale = (c.r > 1 || c.g > 1 || c.b > 1 || c.a > 1) ? 1.0f / 255.0f : 1.0f;
    auto unit = [scale](float v) { return std::clamp(v * scale, 0.0f, 1.0f); };
    // A colour saved without alpha is opaque.
    return Color(unit(c.r), unit(c.g), unit(c.b), c.a > 0 ? unit(c.a) : 1.0f);
}

CustomColor CustomizeScreen::FromPickerColor(const Color& c) {
    // Nothing is scaled: an opaque picker colour within 0 to 1 comes back unchanged from
    // ToPickerColor.
    return CustomColor(c.r, c.g, c.b, c.a);
}

} // namespace portolan
