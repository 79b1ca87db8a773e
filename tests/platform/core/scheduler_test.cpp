/*
 * Checks how routines, delayed calls and fixed steps advance with the frame clock. The routines at
 * the top write through a pointer to a log, flag or counter owned by the test; a test starts one
 * on the fixture's host component, runs some frames and compares what was written. Frames last
 * 1/60 s, so many of the frame counts lie just short of or just past the moment a wait ends.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

namespace {

class Host : public Component {};

Routine Steps(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await NextFrame();
    log->push_back("frame");
    co_await WaitForSeconds(0.5);
    log->push_back("half-second");
}

Routine RealWait(bool* done) {
    co_await WaitForSecondsRealtime(0.25);
    *done = true;
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child");
    co_await NextFrame();
    log->push_back("child-end");
}

Routine Parent(std::vector<std::string>* log) {
    co_await Child(log);
    log->push_back("parent-end");
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

class SchedulerTest : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(SchedulerTest, RoutineRunsAtOnceThenResumesOncePerFrame) {
    std::vector<std::string> log;
    host->StartCoroutine(Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(log.back(), "frame");
    Frames(29); // 0.48 s after the wait began
    EXPECT_EQ(log.size(), 2u);
    Frames(2);
    EXPECT_EQ(log.back(), "half-second");
}

TEST_F(SchedulerTest, ScaledWaitsFreezeAtTimeScaleZeroButRealWaitsDoNot) {
    std::vector<std::string> log;
    bool realDone = false;
    host->StartCoroutine(Steps(&log));
    host->StartCoroutine(RealWait(&realDone));
    // Both routines are already suspended when time stops. The 120 frames are two real seconds,
    // well past the 0.25 s wait, while the scaled 0.5 s wait, begun in the first of them, gains
    // nothing.
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(log.size(), 2u) << "NextFrame still resumes, the scaled wait does not";
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    Frames(31);
    EXPECT_EQ(log.back(), "half-second");
}

TEST_F(SchedulerTest, NestedRoutineRunsToTheEndBeforeItsParentGoesOn) {
    std::vector<std::string> log;
    host->StartCoroutine(Parent(&log));
    // Awaiting Child runs it at once up to its own first wait, so its first entry is there before
    // a frame has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child-end", "parent-end"}));
}

TEST_F(SchedulerTest, RoutinesDieWithTheirComponentOrWhenDeactivated) {
    int ticks = 0;
    host->StartCoroutine(Forever(&ticks));
    Frames(3);
    // One tick from the immediate start and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    host->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 4);
    host->gameObject().SetActive(true);
    host->StartCoroutine(Forever(&ticks));
    Destroy(&host->gameObject());
    Frames(3);
    // The fifth tick is the immediate run of the second routine; destroying the object leaves it
    // no further one.
    EXPECT_EQ(ticks, 5);
}

TEST_F(SchedulerTest, InvokeAndRepeatingFollowScaledTime) {
    int once = 0, repeats = 0;
    host->Invoke([&] { ++once; }, 1.0f, "Once");
    host->InvokeRepeating([&] { ++repeats; }, 0.0f, 0.3f, "Tick");
    EXPECT_TRUE(host->IsInvoking("Once"));
    Frames(59);
    EXPECT_EQ(once, 0);
    Frames(2);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("Once"));
    EXPECT_EQ(repeats, 4); // at 0, 0.3, 0.6, 0.9
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(repeats, 4);
    Time::SetTimeScale(1);
    host->CancelInvoke("Tick");
    // These 60 frames pass 1.2 s, when the next tick was due.
    Frames(60);
    EXPECT_EQ(repeats, 4);
}

TEST_F(SchedulerTest, NamedInvokeCallsTheRegisteredMethodAndSkipsDeadOwners) {
    int loads = 0;
    host->RegisterMethod("LoadGraphics", [&](const std::any&) { ++loads; });
    host->Invoke("LoadGraphics", 1.0f);
    Frames(61);
    EXPECT_EQ(loads, 1);
    host->Invoke("LoadGraphics", 0.5f);
    DestroyImmediate(&host->gameObject());
    // The call was due after 30 frames, but its owner is gone by then.
    Frames(60);
    EXPECT_EQ(loads, 1);
}

TEST_F(SchedulerTest, WaitUntilResumesInTheFrameItBecomesTrue) {
    bool open = false, passed = false;
    // The lambda captures nothing and takes pointers as parameters: parameters are copied into the
    // coroutine's frame, while captures would stay in the lambda object, which a routine may
    // outlive.
    auto gate = [](bool* flag, bool* out) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        *out = true;
    };
    host->StartCoroutine(gate(&open, &passed));
    Frames(5);
    EXPECT_FALSE(passed);
    open = true;
    Frames(1);
    EXPECT_TRUE(passed);
}

TEST_F(SchedulerTest, FixedStepsComeFromAnAccumulator) {
    class Counter : public Component {
    public:
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto* counter = host->gameObject().AddComponent<Counter>();
    // A frame of 1/60 s is shorter than a step of 1/50 s, so some frames run no step.
    Frames(60); // one second at 60 fps
    EXPECT_EQ(counter->steps, 50);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(counter->steps, 50) << "time scale 0 pauses physics";
    Time::SetTimeScale(2);
    Frames(30);
    EXPECT_EQ(counter->steps, 100);
}

} // namespace
