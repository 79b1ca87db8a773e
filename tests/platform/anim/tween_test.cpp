/*
 * Runs tweens frame by frame and checks what they write and whom they call. Arguments go in as
 * name and value pairs; ValueTo reports through a named method on a CallRecorder, while the move,
 * scale, rotate and fade calls change the object itself. The engine gives 60 frames a second, so
 * the expected values follow from the frame count: 15 frames are a quarter of a second. Further
 * tests cover pausing, stopping by name, destroyed objects, bad arguments and the argument list
 * itself.
 */
#include "platform/anim/tween_runner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "platform/anim/animated_properties.h"

namespace portolan::testing {
namespace {

// Gives each test one object with a recorder that listens for updates and completion. A method
// that is not listened for is not recorded, so a test using another name must call Listen itself.
class TweenTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        go = GameObject::Create("Overlay");
        rec = go->AddComponent<CallRecorder>();
        rec->Listen("UpdateAlpha");
        rec->Listen("Done");
    }
    std::vector<float> Values(const std::string& method = "UpdateAlpha") const {
        std::vector<float> out;
        // The cast throws if the argument is not a float, so this serves only methods that receive
        // one.
        for (const auto& c : rec->calls)
            if (c.method == method) out.push_back(std::any_cast<float>(c.argument));
        return out;
    }
    GameObject* go = nullptr;
    CallRecorder* rec = nullptr;
};

class EveryEase : public TweenTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryEase, ValueAndMoveEndExactlyOnTheirTargets) {
    const EaseType ease = EaseType(GetParam());
    // The ease goes in as the enum here and as a plain int in MoveTo below; both forms have to
    // work.
    ASSERT_TRUE(TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.3f, "to", 2.7f, "time", 0.25f, "easetype", ease,
                                                         "onupdate", "UpdateAlpha", "oncomplete", "Done")));
    GameObject* ship = GameObject::Create("Ship");
    ship->transform().SetPosition({1, 2, 3});
    ASSERT_TRUE(
        TweenRunner::MoveTo(ship, TweenArgs::Hash("x", 10.1f, "z", -7.3f, "time", 0.25f, "easetype", int(ease))));
    Frames(30);
    std::vector<float> v = Values();
    // 0.25 s at 60 frames a second makes 15 updates.
    ASSERT_GE(v.size(), 15u) << EaseTypeName(ease);
    EXPECT_EQ(v.back(), 2.7f) << EaseTypeName(ease) << ": the last update carries exactly \"to\"";
    EXPECT_EQ(rec->Count("Done"), 1);
    // Only x and z were given, so y keeps its starting 2.
    EXPECT_EQ(ship->transform().position(), Vector3(10.1f, 2, -7.3f)) << EaseTypeName(ease);
    // Mid-way the curve is its own: compare one step with the easing function.
    float t = 8.0f / 60.0f / 0.25f;
    // v[7] is the eighth update, because the first one already carries a frame of progress: 8/60 s
    // out of 0.25 s is t = 0.533. The 2.4 is the distance from 0.3 to 2.7.
    EXPECT_NEAR(v[7], 0.3f + 2.4f * Ease(ease, t), 1e-3f) << EaseTypeName(ease);
}

// Range leaves out its upper bound, so the values run from 0 to EaseTypeCount - 1. The ease's name
// becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(AllEaseTypes, EveryEase, ::testing::Range(0, EaseTypeCount),
                         [](const auto& param) { return std::string(EaseTypeName(EaseType(param.param))); });

TEST(EaseTest, CurvesStartAtZeroAndEndAtOneExceptPunch) {
    for (int i = 0; i < EaseTypeCount; ++i) {
        EaseType e = EaseType(i);
        // Swings out and comes back, so it is 0 at both ends and has to be seen moving in between.
        if (e == EaseType::punch) {
            EXPECT_EQ(Ease(e, 0), 0.0f);
            EXPECT_EQ(Ease(e, 1), 0.0f);
            EXPECT_GT(std::fabs(Ease(e, 0.1f)), 0.1f);
            continue;
        }
        // The curve itself need only come close to its ends. The exact landing asked for by
        // EveryEase is up to the runner.
        EXPECT_NEAR(Ease(e, 0), 0.0f, 2e-3f) << EaseTypeName(e);
        EXPECT_NEAR(Ease(e, 1), 1.0f, 2e-3f) << EaseTypeName(e);
    }
    // Eases can be passed as ints, so their order in the enum is part of the interface, and these
    // two pin it down.
    EXPECT_EQ(int(EaseType::easeOutExpo), 16);
    EXPECT_EQ(int(EaseType::linear), 21);
    // Letter case is ignored; an unknown name gives an empty result rather than some default.
    EXPECT_EQ(ParseEaseType("EASEINOUTBACK"), EaseType::easeInOutBack);
    EXPECT_FALSE(ParseEaseType("easeSideways"));
}

TEST_F(TweenTest, DefaultsAreOneSecondAndEaseOutExpo) {
    TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "onupdate", "UpdateAlpha"));
    Frames(30);
    std::vector<float> v = Values();
    ASSERT_EQ(v.size(), 30u) << "one update a frame, starting the frame after the call";
    // 30 frames are half of the default one second, hence progress 0.5.
    EXPECT_NEAR(v.back(), Ease(EaseType::easeOutExpo, 0.5f), 1e-3f);
    Frames(40);
    EXPECT_EQ(Values().back(), 1.0f);
    // 70 frames have passed, so the tween has ended and must have been removed.
    EXPECT_EQ(TweenRunner::Count(), 0);
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhilePausedOtherwiseFrozen) {
    Time::SetTimeScale(0.0f);
    GameObject* other = GameObject::Create("Frozen");
    auto* frozen = other->AddComponent<CallRecorder>();
    frozen->Listen("UpdateAlpha");
    frozen->Listen("Done");
    TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "time", 0.2f, "ignoretimescale", true,
                                             "onupdate", "UpdateAlpha", "oncomplete", "Done"));
    TweenRunner::ValueTo(other, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "time", 0.2f, "ignoretimescale", false,
                                                "onupdate", "UpdateAlpha", "oncomplete", "Done"));
    // 11 frames are 0.183 s and the next two make 0.217 s, on either side of the 0.2 s duration.
    Frames(11);
    EXPECT_EQ(rec->Count("Done"), 0) << "not before 0.2 s of real time";
    Frames(2);
    EXPECT_EQ(rec->Count("Done"), 1);
    EXPECT_EQ(Values().back(), 1.0f);

    Frames(60);
    EXPECT_EQ(frozen->Count("Done"), 0);
    // A frozen tween may still call back, but only with its starting value.
    for (const auto& c : frozen->calls)
        EXPECT_EQ(std::any_cast<float>(c.argument), 0.0f);
    EXPECT_EQ(TweenRunner::Count(other), 1);
    Time::SetTimeScale(1.0f);
    // A full 0.2 s is needed from here, because the time spent paused did not count.
    Frames(13);
    EXPECT_EQ(frozen->Count("Done"), 1) << "resumes with the game";
}

TEST_F(TweenTest, OnCompleteCalledOnceOnItsTargetWithParams) {
    GameObject* box = GameObject::Create("MessageBox");
    // The box has no receiver of its own: "oncompletetarget" sends the call to another object, and
    // the parameter arrives there as the int it was given as.
    TweenRunner::MoveTo(box, TweenArgs::Hash("position", Vector3(0, 5, 0), "time", 0.1f, "islocal", true, "oncomplete",
                                             "Done", "oncompletetarget", go, "oncompleteparams", 42));
    Frames(30);
    ASSERT_EQ(rec->Count("Done"), 1);
    EXPECT_EQ(std::any_cast<int>(rec->calls.back().argument), 42);
    EXPECT_EQ(box->transform().localPosition(), Vector3(0, 5, 0));
}

TEST_F(TweenTest, StoppingByNameLeavesTheOthersRunning) {
    GameObject* b = GameObject::Create("B");
    auto* recB = b->AddComponent<CallRecorder>();
    recB->Listen("UpdateAlpha");
    // `go` gets a "fade" and a "slide" and `b` gets another "fade", so stopping by object and name
    // can be told apart from stopping by name alone.
    auto value = [](const char* name) {
        return TweenArgs::Hash("from", 0.0f, "to", 1.0f, "time", 0.5f, "name", name, "onupdate", "UpdateAlpha");
    };
    TweenRunner::ValueTo(go, value("fade"));
    TweenRunner::ValueTo(go, value("slide"));
    TweenRunner::ValueTo(b, value("fade"));
    Frames(2);
    TweenRunner::Stop(go, "fade");
    EXPECT_EQ(TweenRunner::Count(go), 1);
    EXPECT_EQ(TweenRunner::Count(b), 1) << "the same name on another object is untouched";
    size_t before = rec->calls.size();
    Frames(1);
    EXPECT_EQ(rec->calls.size(), before + 1) << "only the remaining tween calls back";

    // Takes no object, so it reaches the "fade" on `b` that the call above left running.
    TweenRunner::StopByName("fade");
    EXPECT_EQ(TweenRunner::Count(b), 0);
    // Without a name, everything on the object stops.
    TweenRunner::Stop(go);
    EXPECT_EQ(TweenRunner::Count(), 0);
    before = rec->calls.size();
    Frames(5);
    EXPECT_EQ(rec->calls.size(), before);
}

TEST_F(TweenTest, TweenOfDestroyedObjectEndsSilently) {
    GameObject* listener = GameObject::Create("Listener");
    auto* recL = listener->AddComponent<CallRecorder>();
    recL->Listen("Done");
    // The completion target stays alive here while the tweened object dies; the second tween is
    // the other way round.
    TweenRunner::ScaleTo(go, TweenArgs::Hash("scale", Vector3(2, 2, 2), "time", 0.3f, "oncomplete", "Done",
                                             "oncompletetarget", listener));
    // And one whose completion target dies first.
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<CallRecorder>()->Listen("Done");
    TweenRunner::MoveTo(listener,
                        TweenArgs::Hash("y", 1.0f, "time", 0.1f, "oncomplete", "Done", "oncompletetarget", doomed));
    // Only 0.05 s, so both tweens are still running when their objects are destroyed.
    Frames(3);
    LogCapture log;
    Destroy(go);
    Destroy(doomed);
    Frames(60);
    EXPECT_EQ(recL->Count("Done"), 0);
    EXPECT_EQ(TweenRunner::Count(), 0);
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenItEnds) {
    GameObject* ship = GameObject::Create("Ship");
    TweenRunner::MoveTo(ship, TweenArgs::Hash("x", 4.0f, "time", 0.2f, "delay", 0.5f, "easetype", "linear"));
    Frames(20);
    // 20 frames are 0.33 s, still within the delay, so nothing has moved yet.
    EXPECT_EQ(ship->transform().position().x, 0.0f);
    ship->transform().SetPosition({2, 0, 0}); // moved by someone else during the delay
    Frames(16);                               // 0.6 s: half way
    // 36 frames leave 0.1 s of the 0.2 s move done: half way from 2 to 4 is 3. A start value read
    // at the call would have been 0 and given 2.
    EXPECT_NEAR(ship->transform().position().x, 3.0f, 0.1f);
    Frames(10);
    EXPECT_EQ(ship->transform().position().x, 4.0f);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    GameObject* ship = GameObject::Create("Ship");
    // 10 units at 20 a second take 0.5 s, with no "time" given.
    TweenRunner::MoveTo(ship, TweenArgs::Hash("position", Vector3(0, 0, 10), "speed", 20.0f, "easetype", "linear"));
    Frames(15); // 0.25 s of 0.5 s
    EXPECT_NEAR(ship->transform().position().z, 5.0f, 0.2f);
    Frames(16);
    EXPECT_EQ(ship->transform().position().z, 10.0f);
}

TEST_F(TweenTest, FromTweensJumpAndReturnRotationsTakeTheShortWay) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetLocalScale({1, 1, 1});
    // The value given is the start, and the scale the object has now becomes the end.
    TweenRunner::ScaleFrom(a, TweenArgs::Hash("scale", Vector3(0, 0, 0), "time", 0.2f));
    EXPECT_EQ(a->transform().localScale(), Vector3(0, 0, 0)) << "jumps at once";
    GameObject* b = GameObject::Create("B");
    b->transform().SetEulerAngles({0, 350, 0});
    TweenRunner::RotateTo(b, TweenArgs::Hash("y", 10.0f, "time", 0.2f, "easetype", EaseType::linear));
    // 6 frames are half of the 0.2 s. The short way from 350 to 10 is 20 degrees, so the middle
    // lies near 0 and may read on either side of it.
    Frames(6);
    float mid = b->transform().eulerAngles().y;
    EXPECT_TRUE(mid > 350.0f || mid < 10.0f) << "through 0, not back through 180: " << mid;
    Frames(10);
    EXPECT_EQ(a->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(b->transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, FadeDrivesRegisteredOpacityOfObjectAndChildren) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* label = GameObject::Create("Label", &panel->transform());
    float groupAlpha = 1;
    Color text = Color(1, 1, 1, 0.8f);
    AnimatedProperties::Of(*panel).RegisterFloat(
        "alpha", [&] { return groupAlpha; }, [&](float v) { groupAlpha = v; });
    AnimatedProperties::Of(*label).RegisterColor(
        "color", [&] { return text; }, [&](const Color& c) { text = c; });
    // The panel offers a float and the label a colour, and one call drives both: children are
    // included unless the arguments say otherwise.
    ASSERT_TRUE(TweenRunner::FadeTo(panel, TweenArgs::Hash("alpha", 0.0f, "time", 0.2f, "ignoretimescale", true)));
    Frames(20);
    EXPECT_EQ(groupAlpha, 0.0f);
    EXPECT_EQ(text, Color(1, 1, 1, 0.0f)) << "the colour keeps its rgb";

    // The panel stands at 0 after the first fade, so that is where this one returns to after
    // jumping to 0.5.
    TweenRunner::FadeFrom(panel, TweenArgs::Hash("alpha", 0.5f, "time", 0.2f, "includechildren", false));
    EXPECT_EQ(groupAlpha, 0.5f);
    Frames(20);
    EXPECT_EQ(groupAlpha, 0.0f) << "back to where it was";

    LogCapture log;
    // This object has no registered property, so no tween is made and the call says so by
    // returning false.
    EXPECT_FALSE(TweenRunner::FadeTo(GameObject::Create("Bare"), TweenArgs::Hash("alpha", 0.0f)));
    EXPECT_TRUE(log.Contains("nothing to fade"));
}

TEST_F(TweenTest, PingPongReturnsAndCompletesEachCycle) {
    TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "time", 0.1f, "looptype", "pingPong", "onupdate",
                                             "UpdateAlpha", "oncomplete", "Done"));
    // 14 frames are 0.23 s: two legs of 0.1 s are complete and a third is under way.
    Frames(14);
    // The update just before each completion lands on the end of that leg: 1, then back at 0.
    std::vector<float> ends;
    // Starts at 1 because each completion is paired with the call recorded just before it.
    for (size_t i = 1; i < rec->calls.size(); ++i)
        if (rec->calls[i].method == "Done") ends.push_back(std::any_cast<float>(rec->calls[i - 1].argument));
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(TweenRunner::Count(go), 1) << "a ping-pong never ends by itself";
}

TEST_F(TweenTest, NewMoveReplacesTheRunningOneButValuesRunSideBySide) {
    GameObject* ship = GameObject::Create("Ship");
    TweenRunner::MoveTo(ship, TweenArgs::Hash("x", 5.0f, "time", 1.0f));
    TweenRunner::MoveTo(ship, TweenArgs::Hash("x", -5.0f, "time", 0.1f));
    TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "onupdate", "UpdateAlpha"));
    TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "onupdate", "UpdateAlpha"));
    // The second move took the place of the first, while both value tweens on `go` are kept.
    EXPECT_EQ(TweenRunner::Count(ship), 1);
    EXPECT_EQ(TweenRunner::Count(go), 2);
    Frames(70);
    // Runs past the one second the first move would have needed, which would have left the ship at
    // 5.
    EXPECT_EQ(ship->transform().position().x, -5.0f);
}

TEST_F(TweenTest, BadArgumentsLogAndMakeNoTween) {
    LogCapture log;
    EXPECT_FALSE(TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", 1.0f)));
    EXPECT_TRUE(log.Contains("onupdate"));
    // A float and a vector cannot be blended, so mismatched ends are refused.
    EXPECT_FALSE(
        TweenRunner::ValueTo(go, TweenArgs::Hash("from", 0.0f, "to", Vector3(1, 1, 1), "onupdate", "UpdateAlpha")));
    EXPECT_FALSE(TweenRunner::MoveTo(nullptr, TweenArgs::Hash("x", 1.0f)));
    // Has a duration but no destination.
    EXPECT_FALSE(TweenRunner::MoveTo(go, TweenArgs::Hash("time", 1.0f)));
    // An unknown ease name is only logged and the tween is still made, as is one whose receiver
    // does not exist.
    EXPECT_TRUE(TweenRunner::ValueTo(
        go, TweenArgs::Hash("from", 0.0f, "to", 1.0f, "easetype", "wobbly", "onupdate", "Nobody")));
    Frames(3);
    EXPECT_TRUE(log.Contains("wobbly") || log.Contains("unknown \"easetype\""));
    EXPECT_EQ(log.Count("Nobody"), 1) << "a missing receiver is reported once";
    // Of the five calls only the last one made a tween.
    EXPECT_EQ(TweenRunner::Count(), 1);
}

TEST_F(TweenTest, VectorAndColourValues) {
    rec->Listen("Tint");
    rec->Listen("Aim");
    TweenRunner::ValueTo(go,
                         TweenArgs::Hash("from", Color::Black(), "to", Color::Red(), "time", 0.1f, "onupdate", "Tint"));
    TweenRunner::ValueTo(
        go, TweenArgs::Hash("from", Vector3(0, 0, 0), "to", Vector3(1, 2, 3), "time", 0.1f, "onupdate", "Aim"));
    Frames(10);
    Color last{};
    Vector3 aim{};
    // Later calls overwrite earlier ones, so each variable ends up with its method's final update.
    for (const auto& c : rec->calls) {
        if (c.method == "Tint") last = std::any_cast<Color>(c.argument);
        if (c.method == "Aim") aim = std::any_cast<Vector3>(c.argument);
    }
    EXPECT_EQ(last, Color::Red());
    EXPECT_EQ(aim, Vector3(1, 2, 3));
}

TEST(TweenArgsTest, OrderedCaseInsensitiveAndObjectsExpire) {
    Log::SetConsoleEnabled(false);
    // A plain TEST has no fixture to provide a fresh engine, so it is reset by hand before and
    // after.
    Engine::Reset();
    GameObject* target = GameObject::Create("Target");
    TweenArgs args = TweenArgs::Hash("x", 1, "Time", 0.5, "name", "slide", "oncompletetarget", target);
    // "TIME" finds the existing "time" and replaces its value in place, while "delay" is new and
    // goes to the end, as the key order below shows.
    args.Set("TIME", 2.0f).Set("delay", 0);
    EXPECT_EQ(args.Keys(), (std::vector<std::string>{"x", "time", "name", "oncompletetarget", "delay"}));
    EXPECT_EQ(args.GetFloat("time"), 2.0f);
    EXPECT_EQ(args.GetFloat("x"), 1.0f);
    EXPECT_EQ(args.GetString("name"), "slide");
    // Text is not converted to a number: the result is empty.
    EXPECT_FALSE(args.GetFloat("name"));
    EXPECT_EQ(args.GetObject("oncompletetarget"), target);
    DestroyImmediate(target);
    bool present = false;
    EXPECT_EQ(args.GetObject("oncompletetarget", &present), nullptr);
    // A null result alone could mean that the key was not given. The flag tells that it was, and
    // that its object has since been destroyed.
    EXPECT_TRUE(present);
    Engine::Reset();
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan::testing
