#include <gtest/gtest.h>

#include "common/periodic_timer.h"

namespace portolan {
namespace {

TEST(PeriodicTimer, FiresWhenTheIntervalIsReachedAndStartsAgainFromZero) {
    PeriodicTimer timer(0.3f);
    int fired = 0;
    for (int frame = 0; frame < 60; ++frame) // one second at 60 frames a second
        fired += timer.Tick(1.0f / 60.0f);
    // The overshoot is dropped, so each period is the first frame at or past 0.3 s: 18 or 19 frames.
    EXPECT_EQ(fired, 3);
    EXPECT_LT(timer.Elapsed(), 0.3f);
}

TEST(PeriodicTimer, OneLongFrameFiresOnceAndAChangedIntervalTakesEffectAtOnce) {
    PeriodicTimer timer(2);
    EXPECT_TRUE(timer.Tick(7)) << "a 7 s frame is one due job, not three";
    EXPECT_FLOAT_EQ(timer.Elapsed(), 0);
    EXPECT_FALSE(timer.Tick(1));
    EXPECT_FALSE(timer.Tick(1, 300)) << "an interval of 300 s is not reached after 2 s";
    EXPECT_TRUE(timer.Tick(0.1f, 0.5f)) << "the shorter interval counts the 2.1 s already elapsed";
}

} // namespace
} // namespace portolan
