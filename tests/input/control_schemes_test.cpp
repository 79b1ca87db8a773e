/*
 * Drives the input schemes frame by frame and checks the helm, engine commands and lights they
 * report. A Rig holds one scheme with its sliders: Init hands the sliders over, and Step runs an
 * engine frame, advances the scheme and returns its record. On-screen buttons are played through
 * UserInputManager events; keys, mouse, tilt and gamepads are queued on a scripted backend before
 * the step that should see them. The expected rates are worked out for frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "input/acceleration_script.h"
#include "input/arrows_input.h"
#include "input/control_schemes.h"
#include "input/gamepad_input.h"
#include "input/keyboard_input.h"
#include "input/tilt_input.h"
#include "input/user_input_manager.h"
#include "input/wheel_input.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "support/headless_engine.h"

namespace portolan::testing {
namespace {

/// A scheme with its three throttle sliders, as the in-game display provides them.
template <class Scheme> struct Rig {
    GameObject* root = GameObject::Create("Controls");
    // Tests name these objects as the source of button events; they are not passed to the scheme.
    GameObject* turnLeft = GameObject::Create("TurnLeft");
    GameObject* turnRight = GameObject::Create("TurnRight");
    GameObject* lights = GameObject::Create("LightsButton");
    AccelerationScript* main = GameObject::Create("MainSlider")->AddComponent<AccelerationScript>();
    AccelerationScript* front = GameObject::Create("FrontSlider")->AddComponent<AccelerationScript>();
    AccelerationScript* back = GameObject::Create("BackSlider")->AddComponent<AccelerationScript>();
    // Members are built in the order they are declared, so the sliders exist before the scheme. It
    // stays uninitialised until Init, which one test relies on.
    Scheme* scheme = root->AddComponent<Scheme>();

    // The fixed 1.0f is the sensitivity. The tilt test needs another value and calls
    // InitializeInput itself.
    void Init(float acc = 0, float frontAcc = 0, float backAcc = 0, bool lightsOn = false) {
        scheme->InitializeInput(main, front, back, lightsOn, 1.0f, acc, frontAcc, backAcc);
    }
    /// One frame of the engine, then the scheme's step of that frame, as the controller runs it.
    const InputProperties& Step() {
        // The engine frame comes first, so that the delta time and the input read by Advance
        // belong to this frame.
        Engine::RunFrame(kFrame);
        scheme->Advance(Time::DeltaTime());
        // This is a reference to the scheme's own record, not a snapshot: a `p` kept from an
        // earlier step shows later values. Tests that compare two moments copy the number first.
        return scheme->GetUserInput();
    }
};

using ControlSchemes = HeadlessEngineTest;

TEST_F(ControlSchemes, HeldTurnButtonMovesTurnAtTwiceTheTurnSpeedAndCaps) {
    Rig<ArrowsInput> rig;
    rig.Init();
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    float turn = 0;
    for (int i = 0; i < 6; ++i)
        turn = rig.Step().turn;
    // The turn speed is 1.6 per second and a held button doubles it, so a frame adds 3.2 / 60,
    // about 0.053, and six frames give 0.32.
    EXPECT_NEAR(turn, 6 * 3.2f / 60.0f, 1e-4f);
    for (int i = 0; i < 30; ++i)
        turn = rig.Step().turn;
    EXPECT_FLOAT_EQ(turn, 1.0f); // full in about 0.31 s, never beyond
}

TEST_F(ControlSchemes, BothTurnButtonsCancelAndTurnStaysPut) {
    Rig<ArrowsInput> rig;
    rig.Init();
    UserInputManager::TriggerButtonDownEvent(rig.turnLeft, 0);
    for (int i = 0; i < 6; ++i)
        rig.Step();
    // Six frames to the left give about -0.32, read from the record without advancing the scheme.
    float held = rig.scheme->inputProperties.turn;
    ASSERT_LT(held, -0.2f);
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    // With both buttons held, neither the steering nor the return to centre may act, so the value
    // must not drift at all.
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(rig.Step().turn, held);
}

TEST_F(ControlSchemes, ReleasedTurnReturnsByOnePhysicsStepPlusTurnSpeedPerFrame) {
    Rig<ArrowsInput> rig;
    rig.Init();
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    for (int i = 0; i < 10; ++i)
        rig.Step();
    float before = rig.scheme->inputProperties.turn;
    UserInputManager::TriggerButtonUpEvent(rig.turnRight, 0);
    float after = rig.Step().turn;
    // The return has two parts per frame: a whole physics step plus 1.6 / 60. With a physics step
    // of 0.02 s that is about 0.047, and the 0.53 built up above is gone in 12 frames.
    EXPECT_NEAR(before - after, Time::FixedDeltaTime() + 1.6f / 60.0f, 1e-5f);
    for (int i = 0; i < 60; ++i)
        after = rig.Step().turn;
    // The last step must land on zero and not swing past it to the other side.
    EXPECT_FLOAT_EQ(after, 0.0f);
}

TEST_F(ControlSchemes, SchemeSubscribesOnceAndDisableStopsIt) {
    Rig<ArrowsInput> rig;
    rig.Init();
    rig.Init(); // a second initialisation must not subscribe twice
    UserInputManager::TriggerButtonClickEvent(rig.lights, -1);
    // A click handled twice would switch the lights on and straight off again, so seeing them on
    // proves a single subscription.
    EXPECT_TRUE(rig.Step().lightsOn);
    rig.scheme->DisableInput();
    UserInputManager::TriggerButtonClickEvent(rig.lights, -1);
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    const InputProperties& p = rig.Step();
    // Disabling freezes the record instead of clearing it: the lights keep their last state, and
    // the held turn button no longer moves the helm.
    EXPECT_TRUE(p.lightsOn);
    EXPECT_FLOAT_EQ(p.turn, 0.0f);
}

TEST_F(ControlSchemes, SlidersAreTheAuthorityForEngineCommands) {
    Rig<ArrowsInput> rig;
    // Three different values, so that a mix-up between the sliders would show.
    rig.Init(0.7f, -0.4f, 0.3f);
    const InputProperties& p = rig.Step();
    EXPECT_FLOAT_EQ(p.accelerationEngineMainPercent, 0.7f);
    EXPECT_FLOAT_EQ(p.accelerationEngineFrontPercent, -0.4f);
    EXPECT_FLOAT_EQ(p.accelerationEngineBackPercent, 0.3f);
    // A value written only into the record does not survive the step.
    rig.scheme->inputProperties.accelerationEngineMainPercent = 0.1f;
    EXPECT_FLOAT_EQ(rig.Step().accelerationEngineMainPercent, 0.7f);
    rig.scheme->SetAccelerationToIdle();
    // The sliders are checked before another step, since idling acts on them directly; the record
    // follows on the next step, as it is refilled from them.
    EXPECT_FLOAT_EQ(rig.main->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(rig.front->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(rig.back->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(rig.Step().accelerationEngineMainPercent, 0.0f);
}

TEST_F(ControlSchemes, UninitialisedSchemeReturnsItsRecordUnchanged) {
    Rig<ArrowsInput> rig;
    // The scheme listens to buttons only after InitializeInput, so this press has no effect even
    // though Step still advances it.
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    const InputProperties& p = rig.Step();
    EXPECT_FLOAT_EQ(p.turn, 0.0f);
    EXPECT_FALSE(p.lightsOn);
    EXPECT_EQ(&p, &rig.scheme->GetUserInput()); // the same record every time
}

TEST_F(ControlSchemes, KeyboardIgnoresOnScreenButtons) {
    Rig<KeyboardInput> rig;
    rig.Init(0.5f);
    UserInputManager::TriggerButtonClickEvent(rig.lights, -1);
    UserInputManager::TriggerButtonDownEvent(rig.turnLeft, 0);
    const InputProperties& p = rig.Step();
    EXPECT_FALSE(p.lightsOn);
    EXPECT_FLOAT_EQ(p.turn, 0.0f);
    // The on-screen buttons are ignored but the sliders are not: the initial throttle still comes
    // through.
    EXPECT_FLOAT_EQ(p.accelerationEngineMainPercent, 0.5f);
}

TEST_F(ControlSchemes, ThrottleDeadZoneSnapsOnlyStrictlyInside) {
    struct Case {
        float released, expected;
    };
    for (Case c :
         {Case{0.19f, 0}, Case{-0.19f, 0}, Case{0.2f, 0.2f}, Case{-0.2f, -0.2f}, Case{0.0f, 0}, Case{0.8f, 0.8f}}) {
        AccelerationScript* slider = GameObject::Create("MainSlider")->AddComponent<AccelerationScript>();
        slider->Initialize(c.released);
        // The snap belongs to letting go of the lever. Keys move the same sliders through values
        // inside the dead zone, such as 0.1 in the D key test, and those must survive.
        slider->OnPointerUp(); // the finger leaves the lever
        EXPECT_FLOAT_EQ(slider->GetInput(), c.expected) << "released at " << c.released;
    }
}

TEST_F(ControlSchemes, SliderSpansBothDirectionsAndCanBeLockedOnceInitialised) {
    AccelerationScript* slider = GameObject::Create("FrontSlider")->AddComponent<AccelerationScript>();
    slider->DisableInput(); // before Initialize: nothing to lock yet
    EXPECT_TRUE(slider->IsInteractable());
    slider->Initialize(-0.7f);
    EXPECT_FLOAT_EQ(slider->GetInput(), -0.7f);
    // Input out of range is limited, not refused: 3 becomes 1.
    slider->SetInput(3);
    EXPECT_FLOAT_EQ(slider->GetInput(), 1.0f);
    slider->DisableInput();
    EXPECT_FALSE(slider->IsInteractable());
    slider->EnableInput();
    EXPECT_TRUE(slider->IsInteractable());
}

/// Key presses through the scripted input backend, as a desktop player makes them.
class KeyboardScheme : public ControlSchemes {
protected:
    ScriptedInput keys;
    void SetUp() override {
        ControlSchemes::SetUp();
        Input::SetBackend(&keys);
    }
    void TearDown() override {
        // Input holds a bare pointer to `keys`, which dies with the fixture, so it has to be
        // detached here or later tests would read a dead object.
        Input::SetBackend(nullptr);
        ControlSchemes::TearDown();
    }
};

TEST_F(KeyboardScheme, DSteersRightAndRaisesTheBackEngine) {
    Rig<KeyboardInput> rig;
    rig.Init();
    // The press is queued for the next frame, and the key then stays down until ReleaseKey.
    keys.Next().PressKey(KeyCode::D);
    const InputProperties* p = nullptr;
    for (int i = 0; i < 6; ++i)
        p = &rig.Step();
    EXPECT_NEAR(p->turn, 6 * 3.2f / 60, 1e-4f);
    // Engine commands move by 1 per second, so six frames give 0.1, while the helm has already
    // reached 0.32.
    EXPECT_NEAR(p->accelerationEngineBackPercent, 6 / 60.0f, 1e-4f);
    EXPECT_NEAR(rig.back->GetInput(), p->accelerationEngineBackPercent, 1e-6f) << "written to the slider";
    // Two seconds are ample for both limits: the helm is full after 19 frames, the engine after
    // 60.
    for (int i = 0; i < 120; ++i)
        p = &rig.Step();
    EXPECT_FLOAT_EQ(p->turn, 1.0f);
    EXPECT_FLOAT_EQ(p->accelerationEngineBackPercent, 1.0f);

    keys.Next().ReleaseKey(KeyCode::D);
    // Copied because `p` points at the live record, which the next step overwrites.
    float before = p->turn;
    p = &rig.Step();
    EXPECT_NEAR(before - p->turn, Time::FixedDeltaTime() + 1.6f / 60, 1e-5f);
    for (int i = 0; i < 60; ++i)
        p = &rig.Step();
    EXPECT_FLOAT_EQ(p->turn, 0.0f);
    EXPECT_FLOAT_EQ(p->accelerationEngineBackPercent, 1.0f) << "releasing keys leaves the engines";
}

TEST_F(KeyboardScheme, EngineKeysMoveTheirOwnCommandsWithinLimits) {
    struct Case {
        KeyCode key;
        float main, front, back, turn;
    };
    // The zeros matter as much as the limits, since a key must leave the other commands alone. A
    // lowers the back engine without steering, whereas D in the test above does both.
    const Case cases[] = {
        {KeyCode::LeftShift, 1, 0, 0, 0},  {KeyCode::LeftControl, -1, 0, 0, 0}, {KeyCode::E, 0, 1, 0, 0},
        {KeyCode::Q, 0, -1, 0, 0},         {KeyCode::A, 0, 0, -1, 0},           {KeyCode::LeftArrow, 0, 0, 0, -1},
        {KeyCode::RightArrow, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A new rig for each key starts all commands from zero again.
        Rig<KeyboardInput> rig;
        rig.Init();
        keys.Next().PressKey(c.key);
        const InputProperties* p = nullptr;
        for (int i = 0; i < 150; ++i)
            p = &rig.Step(); // 2.5 s: every command has hit its limit
        EXPECT_FLOAT_EQ(p->accelerationEngineMainPercent, c.main) << int(c.key);
        EXPECT_FLOAT_EQ(p->accelerationEngineFrontPercent, c.front) << int(c.key);
        EXPECT_FLOAT_EQ(p->accelerationEngineBackPercent, c.back) << int(c.key);
        EXPECT_FLOAT_EQ(p->turn, c.turn) << int(c.key);
        // `keys` outlives the rig, so a key left down would also act in the next case. The extra
        // step lets the release take effect.
        keys.Next().ReleaseKey(c.key);
        rig.Step();
    }
}

/// Half a second of Left Shift, Right Arrow and E on `Scheme`: the main and front levers and the helm move.
template <class Scheme> void KeysDrive(ScriptedInput& keys, const char* name) {
    Rig<Scheme> rig;
    rig.Init();
    keys.Next().PressKey(KeyCode::LeftShift).PressKey(KeyCode::RightArrow).PressKey(KeyCode::E);
    const InputProperties* p = nullptr;
    for (int i = 0; i < 30; ++i)
        p = &rig.Step();
    // 30 frames at 1 per second move the lever by 30 / 60 = 0.5.
    EXPECT_NEAR(rig.main->GetInput(), 0.5f, 0.02f) << name;
    EXPECT_FLOAT_EQ(p->accelerationEngineMainPercent, rig.main->GetInput()) << name;
    EXPECT_GT(p->accelerationEngineFrontPercent, 0.4f) << name;
    EXPECT_GT(p->turn, 0.3f) << name;
    // The caller runs several schemes on the same `keys`, so they must be up again before the next
    // one starts.
    keys.Next().ReleaseKey(KeyCode::LeftShift).ReleaseKey(KeyCode::RightArrow).ReleaseKey(KeyCode::E);
    for (int i = 0; i < 120; ++i)
        p = &rig.Step();
    EXPECT_FLOAT_EQ(p->turn, 0.0f) << name << ": the helm comes back";
    EXPECT_NEAR(p->accelerationEngineMainPercent, 0.5f, 0.02f) << name << ": the lever stays";
}

TEST_F(KeyboardScheme, DesktopKeysDriveBesideEveryOnScreenScheme) {
    // Nothing hands this object to the wheel scheme, so it must exist under this name before that
    // scheme is set up.
    GameObject::Create("SteeringWheel")->transform().SetPosition(Vector3(640, 360, 0));
    KeysDrive<ArrowsInput>(keys, "arrows");
    KeysDrive<WheelInput>(keys, "wheel");
    KeysDrive<TiltInput>(keys, "tilt");
}

TEST_F(KeyboardScheme, TiltSteersBySidewaysGravityTimesSensitivity) {
    Rig<TiltInput> rig;
    // Init would fix the sensitivity at 1, so the scheme is set up directly with 2.
    rig.scheme->InitializeInput(rig.main, rig.front, rig.back, false, 2.0f, 0, 0, 0);
    keys.Next().SetAcceleration(Vector3(0.125f, 0, -0.6f)); // an eighth of gravity to the right
    // Full helm; the common step then pulls toward the centre by one frame's turn speed.
    EXPECT_NEAR(rig.Step().turn, 1 - 1.6f / 60, 1e-5f);
    // A quarter of the tilt above gives a quarter of the helm, to the other side: -0.25. The pull
    // toward the centre now adds 1.6 / 60, leaving about -0.223.
    keys.Next().SetAcceleration(Vector3(-0.03125f, 0, -0.6f));
    EXPECT_NEAR(rig.Step().turn, -0.25f + 1.6f / 60, 1e-5f);
    rig.scheme->UpdateTilt(-0.4f);
    EXPECT_FLOAT_EQ(rig.scheme->origin, -0.4f);
}

TEST_F(KeyboardScheme, WheelFollowsTheMouseStopsAtOneTurnAndSpringsBack) {
    GameObject* wheel = GameObject::Create("SteeringWheel");
    wheel->transform().SetPosition(Vector3(640, 360, 0));
    Rig<WheelInput> rig;
    rig.Init();
    EXPECT_EQ(rig.scheme->CenterOfWheel(), Vector2(640, 360));
    // The mouse is put to the right of the centre before the grip, so that a wheel that turned to
    // the pointer's angle on being grabbed would be caught.
    keys.Next().MouseMove(Vector2(740, 360));
    rig.Step();
    UserInputManager::TriggerButtonDownEvent(wheel, -1); // the mouse grips the wheel
    rig.Step();
    EXPECT_FLOAT_EQ(rig.scheme->CurrentRotation(), 0.0f) << "grabbing does not make it jump";
    keys.Next().MouseMove(Vector2(640, 260)); // a quarter turn clockwise
    rig.Step();
    EXPECT_NEAR(rig.scheme->CurrentRotation(), 90, 1e-3f);
    // The drawn angle grows counter-clockwise, so 90 degrees clockwise reads as 270.
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 270, 1e-2f); // drawn turned clockwise
    // Two more full turns clockwise: the wheel stops at one turn.
    const Vector2 ring[] = {{540, 360}, {640, 460}, {740, 360}, {640, 260}};
    // Each point lies a quarter turn clockwise from the one before, beginning from the bottom
    // where the pointer is now. Two laps ask for 90 + 720 = 810 degrees in all. The steps are
    // small because a jump of half a turn would have no clear direction.
    for (int lap = 0; lap < 2; ++lap)
        for (Vector2 p : ring) {
            keys.Next().MouseMove(p);
            rig.Step();
        }
    EXPECT_FLOAT_EQ(rig.scheme->CurrentRotation(), 360.0f);
    // One whole turn of the wheel is full helm, less the one frame of pull toward the centre that
    // the tilt test also sees.
    EXPECT_NEAR(rig.scheme->inputProperties.turn, 1 - 1.6f / 60, 1e-5f);
    // Turning back leaves the stop at once.
    keys.Next().MouseMove(Vector2(740, 360));
    rig.Step();
    // 360 - 90 = 270: the turning beyond the stop is not stored. Had the 810 degrees been kept,
    // going back by 90 would still leave the wheel at its stop.
    EXPECT_NEAR(rig.scheme->CurrentRotation(), 270, 1e-3f);
    UserInputManager::TriggerButtonUpEvent(wheel, -1);
    // The wheel has 270 degrees to go, and 270 / 300 is 0.9 s or 54 frames, so it arrives on the
    // last one.
    for (int i = 0; i < 54; ++i)
        rig.Step(); // 0.9 s at 300 degrees per second
    EXPECT_FLOAT_EQ(rig.scheme->CurrentRotation(), 0.0f);
    // The centre follows the graphic when the layout moves it.
    wheel->transform().SetPosition(Vector3(200, 100, 0));
    rig.Step();
    EXPECT_EQ(rig.scheme->CenterOfWheel(), Vector2(200, 100));
}

TEST_F(KeyboardScheme, GamepadControlsRampTheirOwnCommandsAtKeyboardRates) {
    struct Case {
        const char* what;
        GamepadAxis axis;
        float axisValue;
        GamepadButton button;
        float main, front, back, turn;
    };
    // Count is one past the real axes and buttons, and serves here to mark a case that leaves that
    // control untouched.
    const GamepadAxis none = GamepadAxis::Count;
    const GamepadButton noButton = GamepadButton::Count;
    // The shoulders move the front and back engines together. The stick at 0.15 is inside its dead
    // zone, and the anchor button must not touch the helm or an engine.
    const Case cases[] = {
        {"left stick up", GamepadAxis::LeftY, 1, noButton, 1, 0, 0, 0},
        {"left stick down", GamepadAxis::LeftY, -1, noButton, -1, 0, 0, 0},
        {"right trigger", GamepadAxis::RightTrigger, 1, noButton, 1, 0, 0, 0},
        {"left trigger", GamepadAxis::LeftTrigger, 1, noButton, -1, 0, 0, 0},
        {"right stick left", GamepadAxis::RightX, -1, noButton, 0, 0, 0, -1},
        {"right stick in the dead zone", GamepadAxis::RightX, 0.15f, noButton, 0, 0, 0, 0},
        {"d-pad right", none, 0, GamepadButton::DPadRight, 0, 0, 0, 1},
        {"right shoulder", none, 0, GamepadButton::RightShoulder, 0, 1, 1, 0},
        {"left shoulder", none, 0, GamepadButton::LeftShoulder, 0, -1, -1, 0},
        {"anchor button", none, 0, GamepadButton::A, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Rig<GamepadInput> rig;
        rig.Init();
        // The connection and the control go into the same queued frame, so the single step below
        // already has to respond to both.
        ScriptedInput::Frame f = keys.Next().GamepadConnect(2); // any slot will do
        if (c.axis != none) f.GamepadAxisTo(2, c.axis, c.axisValue);
        if (c.button != noButton) f.GamepadPress(2, c.button);
        const InputProperties* p = &rig.Step();
        // Only cases that raise the main engine are measured after one frame; the others are
        // judged by where they end up.
        if (c.main > 0) {
            EXPECT_NEAR(p->accelerationEngineMainPercent, 1 / 60.0f, 1e-5f) << c.what << ": one frame";
        }
        // Either direction counts, hence the absolute value: one frame moves the helm by 3.2 / 60.
        if (c.turn != 0) {
            EXPECT_NEAR(std::fabs(p->turn), 3.2f / 60, 1e-5f) << c.what << ": as fast as a key";
        }
        // 2.5 s reach the limits from zero, and would also expose a slow drift in a command that
        // should stay at zero.
        for (int i = 0; i < 150; ++i)
            p = &rig.Step();
        EXPECT_FLOAT_EQ(p->accelerationEngineMainPercent, c.main) << c.what;
        EXPECT_FLOAT_EQ(p->accelerationEngineFrontPercent, c.front) << c.what;
        EXPECT_FLOAT_EQ(p->accelerationEngineBackPercent, c.back) << c.what;
        EXPECT_FLOAT_EQ(p->turn, c.turn) << c.what;
        EXPECT_FLOAT_EQ(rig.main->GetInput(), c.main) << c.what << ": written to the slider";
        // Unplugging stands in for releasing the control, so that it does not carry over into the
        // next case.
        keys.Next().GamepadDisconnect(2);
        rig.Step();
    }
}

TEST_F(KeyboardScheme, UnpluggedGamepadLetsTheHelmReturnAndKeepsTheEngines) {
    Rig<GamepadInput> rig;
    rig.Init(0.5f);
    keys.Next().GamepadConnect(0).GamepadAxisTo(0, GamepadAxis::RightX, 1).GamepadAxisTo(0, GamepadAxis::LeftY, 1);
    // 12 frames bring the helm to about 0.64 and the main engine from 0.5 to about 0.7, which the
    // two bounds below confirm before the pad is pulled.
    for (int i = 0; i < 12; ++i)
        rig.Step();
    ASSERT_GT(rig.scheme->inputProperties.turn, 0.5f);
    // Copied now, to be compared with the record after the pad has gone.
    const float main = rig.scheme->inputProperties.accelerationEngineMainPercent;
    ASSERT_GT(main, 0.6f);
    keys.Next().GamepadDisconnect(0);
    const InputProperties* p = nullptr;
    for (int i = 0; i < 60; ++i)
        p = &rig.Step();
    EXPECT_FLOAT_EQ(p->turn, 0.0f);
    EXPECT_FLOAT_EQ(p->accelerationEngineMainPercent, main) << "unplugging leaves the engines";
    // Slot 1 instead of 0: the scheme must not cling to the slot it used before.
    keys.Next().GamepadConnect(1).GamepadAxisTo(1, GamepadAxis::LeftY, -1); // plugged in again, elsewhere
    // From about 0.7 down to -1 takes 1.7 s, or 102 frames, so 150 leave a margin.
    for (int i = 0; i < 150; ++i)
        p = &rig.Step();
    EXPECT_FLOAT_EQ(p->accelerationEngineMainPercent, -1.0f);
}

TEST_F(ControlSchemes, FactoryBuildsEverySchemeAndTheGamepadValueComesLast) {
    EXPECT_EQ(int(InputOptions::Gamepad), 4) << "saved numbers of the other schemes keep their meaning";
    GameObject* holder = GameObject::Create("Holder");
    // The cast gives null for a scheme of another type as well as for no scheme, so each check
    // covers both.
    EXPECT_NE(dynamic_cast<KeyboardInput*>(CreateControlScheme(*holder, InputOptions::Keyboard)), nullptr);
    EXPECT_NE(dynamic_cast<WheelInput*>(CreateControlScheme(*holder, InputOptions::Wheel)), nullptr);
    EXPECT_NE(dynamic_cast<ArrowsInput*>(CreateControlScheme(*holder, InputOptions::Arrows)), nullptr);
    EXPECT_NE(dynamic_cast<TiltInput*>(CreateControlScheme(*holder, InputOptions::Tilt)), nullptr);
    EXPECT_NE(dynamic_cast<GamepadInput*>(CreateControlScheme(*holder, InputOptions::Gamepad)), nullptr);
    // 9 matches no scheme, as a damaged or foreign saved number might; the factory falls back to
    // the keyboard instead of returning null.
    EXPECT_NE(dynamic_cast<KeyboardInput*>(CreateControlScheme(*holder, InputOptions(9))), nullptr);
}

} // namespace
} // namespace portolan::testing
