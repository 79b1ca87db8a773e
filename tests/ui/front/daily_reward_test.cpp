// The daily reward: a watched video pays 500,000 coins; watched or not, the offer then waits six
// hours of wall clock, showing the time left, and comes back when they have passed.
#include "front_fixture.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/text.h"
#include "state/time_manager.h"
#include "ui/front/daily_reward_popup.h"
#include "ui/my_button.h"

using namespace portolan;
using namespace portolan::front_testing;

// Time for the offer moves only by WallClock::Advance from a fixed start, which makes the texts
// for the time left exact to the second.
class DailyRewardTest : public FrontTest {
public:
    void SetUp() override {
        FrontTest::SetUp();
        // Seconds since the Unix epoch turned into ticks: midday UTC on 1 June 2026, the same
        // start as in the shop's tests.
        WallClock::Set(WallClock::kUnixEpochTicks + 1'780'315'200LL * WallClock::kTicksPerSecond);
    }
    DailyRewardPopup* Open() { return OpenPopup<DailyRewardPopup>("DailyRewardPopup"); }
};

TEST_F(DailyRewardTest, AWatchedVideoPaysAndTheOfferWaitsSixHours) {
    const int coins = status->TotalCoins();
    DailyRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Available());
    EXPECT_EQ(popup->watchText->text(), "WATCH VIDEO");
    EXPECT_EQ(popup->prizeText->text(), "500,000");
    EXPECT_EQ(popup->dailyRewardText->text(), "DAILY REWARD");

    Click("WatchVideoButton");
    // The offer closes at the press itself, before the video ends or anything is paid.
    EXPECT_FALSE(popup->Available()) << "no second press while the video plays";
    WatchVideo();
    Frames(2);
    EXPECT_EQ(status->TotalCoins(), coins + 500000);
    EXPECT_EQ(status->AllTimeCoins(), 500000);
    EXPECT_TRUE(status->CheckIfExistInTimeHolder(TimeManager::kDailyReward));
    EXPECT_FALSE(popup->Available());
    EXPECT_FALSE(popup->watchVideoButton->interactable());
    EXPECT_FLOAT_EQ(popup->prizeText->color.a, 0.5f);
    // Wall-clock minutes pass while the popup is open: the time left follows within 0.3 s.
    WallClock::Advance(3600 + 125);
    // Twenty frames are a third of a second at 60 a second, just over the 0.3 seconds in which the
    // text must follow.
    Frames(20);
    EXPECT_EQ(popup->watchText->text(), "04:57:55");

    // Takes off the time already advanced and one second more, bringing the total to 21,599 of
    // 21,600 seconds.
    WallClock::Advance(6 * 3600 - 3600 - 125 - 1);
    Frames(40);
    EXPECT_FALSE(popup->Available()) << "one second short of six hours";
    WallClock::Advance(1);
    // Allows up to a second of frames for the popup's next check to see that the wait is over.
    EXPECT_TRUE(RunUntil([&] { return popup->Available(); }, 1.0f));
    EXPECT_EQ(popup->watchText->text(), "WATCH VIDEO");
    EXPECT_FALSE(status->CheckIfExistInTimeHolder(TimeManager::kDailyReward));
}

TEST_F(DailyRewardTest, ASkippedVideoPaysNothingButTheWaitStartsAllTheSame) {
    const int coins = status->TotalCoins();
    DailyRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Click("WatchVideoButton");
    ASSERT_TRUE(ads->IsPlaying());
    ads->SkipVideo();
    Frames(2);
    EXPECT_EQ(status->TotalCoins(), coins);
    // Unlike the shop's items, which a skipped video leaves open, this offer stores its start time
    // either way.
    EXPECT_TRUE(status->CheckIfExistInTimeHolder(TimeManager::kDailyReward));
    EXPECT_FALSE(popup->Available());
    EXPECT_EQ(popup->watchText->text(), "06:00:00");

    // Closed and opened again later: still waiting, from the stored start.
    popup->ClosePopup(true);
    RunUntil([&] { return Popup<DailyRewardPopup>("DailyRewardPopup") == nullptr; });
    // No popup is open during these two hours, so the 04:00:00 below can only come from the stored
    // start: six hours less two.
    WallClock::Advance(2 * 3600);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->Available());
    EXPECT_EQ(popup->watchText->text(), "04:00:00");
}

TEST_F(DailyRewardTest, WithoutAVideoReadyTheOfferStaysClosed) {
    ads->videosAvailable = false;
    DailyRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->Available());
    // No wait is running, so the button keeps its usual text although it cannot be used.
    EXPECT_EQ(popup->watchText->text(), "WATCH VIDEO");
    Click("WatchVideoButton");
    EXPECT_FALSE(ads->IsPlaying());
}

// Opened from a screen that keeps the countdown, the popup leaves the restart to that screen.
class CountdownHost : public GenericInterfaceController, public IDailyRewardHost {
public:
    // Only notes the argument, so the test sees both how often the popup asked and what it passed.
    void RenewTimeManager(bool writeInSave) override { renewed.push_back(writeInSave); }
    std::vector<bool> renewed;
};

TEST_F(DailyRewardTest, FromTheHarborScreenTheScreenRestartsItsCountdown) {
    Resources::RegisterTemplate("Interfaces/CountdownHost", [](GameObject& r) {
        ScreenTemplates::SetupInterfaceRoot(r, false);
        r.AddComponent<CountdownHost>();
    });
    CountdownHost* host = ShowInterface<CountdownHost>("CountdownHost");
    ASSERT_NE(host, nullptr);
    // The host is passed as the popup's parent; the other tests open the popup without one.
    ASSERT_NE(OpenPopup<DailyRewardPopup>("DailyRewardPopup", host), nullptr);
    Click("WatchVideoButton");
    WatchVideo();
    // Comparing the whole vector demands exactly one call, with true; a second call would fail as
    // well.
    EXPECT_EQ(host->renewed, std::vector<bool>{true});
}
