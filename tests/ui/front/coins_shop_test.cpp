// The shop's free rewards: a watched video pays once and blocks its item for five minutes of wall
// clock, also across a restart, while the other item stays open; the tabs follow the scroll.
#include "front_fixture.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "state/time_manager.h"
#include "ui/front/coins_shop_popup.h"
#include "ui/my_button.h"

using namespace portolan;
using namespace portolan::front_testing;

// The wall clock is pinned in SetUp, so reward time passes only through WallClock::Advance, while
// Frames and RunUntil let the popup notice the change.
class CoinsShopTest : public FrontTest {
public:
    void SetUp() override {
        FrontTest::SetUp();
        // 2026-06-01 12:00 UTC.
        WallClock::Set(WallClock::kUnixEpochTicks + 1'780'315'200LL * WallClock::kTicksPerSecond);
        // The section is a static of the popup class and would carry over from a test that chose
        // Credits.
        CoinsShopPopup::shopType = ShopType::Coins;
    }
    CoinsShopPopup* Open() { return OpenPopup<CoinsShopPopup>("CoinsShopPopup"); }
    static bool CoinsOpen(CoinsShopPopup& shop) { return shop.rewardButtonCoins->interactable(); }
    static bool CreditsOpen(CoinsShopPopup& shop) { return shop.rewardButtonCredits->interactable(); }
    /// Ends the run as a quit would: the countdown objects go and the record is read back from disk.
    void Restart() {
        // The same names serve for the countdown objects and for the entries in the stored record.
        for (const char* name : {TimeManager::kFreeCoins, TimeManager::kFreeCredits})
            if (GameObject* timer = GameObject::Find(name)) Destroy(timer);
        // Destroy leaves an object pending, so a frame passes before the record is read back.
        Frames(1);
        ASSERT_TRUE(status->LoadGameStatus());
    }
};

TEST_F(CoinsShopTest, FreeCoinsPayOnceAndBlockTheItemForFiveMinutesAcrossARestart) {
    // The starting figures are kept because the test checks what is added, not the balance of a
    // fresh record.
    const int coins = status->TotalCoins(), allTime = status->AllTimeCoins();
    CoinsShopPopup* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(CoinsOpen(*shop));
    EXPECT_EQ(shop->freeCoinsElement->price->text(), "WATCH");
    EXPECT_EQ(shop->freeCoinsElement->buyText->text(), "FREE COINS");

    Click("WatchVideoCoinsButton");
    WatchVideo();
    EXPECT_EQ(status->TotalCoins(), coins + 30000);
    EXPECT_EQ(status->AllTimeCoins(), allTime + 30000);
    // The popup closes itself after paying, so the pointer must not be used again until Open
    // returns a new one.
    EXPECT_TRUE(RunUntil([&] { return Popup<CoinsShopPopup>("CoinsShopPopup") == nullptr; })) << "back to the opener";

    shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(CoinsOpen(*shop));
    EXPECT_TRUE(CreditsOpen(*shop)) << "the other reward is untouched";
    EXPECT_EQ(shop->freeCoinsElement->price->text(), "00:05:00") << "the whole length is left: the clock stood still";
    EXPECT_FLOAT_EQ(shop->freeCoinsElement->symbolImage->color.a, 0.5f);
    Click("WatchVideoCoinsButton");
    EXPECT_FALSE(ads->IsPlaying()) << "a blocked item plays nothing";
    shop->ClosePopup(true);
    // Waits for the closed popup to go; otherwise the next lookup by name could return it instead
    // of the new one.
    RunUntil([&] { return Popup<CoinsShopPopup>("CoinsShopPopup") == nullptr; });

    // Four minutes and 59.6 seconds later, after a restart: still blocked.
    Restart();
    // 300 - 299.6 leaves 0.4 seconds of the block.
    WallClock::Advance(299.6);
    shop = Open();
    ASSERT_NE(shop, nullptr);
    // Forty frames are about two thirds of a second at 60 a second, enough for the popup to check
    // the time again. They do not move the pinned wall clock.
    Frames(40);
    EXPECT_FALSE(CoinsOpen(*shop));
    // At five minutes the next check opens it again.
    WallClock::Advance(0.4);
    // The item opens on a periodic check and not at the exact moment, hence the wait of up to 0.6
    // seconds.
    EXPECT_TRUE(RunUntil([&] { return CoinsOpen(*shop); }, 0.6f));
    EXPECT_EQ(shop->freeCoinsElement->price->text(), "WATCH");
    EXPECT_FLOAT_EQ(shop->freeCoinsElement->symbolImage->color.a, 1.0f);
    // Opening the item again also removes its entry from the record, so a later restart finds no
    // old countdown.
    EXPECT_FALSE(status->CheckIfExistInTimeHolder(TimeManager::kFreeCoins));
}

TEST_F(CoinsShopTest, FreeCreditsPayFiveAndOnlyAWatchedVideoPays) {
    const int credits = status->TotalCredits();
    ASSERT_NE(Open(), nullptr);
    // Click presses at the centre of the object's rectangle, so the item has to be scrolled to
    // before its button can be hit.
    Click("CreditsButton"); // the item comes into view
    Click("WatchVideoCreditsButton");
    ASSERT_TRUE(ads->IsPlaying());
    ads->SkipVideo();
    Frames(2);
    EXPECT_EQ(status->TotalCredits(), credits);
    EXPECT_FALSE(status->CheckIfExistInTimeHolder(TimeManager::kFreeCredits)) << "a skipped video blocks nothing";

    Click("WatchVideoCreditsButton");
    EXPECT_TRUE(ads->IsPlaying());
    WatchVideo();
    EXPECT_EQ(status->TotalCredits(), credits + 5);
    // The all-time figure starts at zero, unlike the balance, so it can be compared with the plain
    // reward.
    EXPECT_EQ(status->AllTimeCredits(), 5);
    EXPECT_TRUE(status->CheckIfExistInTimeHolder(TimeManager::kFreeCredits));
    EXPECT_FALSE(status->CheckIfExistInTimeHolder(TimeManager::kFreeCoins));
}

TEST_F(CoinsShopTest, WithoutAVideoReadyNeitherItemCanBeTaken) {
    // Switched off before opening, with no countdown stored, so the missing video alone must block
    // both items.
    ads->videosAvailable = false;
    CoinsShopPopup* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(CoinsOpen(*shop));
    EXPECT_FALSE(CreditsOpen(*shop));
    EXPECT_FLOAT_EQ(shop->freeCreditsElement->valueReceived->color.a, 0.5f);
}

TEST_F(CoinsShopTest, TheTabsFollowTheSectionInView) {
    // Replaces the Coins set in SetUp; it must come before Open, as the popup picks its starting
    // position from it.
    CoinsShopPopup::shopType = ShopType::Credits;
    CoinsShopPopup* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FLOAT_EQ(shop->scroolbar->horizontalNormalizedPosition(), shop->scroolBarValueCredits)
        << "opened on the section the caller asked for";
    // The selected tab is recognised by its background texture, the other one by its
    // half-transparent symbol.
    EXPECT_EQ(shop->creditsButtonImage->sprite.texture, shop->selectedTabSprite.texture);
    EXPECT_FLOAT_EQ(shop->coinsSymbolImage->color.a, 0.5f);

    Click("CoinsButton");
    EXPECT_FLOAT_EQ(shop->scroolbar->horizontalNormalizedPosition(), shop->scroolBarValueCoins);
    EXPECT_EQ(shop->coinsButtonImage->sprite.texture, shop->selectedTabSprite.texture);
    EXPECT_EQ(shop->creditsButtonImage->sprite.texture, shop->unselectedTabSprite.texture);
    EXPECT_FLOAT_EQ(shop->coinsSymbolImage->color.a, 1.0f);

    // The values close in on the switch from both sides: 0.994 still counts as coins and 0.996
    // already as credits, so the coins section covers nearly the whole scroll range.
    const std::pair<float, ShopType> cases[] = {
        {0.0f, ShopType::Coins},     {0.5f, ShopType::Coins},   {0.994f, ShopType::Coins},
        {0.996f, ShopType::Credits}, {1.0f, ShopType::Credits},
    };
    for (auto [value, section] : cases)
        EXPECT_EQ(shop->SectionAt(value), section) << value;
    // Dragging the row half-way keeps the coins tab.
    shop->scroolbar->SetHorizontalNormalizedPosition(0.5f);
    // The tab is updated from the new scroll position within the next frame.
    Frames(1);
    EXPECT_EQ(shop->coinsButtonImage->sprite.texture, shop->selectedTabSprite.texture);
}
