/*
 * Checks the cover that hides a change of interface, and the tween arguments used for movement and
 * fading. A transition has two halves: StartInterfaceTransition ends with the covered event and
 * ContinueInterfaceTransition with the uncovered one, both counted by the fixture. Some tests call
 * the two halves themselves, while others let loader->Load run the whole exchange. The last tests
 * look at TweenManager alone, at the keys it builds and at what it does with unknown kinds.
 */
#include <gtest/gtest.h>

#include "framework_fixture.h"
#include "platform/anim/tween_runner.h"
#include "platform/ui/canvas_group.h"
#include "ui/loading_animation_manager.h"
#include "ui/tween_manager.h"

using namespace portolan;
using namespace portolan::testing_support;

class TransitionTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        cover = loader->LoadingAnimation();
        LoadingAnimationManager::onPositiveTransitionDone.Subscribe([this] {
            ++covered;
            // Taken from the real-time clock, because game time stands still in the test that
            // pauses the game.
            coveredAt = Time::RealtimeSinceStartup();
        });
        LoadingAnimationManager::onNegativeTransitionDone.Subscribe([this] { ++uncovered; });
    }
    LoadingAnimationManager* cover = nullptr;
    int covered = 0, uncovered = 0;
    double coveredAt = -1;
};

// With no interface to animate, each half finishes inside its own call and no frame is needed.
// useAnimation stays set between the halves, so the second one knows how the first covered the
// screen.
TEST_F(TransitionTest, InterfaceAnimationCoverWithoutInterfaceReportsAtOnceBothWays) {
    cover->StartInterfaceTransition(nullptr, InterfaceLoadingType::UseInterfaceAnimation, "LoadingPrefab");
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(cover->useAnimation);
    cover->ContinueInterfaceTransition();
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(cover->useAnimation);
    EXPECT_EQ(GameObject::Find("LoadingPrefab"), nullptr);
}

TEST_F(TransitionTest, OverlayCoversAndUncoversInRealTimeWhileTheGameIsPaused) {
    // A time scale of 0 stops game time, so the fades can finish only if they run on real time.
    Time::SetTimeScale(0);
    double start = Time::RealtimeSinceStartup();
    double gameTime = Time::TimeSinceStart();
    cover->StartInterfaceTransition(nullptr, InterfaceLoadingType::UseLoadingScreen, "LoadingPrefab");
    GameObject* overlay = cover->loadingPrefab.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform().parent(), &GameObject::Find("PopupCanvas")->transform());
    // Later siblings are drawn over earlier ones, so the last index puts the overlay above the
    // popups.
    EXPECT_EQ(overlay->transform().GetSiblingIndex(), overlay->transform().parent()->childCount() - 1) << "on top";
    auto* group = overlay->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.0f);

    ASSERT_TRUE(RunUntil([&] { return covered > 0; }, 1.0f));
    EXPECT_EQ(group->alpha, 1.0f) << "the last step delivers exactly 1";
    // The tolerance is two and a half frames at 60 per second, about 0.04 s, since the end of the
    // fade can only be seen on a frame boundary.
    EXPECT_NEAR(coveredAt - start, 0.2, 2.5 / 60.0) << "about 0.2 s of real time";
    Frames(30);
    EXPECT_EQ(covered, 1) << "raised exactly once";

    cover->ContinueInterfaceTransition();
    // The overlay is destroyed after uncovering, so overlay and group must not be used past this
    // wait; the Ref can still be asked.
    Ref<GameObject> overlayRef(overlay);
    ASSERT_TRUE(RunUntil([&] { return uncovered > 0; }, 1.0f));
    // The event may come before the overlay's destruction has taken effect, so one more frame runs
    // first.
    Frames(1);
    EXPECT_FALSE(overlayRef) << "the overlay goes once uncovered";
    EXPECT_EQ(Time::TimeSinceStart(), gameTime) << "no game time passed";
}

TEST_F(TransitionTest, OverlayGoneBeforeUncoveringStillCompletes) {
    cover->StartInterfaceTransition(nullptr, InterfaceLoadingType::UseLoadingScreen, "LoadingPrefab");
    ASSERT_TRUE(RunUntil([&] { return covered > 0; }, 1.0f));
    // With the overlay gone there is nothing left to fade, yet the event must still come, or
    // whoever waits for it would be stuck.
    DestroyImmediate(cover->loadingPrefab.Get()); // as a replaced scene takes it
    cover->ContinueInterfaceTransition();
    EXPECT_TRUE(RunUntil([&] { return uncovered > 0; }, 1.0f));
}

TEST_F(TransitionTest, InterfaceAnimationWithoutCurrentInterfaceCreatesTheNewOneAtOnce) {
    loader->Load("TestInterface", LoadingType::Interface, InterfaceLoadingType::UseInterfaceAnimation);
    ASSERT_NE(loader->GetCurrentInterface(), nullptr) << "created within the call";
    EXPECT_EQ(GameObject::Find("LoadingPrefab"), nullptr);
    auto* screen = loader->GetCurrentInterface()->GetComponent<TestInterface>();
    EXPECT_TRUE(RunUntil([&] { return screen->buttonsAreEnabled; }));
}

TEST_F(TransitionTest, InterfaceHidesWithItsAnimationBeforeTheNextOneComes) {
    TestInterface* first = ShowInterface("TestInterface");
    ASSERT_NE(first, nullptr);
    Ref<GameObject> firstRef(&first->gameObject());
    // Showing the first interface went through a transition of its own, so the counters start
    // again here.
    covered = uncovered = 0;
    loader->Load("StillInterface", LoadingType::Interface, InterfaceLoadingType::UseInterfaceAnimation);
    EXPECT_EQ(loader->GetCurrentInterface(), &first->gameObject()) << "waits for the hide animation";
    EXPECT_EQ(covered, 0);
    ASSERT_TRUE(RunUntil([&] { return covered == 1; }, 2.0f));
    // The covered event can arrive while the old interface is only marked for destruction, so that
    // state counts as gone too.
    EXPECT_FALSE(firstRef.Get() && !firstRef->IsDestroyPending());
    auto* next = loader->GetCurrentInterface()->GetComponent<TestInterface>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "StillInterface");
    EXPECT_TRUE(RunUntil([&] { return next->buttonsAreEnabled; }, 1.0f)) << "no animator: interactive once uncovered";
}

TEST_F(TransitionTest, StopAnimationSkipsTheShowAnimationOnce) {
    // A one-shot flag: it must be set before Load, and the transition clears it, so the next
    // interface shows its animation again.
    AssetsLoaderManager::stopAnimation = true;
    int loadedEvents = 0;
    AssetsLoaderManager::onInterfaceWasLoaded.Subscribe([&] { ++loadedEvents; });
    loader->Load("TestInterface", LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
    ASSERT_TRUE(RunUntil([&] { return uncovered == 1; }, 1.0f));
    // Checked with no further frame, so the loaded event must have come by the time the uncovered
    // one was seen.
    EXPECT_EQ(loadedEvents, 1) << "loaded as soon as the cover lifted";
    EXPECT_FALSE(AssetsLoaderManager::stopAnimation);
}

TEST_F(TransitionTest, TweenArgumentsFollowTheRunnersKeysAndPassCompletionOnlyWithATarget) {
    EXPECT_EQ(TweenManager::ValueArgs(0.0f, 1.0f, 0.2f, "UpdateAlpha").Keys(),
              (std::vector<std::string>{"from", "to", "time", "ignoretimescale", "onupdate"}));
    EXPECT_EQ(TweenManager::ValueArgs(0.0f, 1.0f, 0.2f, "UpdateAlpha").GetBool("ignoretimescale"), true);

    GameObject& target = *GameObject::Create("Target");
    // Keys are compared as a vector, so their order counts as well as their presence.
    const std::vector<std::string> base{"x",     "y",    "z",        "time",   "ignoretimescale",
                                        "delay", "name", "easetype", "islocal"};
    struct Case {
        bool useTime;
        GameObject* onCompleteTarget;
        std::any params;
        std::vector<std::string> extra;
    } cases[] = {
        {true, nullptr, std::any(5), {}},
        {true, &target, std::any(), {"oncompletetarget", "oncomplete"}},
        {true, &target, std::any(5), {"oncompletetarget", "oncomplete", "oncompleteparams"}},
        {false, nullptr, std::any(), {}},
    };
    for (const Case& c : cases) {
        TweenArgs args = TweenManager::MoveArgs(1, 2, 3, c.useTime, 0.5f, EaseType::linear, true, "Done",
                                                c.onCompleteTarget, c.params, 0.1f, "move");
        std::vector<std::string> expected = base;
        // Index 3 of base is "time"; a move given by speed puts "speed" in the same place.
        if (!c.useTime) expected[3] = "speed";
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(args.Keys(), expected);
    }
    EXPECT_EQ(TweenManager::FadeArgs(0.5f, 1, EaseType::linear, 0, "fade").Keys(),
              (std::vector<std::string>{"alpha", "time", "ignoretimescale", "delay", "name", "easetype"}));
}

TEST_F(TransitionTest, UnknownTweenKindsAreLoggedAndMovesFallBackToMoveTo) {
    GameObject* target = GameObject::Create("Mover");
    LogCapture log;
    // 42 is cast in from outside the known kinds. The request is logged once and still carried out
    // as a plain move.
    TweenManager().MakeTween(static_cast<MoveTween>(42), target, 5, 6, 7, 0.1f, EaseType::linear, false, "", nullptr, 0,
                             "bad");
    EXPECT_EQ(log.Count("tweenType 42 does not exist"), 1);
    // Twenty frames outlast the 0.1 s move, so the target must stand exactly at its end point.
    Frames(20);
    EXPECT_EQ(target->transform().position(), Vector3(5, 6, 7)) << "moved as a MoveTo";

    // Fades have no fallback, unlike moves. The count of 0 below also relies on the earlier move
    // having finished, as it uses the same target.
    TweenManager().MakeTween(static_cast<FadeTween>(9), target, 0.5f, 0.1f, EaseType::linear, "", nullptr, 0, "bad");
    EXPECT_EQ(log.Count("tweenType 9 does not exist"), 1);
    EXPECT_EQ(TweenRunner::Count(target), 0) << "an unknown fade starts nothing";
}
