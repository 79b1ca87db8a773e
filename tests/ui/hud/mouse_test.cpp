#include <cmath>

#include <algorithm>

#include "cameras/camera_input.h"
#include "hud_fixture.h"
#include "input/wheel_input.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/slider.h"

namespace portolan::hud_testing {
namespace {

/// The console driven by a mouse alone, through the real input, UI system and wheel scheme.
class MouseTest : public HudTest {
public:
    void SetUp() override {
        HudTest::SetUp();
        Input::SetBackend(&script);
        Input::SetScreenSize(1920, 1080);
        ui.SetReadInput(true);
    }
    void TearDown() override {
        Input::SetBackend(nullptr);
        HudTest::TearDown();
    }
    /// One frame with the mouse at `p`, then the scheme reads its controls as the controller does.
    void MouseFrame(Vector2 p) {
        script.Next().MouseMove(p);
        Engine::RunFrame(1.0f / 60.0f);
        if (wheel) wheel->Advance(Time::DeltaTime());
    }
    void Press(Vector2 p) {
        script.Next().MouseMove(p).MouseDown(0);
        Engine::RunFrame(1.0f / 60.0f);
        if (wheel) wheel->Advance(Time::DeltaTime());
    }
    void Release(Vector2 p) {
        script.Next().MouseMove(p).MouseUp(0);
        Engine::RunFrame(1.0f / 60.0f);
        if (wheel) wheel->Advance(Time::DeltaTime());
    }
    Vector2 Centre(const std::string& name) {
        ui.UpdateLayout();
        return RectTransform::Of(*GameObject::Find(name)).screenRect().center();
    }

    ScriptedInput script;
    WheelInput* wheel = nullptr;
};

TEST_F(MouseTest, TheWheelTurnsUnderTheMouseAndTheLeverSetsTheEngine) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    wheel = GameObject::Create("Scheme")->AddComponent<WheelInput>();
    hud->UpdateInput(InputOptions::Wheel);
    Frames(2); // the console publishes the wheel's place on screen
    wheel->InitializeInput(hud->GetMainEngienScript(), hud->GetFrontEngienScript(), hud->GetBackEngienScript(), false,
                           1, 0, 0, 0);
    Vector2 c = Centre("SteeringWheel");
    EXPECT_NEAR(wheel->CenterOfWheel().x, c.x, 1.0f);
    EXPECT_NEAR(wheel->CenterOfWheel().y, c.y, 1.0f);

    // Grab the wheel at its top and drag a quarter turn clockwise to its right side.
    float r = 120;
    Press(c + Vector2(0, r));
    for (int i = 1; i <= 10; ++i) {
        float a = 1.5707963f * (1 - float(i) / 10);
        MouseFrame(c + Vector2(r * std::cos(a), r * std::sin(a)));
    }
    EXPECT_NEAR(wheel->CurrentRotation(), 90, 1.0f);
    // The scheme's common step then eases the turn toward the centre by 1.6 per second for the frame.
    EXPECT_NEAR(wheel->inputProperties.turn, 0.25f - 1.6f / 60.0f, 0.005f);
    EXPECT_NEAR(GameObject::Find("SteeringWheel")->transform().localEulerAngles().z, 270, 1.0f);
    Release(c + Vector2(r, 0));
    for (int i = 0; i < 30; ++i)
        MouseFrame(c + Vector2(r, 0));
    EXPECT_NEAR(wheel->CurrentRotation(), 0, 0.01f);

    // Drag the main lever from stop to full ahead.
    Slider* lever = GameObject::Find("MainEngineSlider")->GetComponent<Slider>();
    Vector2 knob = Centre("MainEngineSlider");
    Press(knob);
    for (int i = 1; i <= 5; ++i)
        MouseFrame(knob + Vector2(0, 40.0f * float(i)));
    Release(knob + Vector2(0, 200));
    EXPECT_FLOAT_EQ(lever->value(), 1.0f);
    EXPECT_FLOAT_EQ(wheel->inputProperties.accelerationEngineMainPercent, 1.0f);

    // Push the bow thruster a little and let go inside the dead zone: it snaps back to stop.
    Vector2 bow = Centre("FrontEngineSlider");
    Press(bow);
    MouseFrame(bow + Vector2(15, 0));
    Release(bow + Vector2(15, 0));
    EXPECT_FLOAT_EQ(wheel->inputProperties.accelerationEngineFrontPercent, 0.0f);

    // Buttons answer the mouse.
    std::vector<std::string> clicked;
    SubscriptionId id =
        UserInputManager::onButtonClick.Subscribe([&](GameObject* b, int) { clicked.push_back(b->name()); });
    for (const char* name : {"CameraButton", "LightsButton", "HornButton", "RadioButton", "ZoomInButton"}) {
        Vector2 p = Centre(name);
        Press(p);
        Release(p);
    }
    UserInputManager::onButtonClick.Unsubscribe(id);
    EXPECT_EQ(clicked,
              (std::vector<std::string>{"CameraButton", "LightsButton", "HornButton", "RadioButton", "ZoomInButton"}));
    // The wheel scheme hears the lights button.
    EXPECT_TRUE(wheel->inputProperties.lightsOn);
}

// The desktop's mouse is finger 0. A left drag turns the view only when it starts on the empty
// screen (the camera area behind the controls); a right or middle drag turns it from anywhere.
TEST_F(MouseTest, OnlyADragFromTheEmptyScreenOrWithTheRightButtonTurnsTheView) {
    Input::SetMouseAsTouch(true);
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    hud->UpdateInput(InputOptions::Wheel);
    auto* camera = GameObject::Create("CameraReader")->AddComponent<CameraInput>();
    camera->InitializeInput();
    std::vector<std::string> pressed;
    SubscriptionId id =
        UserInputManager::onButtonDown.Subscribe([&](GameObject* b, int) { pressed.push_back(b->name()); });
    // Drags 200 px left with `button`, reading the gestures each frame as the controller does;
    // returns the total turn.
    auto drag = [&](Vector2 from, int button) {
        float turned = 0;
        script.Next().MouseMove(from).MouseDown(button);
        Engine::RunFrame(1.0f / 60.0f);
        turned += std::fabs(camera->GetCameraInput().rotateCamera.y);
        for (int i = 1; i <= 10; ++i) {
            script.Next().MouseMove(from - Vector2(20.0f * float(i), 0));
            Engine::RunFrame(1.0f / 60.0f);
            turned += std::fabs(camera->GetCameraInput().rotateCamera.y);
        }
        script.Next().MouseMove(from - Vector2(200, 0)).MouseUp(button);
        Engine::RunFrame(1.0f / 60.0f);
        turned += std::fabs(camera->GetCameraInput().rotateCamera.y);
        Frames(2);
        return turned;
    };
    Frames(2);
    for (const char* control : {"MainEngineSlider", "FrontEngineSlider", "SteeringWheel", "LightsButton"}) {
        pressed.clear();
        EXPECT_EQ(drag(Centre(control), 0), 0.0f) << control;
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), std::string("MoveCameraButton")), 0) << control;
    }
    const Vector2 empty(1100, 600);
    pressed.clear();
    // The first 40 px pass the drag threshold; the other 160 turn the view.
    EXPECT_NEAR(drag(empty, 0), 360.0f * 160 / 1920, 0.5f);
    EXPECT_EQ(pressed, std::vector<std::string>{"MoveCameraButton"});

    Slider* lever = GameObject::Find("MainEngineSlider")->GetComponent<Slider>();
    const float before = lever->value();
    for (int button : {1, 2})
        EXPECT_NEAR(drag(Centre("MainEngineSlider"), button), 360.0f * 200 / 1920, 1.0f) << button;
    EXPECT_EQ(lever->value(), before);
    UserInputManager::onButtonDown.Unsubscribe(id);
    Input::SetMouseAsTouch(false);
}

} // namespace
} // namespace portolan::hud_testing
