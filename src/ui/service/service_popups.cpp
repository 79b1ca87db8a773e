/*
 * Runs the refuel, repair and rescue popups. ConsumableServicePopup holds the shared purchase:
 * Refresh works out how many units the player needs and can pay for, a click pays and calls the
 * subclass's Restore, and Update then slides the bar to the new level. RefuelPopup and RepairPopup
 * supply the amounts from their ship managers and write the results back to the game status.
 * SOSPopup sells a rescue for a fixed price or for a watched video. Templates must be registered
 * under their popup names before a popup is loaded by name.
 */
#include "ui/service/service_popups.h"

#include <algorithm>
#include <any>
#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"
#include "state/game_status_tracker.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_widgets.h"
#include "ui/i_sailing_controller.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "ui/service/speed_boost_popup.h"
#include "world/mission_properties.h"

namespace portolan {

namespace {
constexpr Color kInk(0.12f, 0.14f, 0.2f, 1);
constexpr Color kFuelFill(0.85f, 0.62f, 0.12f, 1);
constexpr Color kHullFill(0.22f, 0.62f, 0.32f, 1);

// Lets a template leave out a text: an unset Ref is simply skipped.
void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
void OpenCoinShopFor(AssetsLoaderManager* loader, const std::string& who);
} // namespace

// Fills the labels that the template created empty. The text ids come from the subclass, and
// Refresh(false) sets the bar directly, so the popup opens without a slide.
void ConsumableServicePopup::Start() {
    GenericPopup::Start();
    SetText(serviceText, TextLoaderManager::GetText(ServiceTextId()));
    SetText(valueText, TextLoaderManager::GetText(ValueTextId()));
    SetText(actionText, TextLoaderManager::GetText(ActionTextId()));
    SetText(yourCoinsText, TextLoaderManager::GetText("YourCoins"));
    Refresh(false);
}

int ConsumableServicePopup::Missing() const {
    return std::max(0, int(Maximum() - Current()));
}

// Recomputes the offer that the next click will use. With 250 coins, a price of 20 and 37 units
// missing, 12 are affordable, so units is 12 and totalPrice 240. A price of zero or less yields no
// units and avoids a division by zero.
void ConsumableServicePopup::Refresh(bool animate) {
    GameStatusTracker* status = GameStatus();
    const int coins = status ? status->TotalCoins() : 0;
    const int missing = Missing();
    const int affordable = PricePerUnit() > 0 ? coins / PricePerUnit() : 0;
    units = std::min(affordable, missing);
    totalPrice = PricePerUnit() * units;
    // Once full the button stays off while the popup is open.
    if (missing == 0 && serviceButton) serviceButton->SetInteractable(false);
    const float maximum = Maximum();
    // A maximum of 0, as when the ship manager does not exist, gives an empty bar instead of a
    // division by zero.
    target_ = maximum > 0 ? std::clamp(Current() / maximum, 0.0f, 1.0f) : 0.0f;
    // When animating, the bar's old value is left alone, as it is the starting point from which
    // Update moves towards target_.
    if (!animate) {
        sliderValDefault = target_;
        if (bar) bar->SetValueWithoutNotify(sliderValDefault);
    }
    animating_ = animate;
    SetText(priceText, MissionProperties::FormatThousands(totalPrice));
    SetText(totalMoneyText, MissionProperties::FormatThousands(coins));
}

void ConsumableServicePopup::Update() {
    if (!animating_) return;
    // animateSliderTime is the time for the whole bar, so a rise from 0.6 to 0.8 takes a fifth of
    // it. Unscaled time keeps the bar moving while the game is paused, and the lower bound
    // prevents division by zero.
    const float step = Time::UnscaledDeltaTime() / std::max(animateSliderTime, 1e-3f);
    if (sliderValDefault < target_)
        sliderValDefault = std::min(target_, sliderValDefault + step);
    else
        sliderValDefault = std::max(target_, sliderValDefault - step);
    if (bar) bar->SetValueWithoutNotify(sliderValDefault);
    // Exact comparison works here because the min and max above land on target_ itself rather than
    // near it.
    if (sliderValDefault == target_) animating_ = false;
}

// Checks for the shop's template first, so a build without a shop logs a line instead of loading a
// missing popup. `credits` changes only the wording of that line.
void OpenShopFrom(AssetsLoaderManager* loader, const std::string& who, bool credits) {
    // The shop opens without parent so that it replaces this popup; its return re-opens this one.
    const std::string shop(ToString(PopupNames::CoinsShopPopup));
    if (Resources::HasTemplate("Popups/" + shop)) {
        if (loader) loader->Load(shop, nullptr);
    } else {
        Log::Info(who + (credits ? ": not enough credits and no credit shop to open."
                                 : ": not enough coins and no coin shop to open."));
    }
}

namespace {
void OpenCoinShopFor(AssetsLoaderManager* loader, const std::string& who) {
    OpenShopFrom(loader, who, false);
}
} // namespace

void ConsumableServicePopup::OpenCoinShop() {
    OpenCoinShopFor(AssetsLoader(), ButtonName());
}

// Runs the base handling first, then acts on the button's name. Only the name returned by
// ButtonName() buys; other names are ignored.
void ConsumableServicePopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        ClosePopup(true);
        return;
    }
    if (name != ButtonName()) return;
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    // Fewer coins than one unit would buy nothing: send the player to the shop instead.
    if (status->TotalCoins() < totalPrice || (units == 0 && Missing() > 0)) {
        OpenCoinShop();
        return;
    }
    // Nothing is missing, so there is nothing to charge for.
    if (units == 0) return;
    // The order matters: Restore writes the new fuel or hull level into the status, so saving
    // before it would store the payment without the goods. Refresh comes last to price what is
    // still missing and start the bar.
    status->SetTotalCoins(status->TotalCoins() - totalPrice);
    Restore(units);
    status->SaveGameStatus(false);
    Refresh(true);
}

// Without a manager both this and Maximum() are 0, so Missing() is 0 and Refresh turns the button
// off.
float RefuelPopup::Current() const {
    FuelManager* fuel = FuelManager::Instance();
    return fuel ? fuel->Fuel() : 0;
}
float RefuelPopup::Maximum() const {
    FuelManager* fuel = FuelManager::Instance();
    return fuel ? fuel->MaxFuel() : 0;
}
void RefuelPopup::Restore(int count) {
    FuelManager* fuel = FuelManager::Instance();
    if (!fuel) return;
    fuel->RefuelBoat(float(count));
    // Reads the level back from the manager instead of adding `count` itself, so the status stores
    // what the ship really holds after refuelling.
    if (GameStatusTracker* status = GameStatus()) status->SetBoatFuel(fuel->Fuel());
}

float RepairPopup::Current() const {
    DamageManager* damage = DamageManager::Instance();
    return damage ? damage->Life() : 0;
}
float RepairPopup::Maximum() const {
    DamageManager* damage = DamageManager::Instance();
    return damage ? damage->MaxLife() : 0;
}
// Same pattern as refuelling: the manager repairs first, then its resulting life goes into the
// status that the caller saves.
void RepairPopup::Restore(int count) {
    DamageManager* damage = DamageManager::Instance();
    if (!damage) return;
    damage->RepairBoat(float(count));
    if (GameStatusTracker* status = GameStatus()) status->SetBoatLife(damage->Life());
}

namespace {

// Builds one layout for both consumable popups, with texts left empty for Start to fill.
// `buttonName` must equal the popup's ButtonName(), or clicks on the service button do nothing.
// The closure keeps only the pointer, so the name must outlive the registration, as a string
// literal does.
template <class Popup> void RegisterConsumable(PopupNames name, const char* buttonName, const Color& fill) {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(name)), [buttonName, fill](GameObject& root) {
        ScreenTemplates::SetupPopupRoot(root, {1100, 620});
        auto* popup = root.AddComponent<Popup>();
        popup->serviceText =
            ScreenTemplates::AddLabel(root, "ServiceText", {0.5f, 1}, {0, -60}, {1000, 80}, "", 56, kInk);
        popup->valueText =
            ScreenTemplates::AddLabel(root, "ValueText", {0.5f, 1}, {-330, -170}, {300, 60}, "", 40, kInk);
        popup->bar = Ref<Slider>(HudWidgets::Bar(root, "Bar", {0.5f, 1}, {120, -170}, {560, 44}, fill));
        popup->yourCoinsText =
            ScreenTemplates::AddLabel(root, "YourCoinsText", {0.5f, 1}, {-250, -270}, {460, 60}, "", 40, kInk);
        popup->totalMoneyText =
            ScreenTemplates::AddLabel(root, "TotalMoneyText", {0.5f, 1}, {250, -270}, {460, 60}, "", 40, kInk);
        popup->priceText = ScreenTemplates::AddLabel(root, "PriceText", {0.5f, 1}, {0, -360}, {600, 60}, "", 44, kInk);
        MyButton* service = ScreenTemplates::AddButton(root, buttonName, {0.5f, 0}, {-200, 80}, {360, 100}, "", fill);
        popup->serviceButton = Ref<MyButton>(service);
        // Relies on the child name "Label" given by AddButton; the lookup is dereferenced without
        // a test.
        popup->actionText = service->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        ScreenTemplates::AddButton(root, "CloseButton", {0.5f, 0}, {200, 80}, {300, 100}, "X",
                                   Color(0.45f, 0.2f, 0.2f, 1));
    });
}

} // namespace

void RefuelPopup::RegisterTemplate() {
    RegisterConsumable<RefuelPopup>(PopupNames::RefuelPopup, "RefuelButton", kFuelFill);
}
void RepairPopup::RegisterTemplate() {
    RegisterConsumable<RepairPopup>(PopupNames::RepairPopup, "RepairButton", kHullFill);
}

// The registered name must match the one passed to ShowVideo below, since that text is the only
// link between the video and the rescue.
void SOSPopup::Awake() {
    GenericPopup::Awake();
    RegisterMethod("VideoRewardWasSeen", [this](const std::any&) { VideoRewardWasSeen(); });
}

void SOSPopup::Start() {
    GenericPopup::Start();
    SetText(sosText, "SOS");
    SetText(infoText, TextLoaderManager::GetText("InfoSOS"));
    SetText(rescueText, TextLoaderManager::GetText("Rescue"));
    SetText(yourCoinsText, TextLoaderManager::GetText("YourCoins"));
    SetText(videoRewardText, TextLoaderManager::GetText("Watch"));
    SetText(videoRewardRescueText, TextLoaderManager::GetText("Rescue"));
    SetText(priceToRescueText, MissionProperties::FormatThousands(sosPrice));
    if (GameStatusTracker* status = GameStatus())
        SetText(totalMoneyText, MissionProperties::FormatThousands(status->TotalCoins()));
    // No video ready: the offer is dimmed but still reacts.
    if (videoRewardText && !ADManager::RewardedVideoReady()) {
        Color c = videoRewardText->color;
        c.a = 0.5f;
        videoRewardText->color = c;
    }
}

void SOSPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        ClosePopup(true);
    } else if (name == "SOSButton") {
        GameStatusTracker* status = GameStatus();
        // A balance exactly equal to the price is enough. With less, the shop is opened and
        // nothing is charged.
        if (!status || status->TotalCoins() < sosPrice) {
            OpenCoinShopFor(AssetsLoader(), "SOSPopup");
            return;
        }
        status->SetTotalCoins(status->TotalCoins() - sosPrice);
        status->SaveGameStatus(false);
        if (ISailingController* controller = ISailingController::Current()) controller->RescueShip();
        ClosePopup(true);
    } else if (name == "VideoRewardButton") {
        // A click brings a dimmed offer back to full opacity, whether or not a video follows.
        if (videoRewardText) {
            Color c = videoRewardText->color;
            c.a = 1;
            videoRewardText->color = c;
        }
        // Only requests the video. The rescue waits for VideoRewardWasSeen, so merely pressing the
        // button earns nothing.
        if (ADManager* bridge = ADManager::Instance())
            bridge->ShowVideo("WasSeen", std::string(ToString(PopupNames::SOSPopup)), "VideoRewardWasSeen");
    }
}

// The flag is set before the rescue, so a second report of the same video does nothing. No coins
// are taken on this path.
void SOSPopup::VideoRewardWasSeen() {
    if (videoRewardWasSeen) return;
    videoRewardWasSeen = true;
    if (ISailingController* controller = ISailingController::Current()) controller->RescueShip();
    ClosePopup(true);
}

void SOSPopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::SOSPopup)), [](GameObject& root) {
        ScreenTemplates::SetupPopupRoot(root, {1100, 660});
        auto* popup = root.AddComponent<SOSPopup>();
        const Color red(0.72f, 0.16f, 0.14f, 1);
        popup->sosText = ScreenTemplates::AddLabel(root, "SosText", {0.5f, 1}, {0, -60}, {1000, 80}, "", 60, red);
        popup->infoText = ScreenTemplates::AddLabel(root, "InfoText", {0.5f, 1}, {0, -160}, {1000, 110}, "", 34, kInk);
        popup->yourCoinsText =
            ScreenTemplates::AddLabel(root, "YourCoinsText", {0.5f, 1}, {-250, -280}, {460, 60}, "", 40, kInk);
        popup->totalMoneyText =
            ScreenTemplates::AddLabel(root, "TotalMoneyText", {0.5f, 1}, {250, -280}, {460, 60}, "", 40, kInk);
        popup->priceToRescueText =
            ScreenTemplates::AddLabel(root, "PriceToRescueText", {0.5f, 1}, {-260, -370}, {440, 60}, "", 44, kInk);
        MyButton* rescue = ScreenTemplates::AddButton(root, "SOSButton", {0.5f, 0}, {-260, 90}, {420, 100}, "", red);
        // Both buttons start with empty labels; the popup keeps their "Label" texts so that Start
        // can fill them in the current language.
        popup->rescueText = rescue->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        popup->videoRewardRescueText =
            ScreenTemplates::AddLabel(root, "VideoRewardRescueText", {0.5f, 1}, {260, -370}, {440, 60}, "", 44, kInk);
        MyButton* video = ScreenTemplates::AddButton(root, "VideoRewardButton", {0.5f, 0}, {260, 90}, {420, 100}, "",
                                                     Color(0.35f, 0.35f, 0.42f, 1));
        popup->videoRewardButton = Ref<MyButton>(video);
        popup->videoRewardText = video->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, "X", Color(0.45f, 0.2f, 0.2f, 1));
    });
}

// One call registers the whole group, including SpeedBoostPopup, which has its own header. A new
// service popup needs its line here to be loadable by name.
void RegisterServicePopupTemplates() {
    RefuelPopup::RegisterTemplate();
    RepairPopup::RegisterTemplate();
    SOSPopup::RegisterTemplate();
    SpeedBoostPopup::RegisterTemplate();
}

} // namespace portolan
