/*
 * Tests countdowns that are measured on the wall clock and keep their start moment in the saved
 * game, along with the text formats for ticks, remaining time and play time. A test creates a
 * countdown through the wrapper, moves the shared fake clock, then runs frames so that the check
 * loop can compare the clock with the stored start. Results are read from three places: the names
 * collected by the expiry callback, the tracker's time holder, and the child objects under the
 * root. Moving the clock alone expires nothing, because a running countdown notices the change at
 * its next check.
 */
#include "state/time_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/wall_clock.h"
#include "state/tracker_fixture.h"

namespace portolan {
namespace {

constexpr int64_t kSecond = WallClock::kTicksPerSecond;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
// 2026-03-01 12:00:00 UTC.
constexpr int64_t kMorning = WallClock::kUnixEpochTicks + 1772366400LL * kSecond;

// Pins the clock to a known moment, so stored starts can be compared exactly with kMorning.
class TimeManagerTest : public testing_support::TrackerTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the wrapper is attached to the root object it
        // provides.
        TrackerTest::SetUp();
        WallClock::Set(kMorning);
        wrapper = root->AddComponent<TimeManagerWrapper>();
    }
    // With writeInSave true the countdown starts, or resumes a stored start, and makes its first
    // check within this call. With false it stays idle until InitWriteInSave. Without an owner the
    // callback does not depend on any screen still existing.
    TimeManager* Create(const std::string& name, int64_t length, bool writeInSave, Ref<Object> owner = nullptr) {
        return wrapper->CreateNewTimeManager(
            name, length, [this](const std::string& n) { expired.push_back(n); }, writeInSave, owner);
    }
    /// Moves the wall clock and lets the check loop run.
    void Wait(double seconds) {
        WallClock::Advance(seconds);
        Frames(32); // more than one check period of frames
    }
    // A live countdown is a child of the root carrying the countdown's name, and it is gone after
    // expiry.
    bool Alive(const std::string& name) { return root->transform().Find(name) != nullptr; }

    TimeManagerWrapper* wrapper = nullptr;
    std::vector<std::string> expired;
};

TEST_F(TimeManagerTest, ExpiresAtTheFirstCheckAtOrAfterItsLength) {
    Create(TimeManager::kFreeCoins, 5 * kMinute, true);
    ASSERT_TRUE(tracker->CheckIfExistInTimeHolder(TimeManager::kFreeCoins));
    // 299.6 seconds count as 299, because elapsed time is cut to whole seconds before it is
    // compared with the length of 300.
    Wait(4 * 60 + 59.6);
    EXPECT_TRUE(expired.empty()) << "299 whole seconds of 300 must not expire";
    EXPECT_TRUE(Alive(TimeManager::kFreeCoins));
    Wait(0.4);
    EXPECT_EQ(expired, std::vector<std::string>{TimeManager::kFreeCoins});
    EXPECT_FALSE(tracker->CheckIfExistInTimeHolder(TimeManager::kFreeCoins));
    EXPECT_FALSE(Alive(TimeManager::kFreeCoins));
}

TEST_F(TimeManagerTest, AnAbsenceLongerThanTheLengthExpiresOnTheFirstCheckOfTheNextRun) {
    Create(TimeManager::kFreeCoins, 5 * kMinute, true);
    Frames(2);
    tracker->SaveGameStatus(true);
    ASSERT_TRUE(Restart().CheckIfExistInTimeHolder(TimeManager::kFreeCoins)) << "the start is on disk";

    // Rebuilds the game objects from the saved data. The tracker must load before a countdown is
    // created, and the wrapper pointer has to be fetched again because the old component went away
    // with its root.
    DestroyImmediate(root);
    root = GameObject::Create("GameManager");
    tracker = root->AddComponent<GameStatusTracker>();
    tracker->SetDataFolder(folder.Path());
    ASSERT_TRUE(tracker->LoadGameStatus());
    wrapper = root->AddComponent<TimeManagerWrapper>();
    WallClock::Advance(10 * 60);

    // How a screen opens a countdown: idle first, then resumed from the stored start.
    TimeManager* timer = Create(TimeManager::kFreeCoins, 5 * kMinute, false);
    ASSERT_TRUE(timer->CheckIfExistInSave());
    // Ten minutes have passed against a length of five, so the resume itself expires the
    // countdown; no frames are run in between.
    timer->InitWriteInSave();
    EXPECT_EQ(expired, std::vector<std::string>{TimeManager::kFreeCoins}) << "expires at its very first check";
    EXPECT_FALSE(tracker->CheckIfExistInTimeHolder(TimeManager::kFreeCoins));
}

TEST_F(TimeManagerTest, StartMomentIsStoredAsANegativeTickTextAndReadBack) {
    Create(TimeManager::kDailyReward, 6 * kHour, true);
    const std::string text = tracker->GetValueFromKeyTimeHodler(TimeManager::kDailyReward);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '-');
    EXPECT_EQ(WallClock::FromTickText(text), kMorning);
    // The expireTime field holds the length of the countdown, not the moment it ends.
    EXPECT_EQ(tracker->GetUserSavedProperties().timeHolder.front().expireTime, "06:00:00");
}

// The negative form is the tick count minus 2^63: 638808744000000000 - 9223372036854775808 =
// -8584563292854775808. Reading accepts both forms, but writing produces the negative one. Empty
// text, trailing letters, a lone sign and values beyond 64 bits or the calendar's end give no
// value instead of a partial number.
TEST_F(TimeManagerTest, TickTexts) {
    struct Case {
        std::string text;
        std::optional<int64_t> ticks;
    } cases[] = {
        {"-8584563292854775808", 638'808'744'000'000'000}, // a local moment of 2025 as the save files hold it
        {"638808744000000000", 638'808'744'000'000'000},   // plain ticks read as they are
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"3155378976000000000", std::nullopt}, // past the last moment of year 9999
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallClock::FromTickText(c.text), c.ticks) << "'" << c.text << "'";
    EXPECT_EQ(WallClock::ToTickText(638'808'744'000'000'000), "-8584563292854775808");
    EXPECT_EQ(WallClock::FromTickText(WallClock::ToTickText(kMorning)), kMorning);
}

TEST_F(TimeManagerTest, RemainingTimeAndLengthTexts) {
    // A negative span is time still to run. The sign is dropped in the text, so a positive span of
    // 3 seconds also reads 00:00:03, and fractions of a second are cut off, not rounded.
    struct Case {
        int64_t span;
        const char* remaining;
    } cases[] = {
        {-(2 * kHour + 5 * kSecond), "02:00:05"},
        {-26 * kHour, "02:00:00"}, // whole days are not shown
        {-(4 * kMinute + 59 * kSecond + kSecond / 2), "00:04:59"},
        {3 * kSecond, "00:00:03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRemainingTime(c.span), c.remaining) << c.span;
    EXPECT_EQ(FormatCountdownLength(5 * kMinute), "00:05:00");
    // Unlike the remaining time, a length does show whole days, as a prefix with a dot: 30 hours
    // is 1 day and 6 hours.
    EXPECT_EQ(FormatCountdownLength(30 * kHour), "1.06:00:00");

    TimeManager* timer = Create(TimeManager::kDailyReward, 6 * kHour, true);
    // No frames are run here: the getters work from the clock at the moment of the call. 6 h less
    // 3 h 59 min 55 s leaves 7205 seconds.
    WallClock::Advance(4 * 3600 - 5);
    EXPECT_EQ(timer->GetRemainingTime(), "02:00:05");
    EXPECT_DOUBLE_EQ(timer->GetRemainingSeconds(), 2 * 3600 + 5);
    EXPECT_DOUBLE_EQ(timer->GetRemainingMinutes(), (2 * 3600 + 5) / 60.0);
}

TEST_F(TimeManagerTest, PlayTimeTexts) {
    struct Case {
        // Split into days, hours, minutes and seconds; the first case is 90,061,000 ms, one of
        // each.
        int64_t ms;
        const char* text;
    } cases[] = {
        {((1 * 24 + 1) * 60 + 1) * 60'000LL + 1'000, "01:01:01:01"},
        {((3 * 24 + 4) * 60) * 60'000LL + 5'000, "03:04:00:05"},
        {0, "00:00:00:00"},
        {30LL * 24 * 3600 * 1000, "30:00:00:00"}, // beyond the 24.9 days a 32-bit count of milliseconds holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPlayTime(c.ms), c.text) << c.ms;
}

TEST_F(TimeManagerTest, OneCountdownPerNameAndTheLatestCallerIsCalled) {
    GameObject* firstScreen = GameObject::Create("FirstScreen");
    GameObject* secondScreen = GameObject::Create("SecondScreen");
    std::vector<std::string> calls;
    TimeManager* a = wrapper->CreateNewTimeManager(
        TimeManager::kDailyReward, 6 * kHour, [&](const std::string&) { calls.push_back("first"); }, true, firstScreen);
    // The second call returns the existing countdown and replaces both callback and owner. That is
    // why destroying the first screen below does not silence the expiry.
    TimeManager* b = wrapper->CreateNewTimeManager(
        TimeManager::kDailyReward, 6 * kHour, [&](const std::string&) { calls.push_back("second"); }, true,
        secondScreen);
    EXPECT_EQ(a, b);
    EXPECT_EQ(tracker->GetUserSavedProperties().timeHolder.size(), 1u);
    DestroyImmediate(firstScreen);
    Wait(6 * 3600);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    DestroyImmediate(secondScreen);
}

TEST_F(TimeManagerTest, ExpiryNeverCallsAScreenThatIsGone) {
    GameObject* screen = GameObject::Create("Screen");
    Create(TimeManager::kFreeCredits, 5 * kMinute, true, screen);
    DestroyImmediate(screen);
    Wait(5 * 60);
    EXPECT_TRUE(expired.empty());
    EXPECT_FALSE(tracker->CheckIfExistInTimeHolder(TimeManager::kFreeCredits)) << "still expires and is dropped";
}

TEST_F(TimeManagerTest, AnUnreadableStartIsDroppedAndCountsAsExpired) {
    tracker->AddTimeToTimeHolder(TimeManager::kFreeCoins, "not a moment", "00:05:00");
    TimeManager* timer = Create(TimeManager::kFreeCoins, 5 * kMinute, false);
    // The query also has a side effect: an entry whose start cannot be parsed is removed from the
    // time holder.
    EXPECT_FALSE(timer->CheckIfExistInSave());
    EXPECT_FALSE(tracker->CheckIfExistInTimeHolder(TimeManager::kFreeCoins));

    // Resumed directly, the same entry expires at the first check.
    tracker->AddTimeToTimeHolder(TimeManager::kFreeCredits, "12x", "00:05:00");
    Create(TimeManager::kFreeCredits, 5 * kMinute, true);
    EXPECT_EQ(expired, std::vector<std::string>{TimeManager::kFreeCredits});
    EXPECT_FALSE(tracker->CheckIfExistInTimeHolder(TimeManager::kFreeCredits));
}

TEST_F(TimeManagerTest, AStartInTheFutureRestartsFromNow) {
    // A start two hours ahead would otherwise stretch a five-minute countdown to over two hours,
    // so it is replaced by the current moment in memory and in the save.
    tracker->AddTimeToTimeHolder(TimeManager::kFreeCoins, WallClock::ToTickText(kMorning + 2 * kHour), "00:05:00");
    TimeManager* timer = Create(TimeManager::kFreeCoins, 5 * kMinute, true);
    EXPECT_EQ(timer->StartTicks(), kMorning);
    EXPECT_EQ(WallClock::FromTickText(tracker->GetValueFromKeyTimeHodler(TimeManager::kFreeCoins)), kMorning);
    Wait(5 * 60);
    EXPECT_EQ(expired.size(), 1u);

    // The clock set back while a countdown runs.
    Create(TimeManager::kFreeCredits, 5 * kMinute, true);
    Frames(2);
    WallClock::Advance(-3600);
    // These frames let the loop see the clock behind the start and restart from there. Without
    // them the first check would come after the next four minutes, and the 61 seconds that follow
    // would not complete the length.
    Frames(32);
    Wait(4 * 60);
    EXPECT_EQ(expired.size(), 1u) << "the full length runs again from the moment the clock went back";
    // 240 + 61 = 301 seconds since the restart, just past the length of 300.
    Wait(61);
    EXPECT_EQ(expired.size(), 2u);
}

TEST_F(TimeManagerTest, ALengthOfZeroNeverExpiresAndAnIdleCountdownDoesNotRun) {
    // Zero means no expiry at all, not immediate expiry: after a full day the object is still
    // there.
    Create("Zero", 0, true);
    TimeManager* idle = Create(TimeManager::kDailyReward, 5 * kMinute, false);
    EXPECT_FALSE(idle->IsRunning());
    EXPECT_FALSE(idle->CheckIfExistInSave());
    Wait(24 * 3600);
    EXPECT_TRUE(expired.empty());
    EXPECT_TRUE(Alive("Zero"));
}

} // namespace
} // namespace portolan
