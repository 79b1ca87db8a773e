/*
 * Feeds scripted touches and mouse events to CameraInput and checks the rotation, zoom and double
 * tap it reports. A finger matters through two channels: the script supplies its position, and a
 * button event says which object it landed on, so tests raise both. Step then advances one frame
 * and reads the result. Rotation is scaled to 360 degrees per screen width or height, and zoom to
 * the screen width.
 */
#include <gtest/gtest.h>

#include "cameras/camera_input.h"
#include "input/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/engine_fixture.h"

namespace portolan::testing {
namespace {

// One camera-input reader, the touch area and a second button, with scripted fingers.
class CameraInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetBackend(&script);
        // The expected angles and zoom values in the tests divide by this size, so changing it
        // means changing them too.
        Input::SetScreenSize(1280, 720);
        area = GameObject::Create("MoveCameraButton");
        other = GameObject::Create("CameraButton");
        input = GameObject::Create("Reader")->AddComponent<CameraInput>();
        input->InitializeInput();
    }
    void TearDown() override {
        // The reader is disabled while its object still exists, and the backend is cleared because
        // the script is a member that dies with the fixture.
        input->DisableInput();
        Input::SetBackend(nullptr);
        EngineTest::TearDown();
    }
    // Runs one frame and reads the gestures as the sailing controller does.
    CameraInputProperties Step() {
        // Scripted frames count from 0, so the first Step plays At(0) and a test has to number its
        // later events by the steps taken so far.
        Frames(1);
        return input->GetCameraInput();
    }
    ScriptedInput script;
    GameObject* area = nullptr;
    GameObject* other = nullptr;
    CameraInput* input = nullptr;
};

TEST_F(CameraInputTest, DragCountsOnlyAfterTwentyPixels) {
    script.At(0).TouchBegin(0, {600, 300});
    UserInputManager::TriggerButtonDownEvent(area, 0);
    EXPECT_EQ(Step().rotateCamera.y, 0);
    script.At(1).TouchMove(0, {585, 300}); // 15 px: below the threshold
    EXPECT_EQ(Step().rotateCamera.y, 0);
    script.At(2).TouchMove(0, {579, 300}); // 21 px: the drag starts, this movement is not counted
    EXPECT_EQ(Step().rotateCamera.y, 0);
    script.At(3).TouchMove(0, {569, 300}); // from now on every pixel counts
    // Moving 10 px to the left gives 3600 / 1280 = 2.8 degrees. The 21 px before it are not made
    // up for.
    EXPECT_NEAR(Step().rotateCamera.y, 360.0f * 10 / 1280, 1e-4f);
    script.At(4).TouchMove(0, {569, 280}); // dragging down (the origin is bottom-left) gives positive x
    CameraInputProperties p = Step();
    EXPECT_NEAR(p.rotateCamera.x, 360.0f * 20 / 720, 1e-4f);
    EXPECT_EQ(p.rotateCamera.y, 0);
}

TEST_F(CameraInputTest, FullWidthSwipeIsJustUnder360) {
    script.At(0).TouchBegin(0, {1279, 300});
    UserInputManager::TriggerButtonDownEvent(area, 0);
    float total = Step().rotateCamera.y;
    int frame = 1;
    // The finger makes 127 moves of 10 px, 1270 px in all, which would be 357.2 degrees. The drag
    // threshold takes a little off that, and the lower bound of 340 leaves about 60 px for it.
    for (float x = 1269; x >= 0; x -= 10, ++frame) {
        script.At(frame).TouchMove(0, {x, 300});
        total += Step().rotateCamera.y;
    }
    EXPECT_LT(total, 360.0f);
    EXPECT_GT(total, 340.0f);
}

TEST_F(CameraInputTest, TwoFingersPinchAndThenDragAgainWithThreshold) {
    script.At(0).TouchBegin(0, {500, 300}).TouchBegin(1, {700, 300});
    UserInputManager::TriggerButtonDownEvent(area, 0);
    UserInputManager::TriggerButtonDownEvent(area, 1);
    EXPECT_EQ(input->InputIds(), Vector2(0, 1));
    // Sets the starting distance of 200 px. It then grows to 300 and shrinks to 240, hence the
    // changes of -100 and +60 below.
    Step();
    script.At(1).TouchMove(0, {450, 300}).TouchMove(1, {750, 300}); // apart: negative
    CameraInputProperties p = Step();
    EXPECT_NEAR(p.zoomInOutCamera, -100.0f / 1280, 1e-5f);
    EXPECT_EQ(p.rotateCamera, Vector2::Zero());
    script.At(2).TouchMove(0, {480, 300}).TouchMove(1, {720, 300}); // together: positive
    EXPECT_NEAR(Step().zoomInOutCamera, 60.0f / 1280, 1e-5f);
    // Lift the second finger: back to rotation, and the drag threshold applies again.
    script.At(3).TouchEnd(1);
    UserInputManager::TriggerButtonUpEvent(area, 1);
    p = Step();
    EXPECT_EQ(p.zoomInOutCamera, 0);
    // 10 px from where the finger stood at 480. It would rotate the view if the earlier movement
    // still counted towards the threshold.
    script.At(4).TouchMove(0, {470, 300});
    EXPECT_EQ(Step().rotateCamera.y, 0);
}

TEST_F(CameraInputTest, OnlyTheFirstFingerOnTheScreenRotatesAndOtherButtonsAreIgnored) {
    // A finger elsewhere first, then one on the area: the area's finger has id 1.
    script.At(0).TouchBegin(0, {100, 100});
    Step();
    script.At(1).TouchBegin(1, {600, 300});
    UserInputManager::TriggerButtonDownEvent(other, 0);
    UserInputManager::TriggerButtonDownEvent(area, 1);
    Step();
    EXPECT_EQ(input->properties().inputOnRotateZoomCameraButton, 1);
    // Both fingers move 30 px a frame, well over the threshold, so a zero rotation cannot be put
    // down to a drag that is too short.
    for (int f = 2; f < 8; ++f) {
        script.At(f).TouchMove(1, {600 - 30.0f * float(f), 300}).TouchMove(0, {100 - 30.0f * float(f), 100});
        EXPECT_EQ(Step().rotateCamera, Vector2::Zero()) << f;
    }
}

TEST_F(CameraInputTest, LastFingerLeavingGivesAtMostOneMoreFrame) {
    script.At(0).TouchBegin(0, {600, 300}).TouchBegin(1, {100, 100});
    UserInputManager::TriggerButtonDownEvent(area, 0);
    Step();
    // 25 px a frame gets the drag going, so there is a rotation in progress when the finger lifts.
    for (int f = 1; f <= 3; ++f) {
        script.At(f).TouchMove(0, {600 - 25.0f * float(f), 300});
        Step();
    }
    UserInputManager::TriggerButtonUpEvent(area, 0);
    script.At(4).TouchEnd(0).TouchMove(1, {60, 100});
    Step(); // may still rotate once
    // The remaining finger is now the first on the screen but was never reported on the area, so
    // its movement must not take over the rotation.
    for (int f = 5; f < 9; ++f) {
        script.At(f).TouchMove(1, {60 - 30.0f * float(f), 100});
        EXPECT_EQ(Step().rotateCamera, Vector2::Zero()) << f;
    }
}

TEST_F(CameraInputTest, DoubleTapLastsOneFrame) {
    // The second touch lands in frame 3, about 2 px from the first. The flag shows in that frame,
    // as the finger goes down, and is gone in the next.
    script.At(0).TouchBegin(0, {300, 300});
    script.At(1).TouchEnd(0);
    script.At(3).TouchBegin(0, {302, 301});
    std::vector<bool> seen;
    for (int f = 0; f < 6; ++f)
        seen.push_back(Step().doubleTap);
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, false}));
}

TEST_F(CameraInputTest, BeforeInitialisingTheRecordStaysZero) {
    CameraInput* fresh = GameObject::Create("Fresh")->AddComponent<CameraInput>();
    script.At(0).TouchBegin(0, {600, 300});
    UserInputManager::TriggerButtonDownEvent(area, 0);
    // Frames is used instead of Step because Step reads the fixture's own reader, which is
    // initialised and does react to this event.
    Frames(1);
    const CameraInputProperties& p = fresh->GetCameraInput();
    EXPECT_EQ(p.inputOnRotateZoomCameraButton, 0);
    EXPECT_EQ(p.rotateCamera, Vector2::Zero());
    EXPECT_EQ(p.zoomInOutCamera, 0);
}

TEST_F(CameraInputTest, MouseWheelZoomsAndMouseDragRotatesAsTheFirstTouch) {
    Input::SetMouseAsTouch(true);
    script.At(0).Scroll({0, 1}); // away from the user: in
    EXPECT_LT(Step().zoomInOutCamera, 0);
    script.At(1).Scroll({0, -2});
    EXPECT_GT(Step().zoomInOutCamera, 0);
    // Nothing is scrolled in this frame, so zoom must drop back to zero and not carry over. It
    // also uses up frame 2, which is why the next scripted event is at 3.
    EXPECT_EQ(Step().zoomInOutCamera, 0);
    // The left button is finger 0; the area reports it with that id.
    script.At(3).MouseMove({700, 300}).MouseDown(0);
    UserInputManager::TriggerButtonDownEvent(area, 0);
    Step();
    float total = 0;
    // The mouse goes from 700 to 520, leftwards, which is positive. Just the sign is checked, as
    // the exact angle depends on how much the threshold swallows.
    for (int f = 4; f < 10; ++f) {
        script.At(f).MouseMove({700 - 30.0f * float(f - 3), 300});
        total += Step().rotateCamera.y;
    }
    EXPECT_GT(total, 0);
}

} // namespace
} // namespace portolan::testing
