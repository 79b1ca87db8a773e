/*
 * Runs a shop with two offers, free coins and free credits, each earned by watching a rewarded
 * video and then held back by its own countdown. Awake ties together the timer, button, item and
 * expiry event of each offer, and the same functions serve both. Start subscribes to the expiry
 * events and calls Check, which decides whether an offer is open. A click shows the video, its
 * callback leads to Reward, and Reward pays, saves and starts the countdown. The scroll position
 * decides which tab looks selected.
 */
#include "ui/front/coins_shop_popup.h"

#include <cmath>

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "state/time_manager.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/front/reward_countdown.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "world/mission_properties.h"

namespace portolan {

namespace {

void SetAlpha(const Ref<Graphic>& graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

std::string Words(TextIds a, TextIds b) {
    return TextLoaderManager::GetText(a) + " " + TextLoaderManager::GetText(b);
}

} // namespace

void ShopProductElement::Start() {
    if (price) price->SetText(TextLoaderManager::GetText(TextIds::Watch));
    if (buyText)
        buyText->SetText(
            Words(TextIds::Free, productName == ShopProductNames::FreeCoins ? TextIds::Coins : TextIds::Credits));
}

// Only dims the symbol, package and value to half alpha. Clicks are blocked by the MyButton, which
// SetAvailable switches together with this.
void ShopProductElement::SetInteractable(bool interactable) {
    const float alpha = interactable ? 1.0f : 0.5f;
    SetAlpha(symbolImage, alpha);
    SetAlpha(packageImage, alpha);
    if (valueReceived) valueReceived->color.a = alpha;
}

void CoinsShopPopup::Awake() {
    GenericPopup::Awake();
    // The member names cross over: the coins offer uses the "Dollars" event and timer, while the
    // credits offer uses the "Coins" ones. Button, item and timer are held as pointers to members,
    // so each is looked up when used. Both offers must be filled here, before Start passes them to
    // Check.
    coins_ = {TimeManager::kFreeCoins, &onCanWatchRewardedVideoInDollarsShop,
              &CoinsShopPopup::rewardedVideoDollarsTimeManager, &CoinsShopPopup::rewardButtonCoins,
              &CoinsShopPopup::freeCoinsElement};
    credits_ = {TimeManager::kFreeCredits, &onCanWatchRewardedVideoInCoinsShop,
                &CoinsShopPopup::rewardedVideoCoinsTimeManager, &CoinsShopPopup::rewardButtonCredits,
                &CoinsShopPopup::freeCreditsElement};
    // The advert bridge calls back by name.
    RegisterMethod("VideoWatchedCoins", [this](const std::any&) { VideoWatchedCoins(); });
    // Both registered names must match the callback strings in PerformClickActionsPopup.
    RegisterMethod("VideoWatchedCredits", [this](const std::any&) { VideoWatchedCredits(); });
}

void CoinsShopPopup::Start() {
    GenericPopup::Start();
    // Subscribed before the checks, so an expiry raised while Check runs already reaches
    // CountdownEnded.
    coinsEnded_ = onCanWatchRewardedVideoInDollarsShop.Subscribe([this] { CountdownEnded(coins_); }, Id());
    creditsEnded_ = onCanWatchRewardedVideoInCoinsShop.Subscribe([this] { CountdownEnded(credits_); }, Id());
    CheckCoinsTimer();
    CheckCreditsTimer();
    if (shopText) shopText->SetText(TextLoaderManager::GetText(TextIds::Shop));
    if (coinsButtonText) coinsButtonText->SetText(TextLoaderManager::GetText(TextIds::Coins));
    if (creditsButtonText) creditsButtonText->SetText(TextLoaderManager::GetText(TextIds::Credits));
    if (itemsHolder) {
        // Wide enough that either end's item can be scrolled to the middle of the view.
        Vector2 size = itemsHolder->sizeDelta();
        // Two items and the gap between them, with rowPadding at either end. The old width, zero
        // from the template, is added in, so running this twice would widen the row twice. It
        // comes before ScrollTo because a normalised position is relative to the content's width.
        size.x = 2 * rowPadding + itemWidth * 2 + itemSpacing + size.x;
        itemsHolder->SetSizeDelta(size);
    }
    ScrollTo(shopType);
    if (scroolbar) {
        SetTabs(scroolbar->horizontalNormalizedPosition());
        scrolled_ = scroolbar->onValueChanged.Subscribe([this](Vector2 v) { SetTabs(v.x); }, Id());
    }
}

void CoinsShopPopup::OnDestroy() {
    // The handlers capture this, so they must be gone before the popup is.
    onCanWatchRewardedVideoInDollarsShop.Unsubscribe(coinsEnded_);
    onCanWatchRewardedVideoInCoinsShop.Unsubscribe(creditsEnded_);
    if (scroolbar) scroolbar->onValueChanged.Unsubscribe(scrolled_);
    if (GameStatusTracker* status = GameStatus()) status->SaveGameStatus(false);
    GenericPopup::OnDestroy();
}

void CoinsShopPopup::CheckCoinsTimer() {
    Check(coins_);
}
void CoinsShopPopup::CheckCreditsTimer() {
    Check(credits_);
}

void CoinsShopPopup::StopDisplay(Offer& offer) {
    if (offer.display) StopCoroutine(offer.display);
    offer.display = 0;
}

void CoinsShopPopup::SetAvailable(Offer& offer, bool available) {
    if (MyButton* button = (this->*offer.button).Get()) button->SetInteractable(available);
    if (ShopProductElement* element = (this->*offer.element).Get()) element->SetInteractable(available);
}

// Brings an offer into one of three states. With a countdown in the save it stays disabled and its
// price label shows the remaining time. With no countdown and a video ready it is enabled. With
// neither it stays disabled under the Watch text.
void CoinsShopPopup::Check(Offer& offer) {
    StopDisplay(offer);
    SetAvailable(offer, false);
    Event<>* expired = offer.expired;
    // The callback holds a copy of the event pointer rather than this or the offer; the popup
    // hears of the expiry through its subscription from Start.
    TimeManager* timer = RewardCountdown::Obtain(
        offer.countdown, timeToWatchRewardedVideo, [expired] { expired->Raise(); }, false);
    this->*offer.timer = timer;
    ShopProductElement* element = (this->*offer.element).Get();
    if (element && element->price) element->price->SetText(TextLoaderManager::GetText(TextIds::Watch));
    if (timer && timer->CheckIfExistInSave()) {
        if (element && element->price)
            offer.display = StartCoroutine(RewardCountdown::ShowRemainingTime(element->price, timer));
        timer->InitWriteInSave();
    } else if (ADManager::RewardedVideoReady()) {
        if (timer) timer->TimeExipre();
        SetAvailable(offer, true);
    }
}

void CoinsShopPopup::CountdownEnded(Offer& offer) {
    // The display shows the remaining time on the price label, so it is stopped before the Watch
    // text goes back there; otherwise it could write over it.
    StopDisplay(offer);
    // With no video ready the offer keeps the disabled state from the last Check, although its
    // label says Watch again.
    if (ADManager::RewardedVideoReady()) SetAvailable(offer, true);
    ShopProductElement* element = (this->*offer.element).Get();
    if (element && element->price) element->price->SetText(TextLoaderManager::GetText(TextIds::Watch));
}

void CoinsShopPopup::Reward(Offer& offer) {
    GameStatusTracker* status = GameStatus();
    // Without the status nothing is paid, and the countdown is not started either, so the offer is
    // not used up.
    if (!status) return;
    // Compares addresses, so callers must pass coins_ or credits_ itself: a copy of coins_ would
    // be paid out as credits.
    if (&offer == &coins_) {
        status->SetTotalCoins(status->TotalCoins() + rewardCoins);
        status->SetAllTimeCoins(status->AllTimeCoins() + rewardCoins);
    } else {
        status->SetTotalCredits(status->TotalCredits() + rewardCredits);
        status->SetAllTimeCredits(status->AllTimeCredits() + rewardCredits);
    }
    status->SaveGameStatus(false);
    Event<>* expired = offer.expired;
    // Started before the checks so that they can find the new countdown and keep the offer closed.
    // Both offers are checked again, since whether a video is ready is asked for the two of them
    // alike.
    RewardCountdown::Start(offer.countdown, timeToWatchRewardedVideo, [expired] { expired->Raise(); });
    CheckCoinsTimer();
    CheckCreditsTimer();
    if (AssetsLoaderManager* loader = AssetsLoader())
        loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
}

void CoinsShopPopup::VideoWatchedCoins() {
    Reward(coins_);
}
void CoinsShopPopup::VideoWatchedCredits() {
    Reward(credits_);
}

void CoinsShopPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    auto watch = [&](Offer& offer, const char* tag, const char* callback) {
        MyButton* reward = (this->*offer.button).Get();
        // Tests the button again, so a click that still arrives while it is disabled shows no
        // video. A missing button does not stop the video.
        if (reward && !reward->interactable()) return;
        if (ADManager* ads = ADManager::Instance()) ads->ShowVideo(tag, gameObject().name(), callback);
    };
    if (name == "WatchVideoCoinsButton")
        watch(coins_, "Coins", "VideoWatchedCoins");
    else if (name == "WatchVideoCreditsButton")
        watch(credits_, "Credits", "VideoWatchedCredits");
    else if (name == "CoinsButton")
        ScrollTo(ShopType::Coins);
    else if (name == "CreditsButton")
        ScrollTo(ShopType::Credits);
    else if (name == "CloseButton")
        if (AssetsLoaderManager* loader = AssetsLoader())
            loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
}

// StopMovement drops the speed left from a drag, which could carry the row away from the chosen
// section. The tabs are set directly rather than through the scroll event, which Start subscribes
// to only after its first call here.
void CoinsShopPopup::ScrollTo(ShopType section) {
    if (!scroolbar) return;
    scroolbar->StopMovement();
    scroolbar->SetHorizontalNormalizedPosition(section == ShopType::Coins ? scroolBarValueCoins
                                                                          : scroolBarValueCredits);
    SetTabs(scroolbar->horizontalNormalizedPosition());
}

// Rounds the position to two decimals before comparing: 0.996 becomes 99.6, then 100, then 1.0, so
// a row that stops just short of the end counts as being there. A half goes to the even side:
// 0.125 gives 12.5, then 12, then 0.12.
ShopType CoinsShopPopup::SectionAt(float scrollValue) const {
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(double(scrollValue) * 100.0) / 100.0;
    // The 1e-9 lets a value that misses the threshold by less than that still count as credits.
    // Anything lower is coins, so one of the two tabs is always selected.
    return rounded >= double(scroolBarValueCredits) - 1e-9 ? ShopType::Credits : ShopType::Coins;
}

void CoinsShopPopup::SetTabs(float scrollValue) {
    const bool coins = SectionAt(scrollValue) == ShopType::Coins;
    if (coinsButtonImage) coinsButtonImage->sprite = coins ? selectedTabSprite : unselectedTabSprite;
    if (creditsButtonImage) creditsButtonImage->sprite = coins ? unselectedTabSprite : selectedTabSprite;
    SetAlpha(coinsSymbolImage, coins ? 1.0f : 0.5f);
    SetAlpha(creditsSymbolImage, coins ? 0.5f : 1.0f);
}

void CoinsShopPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::CoinsShopPopup)),
        [](GameObject& root) {
            const Vector2 size{1500, 900};
            ScreenTemplates::SetupPopupRoot(root, size);
            auto* shop = root.AddComponent<CoinsShopPopup>();
            shop->shopText = FrontWidgets::PopupTitle(root, size.x);
            FrontWidgets::CloseButton(root);
            shop->selectedTabSprite = HudIcons::ButtonActive();
            shop->unselectedTabSprite = HudIcons::ButtonUp();

            // Tabs.
            auto tab = [&](const char* name, float x, uint32_t icon, Ref<Image>& image, Ref<Graphic>& symbol,
                           Ref<Text>& label) {
                GameObject* go = CreateUiObject(name, root);
                RectTransform::Of(*go).SetFixed({0.5f, 1}, {x, -190}, {420, 100});
                auto* face = go->AddComponent<Image>();
                face->sprite = shop->unselectedTabSprite;
                face->type = Image::Type::Sliced;
                auto* button = go->AddComponent<MyButton>();
                button->SetTargetGraphic(face);
                Text* glyph = FrontWidgets::IconText(*go, "Symbol", {0, 0.5f}, {70, 0}, 50, icon, HudIcons::Amber());
                // Glyph and label take no raycasts, so a click on them goes to the face behind,
                // the button's target graphic.
                glyph->raycastTarget = false;
                Text* text =
                    FrontWidgets::FitLabel(*go, "Label", {0.5f, 0.5f}, {40, 0}, {300, 70}, 42, HudIcons::Ink());
                text->raycastTarget = false;
                image = face;
                symbol = glyph;
                label = text;
            };
            tab("CoinsButton", -230, FrontWidgets::kCoin, shop->coinsButtonImage, shop->coinsSymbolImage,
                shop->coinsButtonText);
            tab("CreditsButton", 230, FrontWidgets::kCredit, shop->creditsButtonImage, shop->creditsSymbolImage,
                shop->creditsButtonText);

            // The row in a clipping view.
            const Vector2 view{1300, 520};
            GameObject* viewport = CreateUiObject("ItemsView", root);
            // The centre lies 320 above the bottom edge, so the 520 high view runs from 60 to 580.
            // The tabs, centred 190 below the top of the 900 high popup, begin at 660.
            RectTransform::Of(*viewport).SetFixed({0.5f, 0}, {0, 60 + view.y / 2}, view);
            auto* viewBack = viewport->AddComponent<Image>();
            viewBack->color = Color(0.1f, 0.16f, 0.24f, 0.12f);
            viewport->AddComponent<RectMask>();
            auto* scroll = viewport->AddComponent<ScrollRect>();
            scroll->vertical = false;
            shop->scroolbar = scroll;
            GameObject* row = CreateUiObject("ItemsHolder", *viewport);
            RectTransform& rowRect = RectTransform::Of(*row);
            // Starts zero wide; the popup widens it when it starts.
            rowRect.SetFixed({0, 0.5f}, {0, 0}, {0, view.y}, {0, 0.5f});
            scroll->SetContent(&rowRect);
            shop->itemsHolder = &rowRect;

            auto item = [&](const char* button, ShopProductNames product, float x, uint32_t icon,
                            const std::string& value) {
                GameObject* go = CreateUiObject(button, *row);
                // Items are placed from the row's left edge, so their x still holds when Start
                // widens the row from zero. Start reads itemWidth again, and both must see the
                // same value.
                RectTransform::Of(*go).SetFixed({0, 0.5f}, {x, 0}, {shop->itemWidth, 460}, {0, 0.5f});
                auto* face = go->AddComponent<Image>();
                face->sprite = HudIcons::PanelSprite();
                face->type = Image::Type::Sliced;
                auto* reward = go->AddComponent<MyButton>();
                reward->SetTargetGraphic(face);
                auto* element = go->AddComponent<ShopProductElement>();
                element->productName = product;
                Text* buy = FrontWidgets::FitLabel(*go, "BuyText", {0.5f, 1}, {0, -55}, {500, 70}, 44, HudIcons::Ink());
                Text* package = FrontWidgets::IconText(*go, "PackageImage", {0.5f, 0.5f}, {0, 40}, 120,
                                                       FrontWidgets::kGift, HudIcons::Brass());
                Text* symbol =
                    FrontWidgets::IconText(*go, "SymbolImage", {0.5f, 0}, {-110, 150}, 50, icon, HudIcons::Amber());
                Text* received = FrontWidgets::FitLabel(*go, "ValueReceived", {0.5f, 0}, {40, 150}, {300, 70}, 52,
                                                        HudIcons::Amber());
                received->SetText(value);
                GameObject* priceBack = CreateUiObject("PriceBack", *go);
                RectTransform::Of(*priceBack).SetFixed({0.5f, 0}, {0, 60}, {380, 80});
                auto* priceImage = priceBack->AddComponent<Image>();
                priceImage->sprite = HudIcons::ButtonGold();
                priceImage->type = Image::Type::Sliced;
                priceImage->raycastTarget = false;
                Text* priceText = FrontWidgets::FitLabel(*priceBack, "Price", {0.5f, 0.5f}, {0, 0}, {360, 70}, 42,
                                                         FrontWidgets::Ink());
                for (Text* t : {buy, package, symbol, received, priceText})
                    t->raycastTarget = false;
                element->buyText = buy;
                element->packageImage = package;
                element->symbolImage = symbol;
                element->valueReceived = received;
                element->price = priceText;
                return std::pair<MyButton*, ShopProductElement*>{reward, element};
            };
            // The amount on the item comes from the field that Reward pays out, so the two agree
            // as long as the field is not changed after building.
            auto [coinsButton, coinsItem] =
                item("WatchVideoCoinsButton", ShopProductNames::FreeCoins, shop->rowPadding, FrontWidgets::kCoin,
                     MissionProperties::FormatThousands(shop->rewardCoins));
            // The second item starts one item width and one gap after the first. These are the
            // sums behind the row width in Start, which leaves rowPadding free on the right as
            // well.
            auto [creditsButton, creditsItem] =
                item("WatchVideoCreditsButton", ShopProductNames::FreeCredits,
                     shop->rowPadding + shop->itemWidth + shop->itemSpacing, FrontWidgets::kCredit,
                     MissionProperties::FormatThousands(shop->rewardCredits));
            shop->rewardButtonCoins = coinsButton;
            shop->freeCoinsElement = coinsItem;
            shop->rewardButtonCredits = creditsButton;
            shop->freeCreditsElement = creditsItem;
        });
}

} // namespace portolan
