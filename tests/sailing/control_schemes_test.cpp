/*
 * Checks how the input schemes turn button events and throttle sliders into an InputProperties
 * record. Most tests build a Rig, initialise it, fire events through the static UserInputManager
 * and then step, which runs one engine frame before asking the scheme for its record. Events
 * therefore show in the record only after the next step. The last test works on a slider alone,
 * without a scheme.
 */
#include <gtest/gtest.h>

#include "input/acceleration_script.h"
#include "input/arrows_input.h"
#include "input/keyboard_input.h"
#include "input/user_input_manager.h"
#include "platform/core/time.h"
#include "sailing_fixture.h"

namespace portolan::testing {
namespace {

/// A scheme with its three throttle sliders, as the in-game display provides them.
template <class Scheme>
struct Rig {
    GameObject* root = GameObject::Create("Controls");
    GameObject* turnLeft = GameObject::Create("TurnLeft");
    GameObject* turnRight = GameObject::Create("TurnRight");
    GameObject* lights = GameObject::Create("LightsButton");
    AccelerationScript* main = GameObject::Create("MainSlider")->AddComponent<AccelerationScript>();
    AccelerationScript* front = GameObject::Create("FrontSlider")->AddComponent<AccelerationScript>();
    AccelerationScript* back = GameObject::Create("BackSlider")->AddComponent<AccelerationScript>();
    // Members initialise in declaration order, so root has to stay declared above this line, which
    // dereferences it.
    Scheme* scheme = root->AddComponent<Scheme>();

    void Init(float acc = 0, float frontAcc = 0, float backAcc = 0, bool lightsOn = false) {
        scheme->InitializeInput(main, front, back, lightsOn, 1.0f, acc, frontAcc, backAcc);
    }
    /// One frame of the engine, then the scheme's step of that frame.
    InputProperties& Step() {
        Engine::RunFrame(kFrame);
        return scheme->GetUserInput();
    }
};

using ControlSchemes = SailingTest;

TEST_F(ControlSchemes, HeldTurnButtonMovesTurnAtTwiceTheTurnSpeedAndCaps) {
    Rig<ArrowsInput> rig;
    rig.Init();
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    float turn = 0;
    for (int i = 0; i < 6; ++i) turn = rig.Step().turn;
    // Six frames at 3.2 per second give 6 * 3.2 / 60 = 0.32. The 3.2 is twice the 1.6 that the
    // release test below uses.
    EXPECT_NEAR(turn, 6 * 3.2f / 60.0f, 1e-4f);
    for (int i = 0; i < 30; ++i) turn = rig.Step().turn;
    // Without the cap, 36 frames would have reached 36 * 3.2 / 60 = 1.92.
    EXPECT_FLOAT_EQ(turn, 1.0f); // full in about 0.31 s, never beyond
}

TEST_F(ControlSchemes, BothTurnButtonsCancelAndTurnStaysPut) {
    Rig<ArrowsInput> rig;
    rig.Init();
    UserInputManager::TriggerButtonDownEvent(rig.turnLeft, 0);
    for (int i = 0; i < 6; ++i) rig.Step();
    float held = rig.scheme->inputProperties.turn;
    // Left is the negative side, and six frames give about -0.32. The guard matters because a turn
    // still at zero would pass the loop below without proving anything.
    ASSERT_LT(held, -0.2f);
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(rig.Step().turn, held);
}

TEST_F(ControlSchemes, ReleasedTurnReturnsByOnePhysicsStepPlusTurnSpeedPerFrame) {
    Rig<ArrowsInput> rig;
    rig.Init();
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    // Ten frames bring the turn to about 0.53, far enough from zero that the single return step
    // measured below is not cut short at the centre.
    for (int i = 0; i < 10; ++i) rig.Step();
    float before = rig.scheme->inputProperties.turn;
    UserInputManager::TriggerButtonUpEvent(rig.turnRight, 0);
    float after = rig.Step().turn;
    EXPECT_NEAR(before - after, Time::FixedDeltaTime() + 1.6f / 60.0f, 1e-5f);
    for (int i = 0; i < 60; ++i) after = rig.Step().turn;
    // The 1.6 part alone would cover 1.6 in 60 frames, so the turn has long arrived and must rest
    // at exactly zero without swinging to the other side.
    EXPECT_FLOAT_EQ(after, 0.0f);
}

TEST_F(ControlSchemes, SchemeSubscribesOnceAndDisableStopsIt) {
    Rig<ArrowsInput> rig;
    rig.Init();
    rig.Init(); // a second initialisation must not subscribe twice
    UserInputManager::TriggerButtonClickEvent(rig.lights, -1);
    EXPECT_TRUE(rig.Step().lightsOn);
    rig.scheme->DisableInput();
    UserInputManager::TriggerButtonClickEvent(rig.lights, -1);
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    InputProperties& p = rig.Step();
    // The record keeps the state it had when input was disabled: the lights stay on, since the
    // second click no longer reaches the scheme.
    EXPECT_TRUE(p.lightsOn);
    EXPECT_FLOAT_EQ(p.turn, 0.0f);
}

TEST_F(ControlSchemes, SlidersAreTheAuthorityForEngineCommands) {
    Rig<ArrowsInput> rig;
    rig.Init(0.7f, -0.4f, 0.3f);
    InputProperties& p = rig.Step();
    EXPECT_FLOAT_EQ(p.accelerationEngineMainPercent, 0.7f);
    EXPECT_FLOAT_EQ(p.accelerationEngineFrontPercent, -0.4f);
    EXPECT_FLOAT_EQ(p.accelerationEngineBackPercent, 0.3f);
    // A value written only into the record does not survive the step.
    p.accelerationEngineMainPercent = 0.1f;
    // Each step copies the slider values over the record, so a lasting change has to be made on
    // the sliders, as SetAccelerationToIdle does.
    EXPECT_FLOAT_EQ(rig.Step().accelerationEngineMainPercent, 0.7f);
    rig.scheme->SetAccelerationToIdle();
    EXPECT_FLOAT_EQ(rig.main->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(rig.front->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(rig.back->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(rig.Step().accelerationEngineMainPercent, 0.0f);
}

TEST_F(ControlSchemes, UninitialisedSchemeReturnsItsRecordUnchanged) {
    Rig<ArrowsInput> rig;
    UserInputManager::TriggerButtonDownEvent(rig.turnRight, 0);
    InputProperties& p = rig.Step();
    EXPECT_FLOAT_EQ(p.turn, 0.0f);
    EXPECT_FALSE(p.lightsOn);
    EXPECT_EQ(&p, &rig.scheme->GetUserInput()); // the same record every time
}

TEST_F(ControlSchemes, KeyboardIgnoresOnScreenButtons) {
    Rig<KeyboardInput> rig;
    rig.Init(0.5f);
    UserInputManager::TriggerButtonClickEvent(rig.lights, -1);
    UserInputManager::TriggerButtonDownEvent(rig.turnLeft, 0);
    InputProperties& p = rig.Step();
    EXPECT_FALSE(p.lightsOn);
    EXPECT_FLOAT_EQ(p.turn, 0.0f);
    // The throttle still comes from the slider, so this scheme drops only the button events and
    // not the whole on-screen display.
    EXPECT_FLOAT_EQ(p.accelerationEngineMainPercent, 0.5f);
}

TEST_F(ControlSchemes, ThrottleDeadZoneSnapsOnlyStrictlyInside) {
    struct Case {
        float released, expected;
    };
    // The zone is |value| < 0.2: 0.19 snaps to 0, while 0.2 itself stays, on both sides of zero.
    for (Case c : {Case{0.19f, 0}, Case{-0.19f, 0}, Case{0.2f, 0.2f}, Case{-0.2f, -0.2f}, Case{0.0f, 0},
                   Case{0.8f, 0.8f}}) {
        AccelerationScript* slider = GameObject::Create("Slider")->AddComponent<AccelerationScript>();
        // Initialize places the slider at the value, and the snap is expected once the pointer is
        // released.
        slider->Initialize(c.released);
        slider->OnPointerUp();
        EXPECT_FLOAT_EQ(slider->GetInput(), c.expected) << "released at " << c.released;
    }
}

} // namespace
} // namespace portolan::testing
