#include <gtest/gtest.h>

#include "platform/core/frame_pacer.h"

namespace portolan {
namespace {

constexpr double kSlot = 1.0 / 60.0;

TEST(FramePacerTest, FramesKeepTheirSlotsWhateverTheWakeUpsOverslept) {
    FramePacer pacer(0.0);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(0.0), 0.0f);
    FramePacer::Wait wait = pacer.EndFrame(0.004, false);
    EXPECT_DOUBLE_EQ(wait.until, kSlot) << "a cheap frame sleeps out the rest of its slot";
    EXPECT_DOUBLE_EQ(wait.inputUntil, wait.until);
    // Woken half a millisecond late: the frame time says so, and the next slot does not move.
    EXPECT_NEAR(pacer.BeginFrame(kSlot + 0.0005), kSlot + 0.0005, 1e-6);
    EXPECT_DOUBLE_EQ(pacer.EndFrame(kSlot + 0.006, false).until, 2 * kSlot);
}

TEST(FramePacerTest, AnOverrunFrameRestartsTheScheduleInsteadOfCatchingUp) {
    FramePacer pacer(0.0);
    pacer.BeginFrame(0.0);
    EXPECT_DOUBLE_EQ(pacer.EndFrame(0.050, false).until, 0.050) << "three slots late: no wait at all";
    EXPECT_NEAR(pacer.BeginFrame(0.050), 0.050, 1e-6);
    EXPECT_DOUBLE_EQ(pacer.EndFrame(0.052, false).until, 0.050 + kSlot) << "not a burst of short frames";
}

TEST(FramePacerTest, AStillPictureWaitsForInputAtTheSlowRateAndInputBringsBackTheFullRate) {
    FramePacer pacer(0.0);
    pacer.BeginFrame(0.0);
    FramePacer::Wait wait = pacer.EndFrame(0.002, true);
    EXPECT_DOUBLE_EQ(wait.until, kSlot) << "never sooner than the cap";
    EXPECT_DOUBLE_EQ(wait.inputUntil, 1.0 / FramePacer::kStillFrameRate);
    // Nothing came: the next frame starts at the slow deadline.
    EXPECT_NEAR(pacer.BeginFrame(wait.inputUntil), 0.1, 1e-6);
    // A key press at 0.13 s wakes it early; from there it runs at full rate again.
    wait = pacer.EndFrame(0.101, true);
    EXPECT_NEAR(pacer.BeginFrame(0.13), 0.03, 1e-6);
    wait = pacer.EndFrame(0.135, false);
    EXPECT_DOUBLE_EQ(wait.until, 0.13 + kSlot);
    EXPECT_DOUBLE_EQ(wait.inputUntil, wait.until);
}

TEST(FramePacerTest, AfterAnIdleStretchTheFirstFrameCountsOneSlot) {
    FramePacer pacer(0.0);
    pacer.BeginFrame(0.0);
    pacer.EndFrame(0.005, false);
    pacer.Resume(42.0); // the window was minimised for 42 s
    EXPECT_NEAR(pacer.BeginFrame(42.0), kSlot, 1e-6);
    EXPECT_DOUBLE_EQ(pacer.EndFrame(42.003, false).until, 42.0 + kSlot);
}

TEST(FramePacerTest, RateFollowsTheTargetWithSixtyForNone) {
    FramePacer pacer(0.0, 30);
    pacer.BeginFrame(0.0);
    EXPECT_DOUBLE_EQ(pacer.EndFrame(0.001, false).until, 1.0 / 30);
    pacer.SetRate(0);
    EXPECT_EQ(pacer.rate(), 60);
    pacer.SetRate(-5);
    EXPECT_EQ(pacer.rate(), 60);
}

} // namespace
} // namespace portolan
