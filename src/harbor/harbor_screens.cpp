/*
 * Shared pieces for the harbor's screens, with no state of their own. CameraArea, TopBar and
 * CaptionedButton lay out controls under a given root; TopBar hands back three value labels, which
 * ShowTopBar fills from the tracker's totals. OpenPopup and LoadInterface look for the template
 * under the loader's path and call the loader only when it exists, so a button whose target is
 * absent just logs. OpenShop picks the page, then goes through OpenPopup.
 */
#include "harbor/harbor_screens.h"

#include "cameras/camera_input.h"
#include "harbor/buy_boat_interface.h"
#include "harbor/change_boat_popup.h"
#include "harbor/harbor_interface.h"
#include "harbor/ship_figures.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/generic_interface_controller.h"
#include "ui/hud/hud_widgets.h"
#include "ui/my_button.h"

namespace portolan {

namespace {

bool HasScreenTemplate(const char* prefix, std::string_view name) {
    return Resources::HasTemplate(std::string(prefix) + std::string(name));
}

} // namespace

void HarborScreens::RegisterTemplates() {
    HarborInterface::RegisterTemplate();
    BuyBoatInterface::RegisterTemplate();
    ChangeBoatPopup::RegisterTemplate();
}

void HarborScreens::SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void HarborScreens::ShowTopBar(GameStatusTracker* status, const Ref<Text>& coins, const Ref<Text>& credits,
                               const Ref<Text>& xp) {
    // Without a tracker the labels keep their last text; each is also tested alone, so a template
    // may leave one out.
    if (!status) return;
    if (coins) coins->SetText(FormatThousands(status->TotalCoins()));
    if (credits) credits->SetText(FormatThousands(status->TotalCredits()));
    if (xp) xp->SetText(FormatThousands(status->TotalXP()));
}

bool HarborScreens::OpenPopup(AssetsLoaderManager* loader, PopupNames popup, GenericInterfaceController* parent) {
    // Tested before the loader, so a missing popup is logged even when the loader is null; a null
    // loader alone returns false silently.
    if (!HasScreenTemplate(AssetsLoaderManager::kPopupsPath, ToString(popup))) {
        Log::Info("Harbor: this build has no " + std::string(ToString(popup)) + "; the button does nothing.");
        return false;
    }
    if (!loader) return false;
    loader->Load(std::string(ToString(popup)), parent);
    return true;
}

bool HarborScreens::OpenShop(AssetsLoaderManager* loader, ShopType page, GenericInterfaceController* parent) {
    // OpenPopup passes on only a name and a parent, so the page travels in this static field, set
    // before the load. It stays set even when the popup does not open.
    CoinsShopPopup::shopType = page;
    return OpenPopup(loader, PopupNames::CoinsShopPopup, parent);
}

bool HarborScreens::LoadInterface(AssetsLoaderManager* loader, GUIInterfaceNames screen, InterfaceLoadingType how) {
    if (!HasScreenTemplate(AssetsLoaderManager::kInterfacesPath, ToString(screen))) {
        Log::Info("Harbor: this build has no " + std::string(ToString(screen)) + "; the button does nothing.");
        return false;
    }
    if (!loader) return false;
    loader->Load(std::string(ToString(screen)), LoadingType::Interface, how);
    return true;
}

void HarborScreens::CameraArea(GameObject& root) {
    GameObject* area = CreateUiObject(CameraInput::rotateZoomCameraButton, root);
    RectTransform::Of(*area).SetStretch();
    // Alpha 0 keeps the stage visible through the full-screen image.
    area->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    area->AddComponent<MyButton>();
}

void HarborScreens::TopBar(GameObject& root, Ref<Text>& coins, Ref<Text>& credits, Ref<Text>& xp) {
    GameObject* bar = HudWidgets::Panel(root, "TopBar", {0, 1}, {24, -24}, {1120, 130}, {0, 1});
    struct Slot {
        const char* button;
        const char* text;
        uint32_t icon;
        float x;
        // Points at the caller's reference; the loop below stores the new label there.
        Ref<Text>* target;
    };
    // Buttons sit 370 units apart with each label 175 to the right: 75, 445 and 815 put the labels
    // at 250, 620 and 990.
    const Slot slots[] = {{"CoinsButton", "CoinsValueText", FrontWidgets::kCoin, 75, &coins},
                          {"CreditsButton", "CreditsValueText", FrontWidgets::kCredit, 445, &credits},
                          {"ProgressButton", "XpValueText", FrontWidgets::kChart, 815, &xp}};
    for (const Slot& slot : slots) {
        FrontWidgets::RoundButton(*bar, slot.button, {0, 0.5f}, {slot.x, 0}, slot.icon);
        *slot.target = HudWidgets::Label(*bar, slot.text, {0, 0.5f}, {slot.x + 175, 0}, {220, 80}, "0", 44,
                                         Color(0.98f, 0.93f, 0.78f, 1), TextAnchor::MiddleLeft);
    }
}

// The caption lies 90 units below the button and starts empty, so the caller sets its text through
// the returned label.
Text* HarborScreens::CaptionedButton(GameObject& root, const std::string& name, float x, uint32_t icon) {
    FrontWidgets::RoundButton(root, name, {0.5f, 0}, {x, 150}, icon);
    return HudWidgets::Label(root, name + "Text", {0.5f, 0}, {x, 60}, {250, 50}, "", 30, Color::White());
}

} // namespace portolan
