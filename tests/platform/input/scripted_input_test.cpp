/*
 * Runs scripted input through the engine and checks what the Input queries answer frame by frame.
 * A test books events on the script by frame number, counted from 0, then steps frames; once frame
 * n has run, Input shows the state of frame n. Held keys, acceleration and connected gamepads
 * carry over from frame to frame, while presses, releases, scroll and text belong to one frame.
 * Touches and taps follow rules of their own for phases, finger ids, time and distance.
 */
#include <gmock/gmock.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

class ScriptedInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetBackend(&script);
    }
    ScriptedInput script;
};

const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    // Reached for a value outside the enumerators; the switch has no default, so a compiler can
    // warn when a new phase is missing.
    return "?";
}

TEST_F(ScriptedInputTest, HeldKeyIsDownOnlyInItsFirstFrame) {
    // Pressed in frame 1 and released in frame 4: rows 1 to 3 are held, row 1 alone is down, and
    // in row 4 the key is up and no longer held.
    script.At(1).PressKey(KeyCode::Space);
    script.At(4).ReleaseKey(KeyCode::Space);
    script.At(6).PressKey(KeyCode::Escape).ReleaseKey(KeyCode::Escape); // a tap shorter than a frame
    struct Row {
        bool down, held, up;
    };
    const Row expected[] = {{false, false, false}, {true, true, false},  {false, true, false},
                            {false, true, false},  {false, false, true}, {false, false, false}};
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), expected[frame].down) << frame;
        EXPECT_EQ(Input::GetKey(KeyCode::Space), expected[frame].held) << frame;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), expected[frame].up) << frame;
        EXPECT_FALSE(Input::BackKeyDown());
    }
    // The seventh frame is script frame 6, where Escape goes down and up at once: both edges are
    // reported together and the key isn't seen as held.
    Frames(1);
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(ScriptedInputTest, TouchesCarryPhasesMovementAndStableIds) {
    // Script ids are mapped to small finger ids: 7 becomes 0 and 3 becomes 1. Finger 7 ends in
    // frame 4 and still counts there; in frame 5 it is gone, and finger 9 takes over id 0.
    script.At(0).TouchBegin(7, {100, 100});
    script.At(1).TouchMove(7, {110, 100}).TouchBegin(3, {500, 300});
    // Two moves in one frame are merged: from (110, 100) to (115, 120) the delta is (5, 20), not
    // the last hop of (3, 10).
    script.At(3).TouchMove(7, {112, 110}).TouchMove(7, {115, 120});
    script.At(4).TouchEnd(7);
    script.At(5).TouchBegin(9, {10, 10});
    struct Row {
        int count;
        const char* phase0; // of fingerId 0
        Vector2 position0, delta0;
    };
    const Row expected[] = {
        {1, "Began", {100, 100}, {0, 0}},  {2, "Moved", {110, 100}, {10, 0}}, {2, "Stationary", {110, 100}, {0, 0}},
        {2, "Moved", {115, 120}, {5, 20}}, {2, "Ended", {115, 120}, {0, 0}},  {2, "Began", {10, 10}, {0, 0}},
    };
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        ASSERT_EQ(Input::TouchCount(), expected[frame].count);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_STREQ(PhaseName(t.phase), expected[frame].phase0);
        EXPECT_EQ(t.position, expected[frame].position0);
        EXPECT_EQ(t.deltaPosition, expected[frame].delta0);
        if (frame >= 1) {
            Touch second = Input::GetTouch(1);
            EXPECT_EQ(second.fingerId, 1);
            EXPECT_EQ(second.position, Vector2(500, 300));
        }
    }
    // An index past the touches gives a touch with id -1 rather than failing.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(ScriptedInputTest, TapCountsFollowTimeAndDistance) {
    struct Case {
        const char* name;
        int secondDownFrame; // the first tap is down at frame 0, up at frame 2 (60 frames a second)
        Vector2 secondPosition;
        // Moves the first finger 100 units before it lifts. The second tap then lands where it
        // lifted, at distance 0, and still counts as a first one, since a drag is not a tap.
        bool dragFirst;
        int expected;
    };
    const Case cases[] = {
        {"quick and close", 10, {205, 100}, false, 2},
        {"at the edge of the window", 20, {200, 100}, false, 2}, // 18 frames = 0.3 s after the lift
        {"too late", 21, {200, 100}, false, 1},
        {"too far", 10, {260, 100}, false, 1},
        {"after a drag", 10, {300, 100}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        ScriptedInput s;
        Input::SetBackend(&s);
        s.At(0).TouchBegin(1, {200, 100});
        if (c.dragFirst) s.At(1).TouchMove(1, {300, 100});
        s.At(2).TouchEnd(1);
        s.At(c.secondDownFrame).TouchBegin(2, c.secondPosition);
        s.At(c.secondDownFrame + 1).TouchEnd(2);
        // Two frames after the second lift and in the same place, so it adds one in each case: 2
        // becomes 3, or 1 becomes 2.
        s.At(c.secondDownFrame + 3).TouchBegin(3, c.secondPosition);
        Frames(c.secondDownFrame + 1);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected);
        Frames(3); // a third quick tap counts on
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected + 1);
    }
}

TEST_F(ScriptedInputTest, FingerDownAndUpWithinOneFrameStillBegins) {
    // Unlike a key, a touch has one phase per frame, so the end is held back to the next frame,
    // and the position of the lift comes with it.
    script.At(0).TouchBegin(1, {50, 50}).TouchEnd(1, {52, 50});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(52, 50));
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(ScriptedInputTest, LeftMouseStandsInForTouchZeroWhenAsked) {
    EXPECT_FALSE(Input::mouseAsTouch()); // headless scripts choose
    script.At(0).MouseMove({40, 30}).MouseDown();
    script.At(1).MouseUp();
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::SetMouseAsTouch(true);
    script.At(2).MouseDown();
    script.At(3).MouseMove({60, 30});
    script.At(4).MouseUp();
    script.At(10).MouseDown();
    script.At(20).TouchBegin(5, {300, 300});
    script.At(21).MouseDown(1).MouseMove({70, 30}); // a finger is down: the mouse is only a mouse
    std::vector<std::string> phases;
    // Frames 0 and 1 have run already, so the loop starts at 2 to match the script.
    for (int frame = 2; frame <= 10; ++frame) {
        Frames(1);
        phases.push_back(Input::TouchCount() ? PhaseName(Input::GetTouch(0).phase) : "-");
    }
    EXPECT_THAT(phases, ::testing::ElementsAre("Began", "Moved", "Ended", "-", "-", "-", "-", "-", "Began"));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 30));
    // The 20 units moved in frame 3 didn't spoil the first press as a tap, and its lift in frame 4
    // is 6 frames back.
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2); // a double click: 0.1 s after a short press
}

TEST_F(ScriptedInputTest, AccelerationScrollTextAndGamepads) {
    // Events booked for one frame add up: the two scrolls give 1 + 2 = 3 and the texts join to
    // Abc.
    script.At(0).SetAcceleration({0.2f, -0.9f, -0.1f}).Scroll({0, 1}).Scroll({0, 2}).TypeText("Ab").TypeText("c");
    script.At(0).GamepadConnect(0).GamepadAxisTo(0, GamepadAxis::LeftX, -0.5f).GamepadPress(0, GamepadButton::A);
    script.At(2).GamepadDisconnect(0);
    Frames(1);
    EXPECT_EQ(Input::Acceleration(), Vector3(0.2f, -0.9f, -0.1f));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));
    EXPECT_EQ(Input::InputString(), "Abc");
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), -0.5f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(0, GamepadButton::A));
    Frames(1);
    EXPECT_EQ(Input::Acceleration(), Vector3(0.2f, -0.9f, -0.1f)); // stays until the next reading
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_FALSE(Input::GetGamepadButtonDown(0, GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(0, GamepadButton::A));
    Frames(1);
    EXPECT_FALSE(Input::GamepadConnected(0));
    // Unplugging also lets go of the held button, which had no release event.
    EXPECT_FALSE(Input::GetGamepadButton(0, GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(7, GamepadAxis::LeftY), 0.0f);
}

TEST_F(ScriptedInputTest, LosingFocusReleasesEverything) {
    script.At(0).PressKey(KeyCode::W).MouseDown(1).TouchBegin(1, {10, 10});
    script.At(2).LoseFocus();
    Frames(3);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    ASSERT_EQ(Input::TouchCount(), 1);
    // Canceled, not Ended, lets a game tell an interrupted touch from a lifted finger; the touch
    // is still listed in this frame to report it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(ScriptedInputTest, DestroyedBackendDetachesItself) {
    {
        ScriptedInput shortLived;
        Input::SetBackend(&shortLived);
        shortLived.At(0).PressKey(KeyCode::A);
        Frames(1);
        EXPECT_TRUE(Input::GetKey(KeyCode::A));
    }
    EXPECT_EQ(Input::backend(), nullptr);
    Frames(1); // no dangling backend
    // With no backend there is nothing to report the release, so the last state stays.
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

} // namespace
} // namespace portolan::testing
