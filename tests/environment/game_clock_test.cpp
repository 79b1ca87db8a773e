/*
 * Checks the clock that turns real frame time into game time. A day lasts 45 real minutes, and an
 * empty clock reads six in the morning. Tests start it from a saved time or from nothing, feed it
 * frames, then compare the hour of day and the total in ticks.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "environment/game_time_manager.h"

namespace portolan {
namespace {

using Ticks = GameTimeManager::Ticks;

Ticks Hours(double h) {
    // A tick is a ten-millionth of a second, so one hour is 36,000,000,000 ticks, too many for 32
    // bits.
    return Ticks(std::int64_t(h * 3600.0 * 1e7));
}

// Runs the clock for `seconds` of real time in frames of `frame` seconds.
void RunFor(GameTimeManager& clock, double seconds, double frame, float speedLevel = 1) {
    // Stopping half a frame early keeps rounding in the summed t from adding or losing a frame.
    for (double t = 0; t < seconds - frame / 2; t += frame)
        clock.UpdateTimeManager(speedLevel, frame);
}

TEST(GameClock, SavedTimesReadAsTheHourOfDay) {
    struct Case {
        double savedHours;
        float hour;
    };
    // The hour is the saved time plus 6, wrapped at 24: 20 gives 26, so 2.
    for (Case c : {Case{0, 6}, Case{20, 2}, Case{18, 0}, Case{6, 12}, Case{17.5, 23.5f}, Case{24 * 400 + 1, 7}}) {
        GameTimeManager clock(Hours(c.savedHours));
        EXPECT_NEAR(clock.GetHourOfDay(), c.hour, 1e-4f) << c.savedHours;
        EXPECT_EQ(clock.GetGameTime(), Hours(c.savedHours)) << "nothing run, nothing added";
    }
}

TEST(GameClock, FortyFiveRealMinutesAreOneGameDay) {
    GameTimeManager clock;
    // 2700 real seconds at 32 game seconds each make 86,400, one day.
    RunFor(clock, 45 * 60, 1.0 / 60);
    EXPECT_NEAR(clock.GetHourOfDay(), 6.0f, 1e-3f);
    EXPECT_NEAR(std::chrono::duration<double>(clock.GetGameTime()).count(), 24 * 3600.0, 0.05);

    GameTimeManager half;
    RunFor(half, 22.5 * 60, 1.0 / 60);
    EXPECT_NEAR(half.GetHourOfDay(), 18.0f, 1e-3f);
}

TEST(GameClock, OneRealSecondIsThirtyTwoGameSecondsWhateverTheBoost) {
    for (float speedLevel : {1.0f, 2.0f, 4.0f}) {
        GameTimeManager clock;
        clock.UpdateTimeManager(speedLevel, 1.0);
        EXPECT_DOUBLE_EQ(clock.DeltaTime(), 32.0) << speedLevel;
        EXPECT_EQ(clock.GetGameTime(), Ticks(32 * 10'000'000LL)) << speedLevel;
    }
}

TEST(GameClock, NoTimeOrNegativeTimeDoesNotMoveIt) {
    GameTimeManager clock(Hours(3));
    clock.UpdateTimeManager(1, 0);
    clock.UpdateTimeManager(1, -5);
    EXPECT_EQ(clock.GetGameTime(), Hours(3));
    EXPECT_EQ(clock.DeltaTime(), 0);
}

TEST(GameClock, LongVoyagesStayExact) {
    // Days of play in small frames: the clock must not drift as a float sum would.
    GameTimeManager clock(Hours(24 * 1000));
    // Ten game days in 1.62 million frames.
    RunFor(clock, 10 * 45 * 60, 1.0 / 60);
    EXPECT_NEAR(clock.GetHourOfDay(), 6.0f, 1e-3f);
}

} // namespace
} // namespace portolan
