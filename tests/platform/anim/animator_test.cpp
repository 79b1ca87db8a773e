/*
 * Steps an Animator frame by frame through a small state machine and checks where it stands, what
 * it moved and whom it told. Triggers, exit times and direct Play calls change the state; leaving
 * one is announced to the animator's own subscribers, to a class-wide event and to behaviours
 * attached to that state. At 60 frames a second, frame counts stand for clip times, such as 15
 * frames for 0.25 s. The last two tests build their own objects and cover property tracks and
 * looping events.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/animated_properties.h"

namespace portolan::testing {
namespace {

/// Idle (looping, still) -> "Drop" trigger -> Drop (0.5 s, lowers the object) -> exit time -> Down.
std::shared_ptr<AnimatorController> AnchorController() {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip idle("Idle", true);
    idle.AddTrack(TrackProperty::LocalPosition).AddKey(0, Vector3(0, 0, 0)).AddKey(1, Vector3(0, 0, 0));
    // The last key at 0.5 s sets how long the state lasts, and the event sits half way through it.
    AnimationClip drop("Drop");
    drop.AddTrack(TrackProperty::LocalPosition).AddKey(0, Vector3(0, 0, 0)).AddKey(0.5f, Vector3(0, -2, 0));
    drop.AddEvent(0.25f, "Splash", std::string("left"));
    c->AddState("Idle", idle);
    c->AddState("Drop", drop);
    // Has no clip, so nothing moves the object and it stays where Drop's last key put it.
    c->AddState("Down");
    c->AddTrigger("Drop");
    c->AddTrigger("Lift");
    c->AddTransition("Idle", "Drop").When("Drop");
    // Needs no trigger: the state is left when its clip has run out.
    c->AddTransition("Drop", "Down").ExitTime();
    c->AddAnyStateTransition("Idle").When("Lift");
    return c;
}

// Attached to a single state, so its list shows that a behaviour hears the exits of that state and
// no others.
struct ExitRecorder : StateMachineBehaviour {
    std::vector<std::string> exits;
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override { exits.push_back(info.name); }
};

class AnimatorTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        anchor = GameObject::Create("Anchor");
        // Sits on the animator's own object, where the clip's event reaches it.
        recorder = anchor->AddComponent<CallRecorder>();
        recorder->Listen("Splash");
        animator = anchor->AddComponent<Animator>();
        controller = AnchorController();
        behaviour = std::make_shared<ExitRecorder>();
        controller->FindState("Drop")->AddBehaviour(behaviour);
        animator->SetController(controller);
        animator->stateExited.Subscribe([this](const AnimatorStateInfo& info) { ownExits.push_back(info.name); });
        // This event is shared by all animators, hence the filter on the sender.
        anyExitSub = Animator::AnyStateExited().Subscribe([this](Animator& a, const AnimatorStateInfo& info) {
            if (&a == animator) classExits.push_back(info.name);
        });
    }
    void TearDown() override {
        // The class-wide event outlives the fixture and its handler captures `this`, so it has to
        // be dropped here.
        Animator::AnyStateExited().Unsubscribe(anyExitSub);
        AnimTest::TearDown();
    }

    GameObject* anchor = nullptr;
    CallRecorder* recorder = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> controller;
    std::shared_ptr<ExitRecorder> behaviour;
    std::vector<std::string> ownExits, classExits;
    SubscriptionId anyExitSub = 0;
};

TEST_F(AnimatorTest, TriggerPlaysStateAndAnnouncesItsExitByName) {
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Drop");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Drop"));
    EXPECT_FALSE(animator->GetBool("Drop")) << "the transition consumes its trigger";

    Frames(15); // 0.25 s into the drop
    // Half of the 0.5 s clip puts the object half way to -2. One frame moves it by about 0.07,
    // which the tolerance covers.
    EXPECT_NEAR(anchor->transform().localPosition().y, -1.0f, 0.1f);
    EXPECT_EQ(ownExits, std::vector<std::string>{"Idle"}) << "Drop has not ended yet";

    // Makes 36 frames since the trigger, 0.6 s in all, enough to pass the end of the clip.
    Frames(20);
    EXPECT_TRUE(animator->IsInState("Down"));
    EXPECT_EQ(anchor->transform().localPosition(), Vector3(0, -2, 0)) << "the clip's last key is applied exactly";
    // Idle was left for Drop, then Drop for Down: each exit told once, with its name, on every channel.
    EXPECT_EQ(ownExits, (std::vector<std::string>{"Idle", "Drop"}));
    EXPECT_EQ(classExits, ownExits);
    EXPECT_EQ(behaviour->exits, std::vector<std::string>{"Drop"}) << "only Drop carries the behaviour";

    // Any-state transition back, and the trigger is not left behind.
    animator->SetTrigger("Lift");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Idle")) << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTest, AnimationEventCallsNamedMethodOnceWithItsArgument) {
    animator->SetTrigger("Drop");
    // 10 frames are 0.17 s, short of the event at 0.25 s; the next 10 reach 0.33 s and pass it.
    Frames(10);
    EXPECT_EQ(recorder->Count("Splash"), 0);
    Frames(10);
    ASSERT_EQ(recorder->Count("Splash"), 1);
    EXPECT_EQ(std::any_cast<std::string>(recorder->calls[0].argument), "left");
    // Long enough for Drop to end and Down to take over, where the event must not come again.
    Frames(60);
    EXPECT_EQ(recorder->Count("Splash"), 1);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTriggerAndUnknownNamesLog) {
    LogCapture log;
    animator->SetTrigger("Drop");
    animator->ResetTrigger("Drop");
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Misspelt on purpose: an unknown name is logged and leaves the state alone.
    animator->SetTrigger("Dorp");
    Frames(1);
    EXPECT_TRUE(log.Contains("Dorp"));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, PlayJumpsAndExitHandlerMayRedirect) {
    Frames(1);
    animator->Play("Down");
    // Checked without a frame in between, since Play switches inside the call and announces the
    // exit there too.
    EXPECT_TRUE(animator->IsInState("Down"));
    EXPECT_EQ(ownExits, std::vector<std::string>{"Idle"});

    // A listener that plays another state on exit wins over the transition's target.
    animator->Play("Drop");
    // Calls Play from within the exit of Drop. The exit time was leading to Down, so ending in
    // Idle shows that the nested call wins.
    animator->stateExited.Subscribe([this](const AnimatorStateInfo& info) {
        if (info.IsName("Drop")) animator->Play("Idle");
    });
    Frames(40);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, UpdateModeDecidesWhetherPauseStopsTheAnimation) {
    Time::SetTimeScale(0.0f);
    animator->SetTrigger("Drop");
    Frames(60);
    // A zero time scale stops the clip's clock but not the transition, which the trigger still
    // sets off.
    EXPECT_TRUE(animator->IsInState("Drop")) << "entered, but frozen at its first frame";
    EXPECT_EQ(anchor->transform().localPosition(), Vector3(0, 0, 0));

    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Frames(40);
    EXPECT_TRUE(animator->IsInState("Down"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStill) {
    animator->SetTrigger("Drop");
    Frames(2);
    animator->SetEnabled(false);
    // Twice the clip's length goes by, so an animator that kept counting while disabled would have
    // reached Down.
    Frames(60);
    EXPECT_TRUE(animator->IsInState("Drop"));
    animator->SetEnabled(true);
    Frames(40);
    EXPECT_TRUE(animator->IsInState("Down"));
}

TEST_F(AnimTest, ColourAndOpacityTracksDriveRegisteredPropertiesOfChildren) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* icon = GameObject::Create("Icon", &panel->transform());
    float alpha = 1;
    Color tint = Color::White();
    // Tracks write through these setters into plain locals, so the test needs no real widget. The
    // locals must outlive the frames below.
    AnimatedProperties::Of(*panel).RegisterFloat(
        "alpha", [&] { return alpha; }, [&](float a) { alpha = a; });
    AnimatedProperties::Of(*icon).RegisterColor(
        "color", [&] { return tint; }, [&](const Color& c) { tint = c; });
    Vector3 anchored;
    AnimatedProperties::Of(*panel).RegisterVector(
        "anchoredPosition", [&] { return anchored; }, [&](const Vector3& p) { anchored = p; });

    auto c = std::make_shared<AnimatorController>();
    AnimationClip show("Show");
    show.AddTrack(TrackProperty::Float).AddKey(0, 0.0f).AddKey(1, 1.0f);
    show.AddTrack(TrackProperty::Color, "Icon")
        .AddKey(0, Color::Black())
        .AddKey(1, Color::Red())
        .SetInterpolation(Interpolation::Smooth);
    show.AddTrack(TrackProperty::LocalScale, "Icon").AddKey(0, Vector3(0, 0, 0)).AddKey(1, Vector3(2, 2, 2));
    show.AddTrack(TrackProperty::Vector, "", "anchoredPosition")
        .AddKey(0, Vector3(0, -800, 0))
        .AddKey(1, Vector3(0, 0, 0));
    // Names a child that does not exist, to show that the other tracks still run.
    show.AddTrack(TrackProperty::Float, "Missing");
    c->AddState("Show", show);
    auto* animator = panel->AddComponent<Animator>();
    animator->SetController(c);

    LogCapture log;
    Frames(15); // a quarter through
    EXPECT_NEAR(alpha, 0.25f, 0.02f);
    // Smooth interpolation gives t * t * (3 - 2t), so t = 0.25 yields about 0.156 where a linear
    // track would give 0.25.
    EXPECT_NEAR(tint.r, 0.25f * 0.25f * (3 - 2 * 0.25f), 0.02f) << "smooth interpolation";
    EXPECT_NEAR(icon->transform().localScale().x, 0.5f, 0.04f);
    Frames(60);
    // 75 frames are 1.25 s, past the end of the one-second clip, so the values rest exactly on the
    // last keys.
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(tint, Color::Red());
    EXPECT_EQ(anchored, Vector3(0, 0, 0));
    EXPECT_EQ(log.Count("Missing"), 1) << "a missing child is reported once, not every frame";
}

TEST_F(AnimTest, LoopingClipFiresItsEventEveryCycleAndDestroyInsideEventIsSafe) {
    GameObject* buoy = GameObject::Create("Buoy");
    auto* rec = buoy->AddComponent<CallRecorder>();
    rec->Listen("Bell");
    auto c = std::make_shared<AnimatorController>();
    AnimationClip bob("Bob", true);
    // There are no tracks to give this clip a length, so it is set by hand.
    bob.SetLength(0.5f);
    bob.AddEvent(0.0f, "Bell");
    c->AddState("Bob", bob);
    auto* animator = buoy->AddComponent<Animator>();
    animator->SetController(c);
    Frames(65); // 1.08 s: cycles start at 0, 0.5 and 1.0
    EXPECT_EQ(rec->Count("Bell"), 3);

    // Replaces the recording handler with one that destroys the animator's own object while the
    // animator is delivering the event.
    rec->RegisterMethod("Bell", [buoy](const std::any&) { Destroy(buoy); });
    // Reads as false once its object is gone, where the raw pointer `buoy` would dangle.
    Ref<GameObject> handle(buoy);
    Frames(60);
    EXPECT_FALSE(handle);
}

} // namespace
} // namespace portolan::testing
