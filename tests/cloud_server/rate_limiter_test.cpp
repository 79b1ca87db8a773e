/*
 * Checks the sliding-window limiter with made-up time points passed in by hand, so the tests need
 * no sleeping and the expected waits are exact.
 */
#include <gtest/gtest.h>

#include "rate_limiter.h"

namespace portolan::cloud {
namespace {

using std::chrono::seconds;

TEST(RateLimiter, HoldsAKeyBackUntilItsOldestEventLeavesTheWindow) {
    RateLimiter limiter(3, seconds(60));
    RateLimiter::Clock::time_point t0{};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.TryAcquire("a", t0 + seconds(i)), RateLimiter::Clock::duration::zero());
    // Events at 0, 1 and 2 s fill the limit of 3; the one at 0 s leaves at 60 s, so a try at 10 s
    // must wait 50 s.
    EXPECT_EQ(limiter.TryAcquire("a", t0 + seconds(10)), seconds(50));
    EXPECT_EQ(limiter.TryAcquire("b", t0 + seconds(10)), RateLimiter::Clock::duration::zero()) << "keys apart";
    // A refused try is not counted: the first slot frees at 60 s, the next at 61 s.
    EXPECT_EQ(limiter.TryAcquire("a", t0 + seconds(60)), RateLimiter::Clock::duration::zero());
    EXPECT_EQ(limiter.WaitFor("a", t0 + seconds(60)), seconds(1));
    limiter.Clear("a");
    EXPECT_EQ(limiter.WaitFor("a", t0 + seconds(60)), RateLimiter::Clock::duration::zero());
}

TEST(RateLimiter, RecordCountsWithoutAsking) {
    RateLimiter failures(2, seconds(900));
    RateLimiter::Clock::time_point t0{};
    failures.Record("x", t0);
    EXPECT_EQ(failures.WaitFor("x", t0), RateLimiter::Clock::duration::zero());
    failures.Record("x", t0 + seconds(1));
    EXPECT_EQ(failures.WaitFor("x", t0 + seconds(1)), seconds(899));
    EXPECT_EQ(failures.WaitFor("x", t0 + seconds(899)), seconds(1));
    // An event exactly 900 s old no longer counts, which leaves one of two.
    EXPECT_EQ(failures.WaitFor("x", t0 + seconds(900)), RateLimiter::Clock::duration::zero());
}

} // namespace
} // namespace portolan::cloud
