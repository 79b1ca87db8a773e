#pragma once
#include <cstdint>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"
#include "ui/generic_popup.h"

namespace portolan {

class Graphic;
class MyButton;
class ScrollRect;
class Text;
class TimeManager;

/// The shop's sections; the caller sets CoinsShopPopup::shopType before opening.
enum class ShopType { Coins = 0, Credits = 1 };
/// The items of the shop (only the free rewards exist).
enum class ShopProductNames { FreeCoins = 12, FreeCredits = 13 };

/// One item of the shop's row.
class ShopProductElement : public Component {
public:
    ShopProductNames productName = ShopProductNames::FreeCoins;
    Ref<Text> valueReceived;
    Ref<Text> price;
    Ref<Text> buyText;
    Ref<Graphic> symbolImage;
    Ref<Graphic> packageImage;

    void Start() override;
    /// Full opacity for an item that can be taken, half for one that cannot.
    void SetInteractable(bool interactable);
};

/// Free coins and free credits for rewarded videos, each blocked for five minutes of wall-clock
/// time once taken (also across restarts), in a row with a tab per currency.
class CoinsShopPopup : public GenericPopup {
public:
    static inline ShopType shopType = ShopType::Coins;
    /// The free-coins countdown ended.
    static inline Event<> onCanWatchRewardedVideoInDollarsShop;
    /// The free-credits countdown ended.
    static inline Event<> onCanWatchRewardedVideoInCoinsShop;

    Ref<RectTransform> itemsHolder;
    Ref<Text> shopText;
    Ref<MyButton> rewardButtonCoins;
    Ref<MyButton> rewardButtonCredits;
    Ref<ScrollRect> scroolbar;
    Ref<Image> coinsButtonImage;
    Ref<Image> creditsButtonImage;
    Ref<Graphic> coinsSymbolImage;
    Ref<Graphic> creditsSymbolImage;
    Ref<Text> coinsButtonText;
    Ref<Text> creditsButtonText;
    Sprite selectedTabSprite;
    Sprite unselectedTabSprite;
    Ref<ShopProductElement> freeCoinsElement;
    Ref<ShopProductElement> freeCreditsElement;
    int64_t timeToWatchRewardedVideo = 5 * 60 * 10'000'000LL;
    Ref<TimeManager> rewardedVideoDollarsTimeManager;
    Ref<TimeManager> rewardedVideoCoinsTimeManager;
    int rewardCoins = 30000;
    int rewardCredits = 5;
    float scroolBarValueCoins = 0.0f;
    float scroolBarValueCredits = 1.0f;
    /// The row's padding at either end, its items' width and the space between them.
    float rowPadding = 370;
    float itemWidth = 560;
    float itemSpacing = 180;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    void CheckCoinsTimer();
    void CheckCreditsTimer();
    /// The advert bridge's reward of a watched free-coins video.
    void VideoWatchedCoins();
    /// The advert bridge's reward of a watched free-credits video.
    void VideoWatchedCredits();
    void ScrollTo(ShopType section);
    /// Shows the tab of the section in view as selected.
    void SetTabs(float scrollValue);
    /// The section in view for a scroll value (rounded to two decimals, halves to even).
    ShopType SectionAt(float scrollValue) const;

    static void RegisterTemplate();

private:
    struct Offer {
        const char* countdown;
        Event<>* expired;
        Ref<TimeManager> CoinsShopPopup::*timer;
        Ref<MyButton> CoinsShopPopup::*button;
        Ref<ShopProductElement> CoinsShopPopup::*element;
        RoutineId display = 0;
    };
    void Check(Offer& offer);
    void CountdownEnded(Offer& offer);
    void Reward(Offer& offer);
    void SetAvailable(Offer& offer, bool available);
    void StopDisplay(Offer& offer);

    Offer coins_;
    Offer credits_;
    SubscriptionId coinsEnded_ = 0, creditsEnded_ = 0, scrolled_ = 0;
};

} // namespace portolan
