/*
 * Merges button events with per-frame polling into one gesture record. Pressed and Released count
 * the fingers on the camera area, and GetCameraInput uses that count to choose between rotation
 * and zoom before the mouse may override the result. The drag anchor and flags carry over from
 * frame to frame, so the polling has to run once per frame, after InitializeInput.
 */
#include "cameras/camera_input.h"

#include <cmath>

#include "input/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace portolan {

void CameraInput::InitializeInput() {
    // A second subscription would count each press twice and turn one finger into a pinch.
    if (initialized) return;
    UserInputManager::onButtonDown.Subscribe(this, &CameraInput::Pressed);
    UserInputManager::onButtonUp.Subscribe(this, &CameraInput::Released);
    initialized = true;
}

void CameraInput::DisableInput() {
    if (!initialized) return;
    initialized = false;
    UserInputManager::onButtonDown.Unsubscribe(this, &CameraInput::Pressed);
    UserInputManager::onButtonUp.Unsubscribe(this, &CameraInput::Released);
}

void CameraInput::Pressed(GameObject* button, int id) {
    if (!button || button->name() != rotateZoomCameraButton) return;
    // The count picks the slot: the first press fills x, the second fills y, and a third is
    // counted but its id is not kept.
    int count = ++cameraInputProperties.inputOnRotateZoomCameraButton;
    if (count == 1)
        inputIds.x = float(id);
    else if (count == 2)
        inputIds.y = float(id);
}

void CameraInput::Released(GameObject* button, int) {
    if (!button || button->name() != rotateZoomCameraButton) return;
    --cameraInputProperties.inputOnRotateZoomCameraButton;
}

CameraInputProperties& CameraInput::GetCameraInput() {
    CameraInputProperties& p = cameraInputProperties;
    if (!initialized) return p;
    p.doubleTap = false;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && t.tapCount == 2) p.doubleTap = true;

    const int fingers = p.inputOnRotateZoomCameraButton;
    if (fingers == 1) {
        p.rotateCamera = GetInputForRotate(int(inputIds.x));
        // The record outlives the frame, so an old pinch value would go on zooming if it were not
        // cleared.
        p.zoomInOutCamera = 0;
    } else if (fingers == 2) {
        p.zoomInOutCamera = GetInputForZoom(int(inputIds.x), int(inputIds.y));
        p.rotateCamera = Vector2::Zero();
        // Dropping the drag state makes a finger left over from the pinch start from a new anchor,
        // without a jump.
        startTouch = false;
        isMoving = false;
    } else {
        p.rotateCamera = GetInputForRotate(int(inputIds.x));
        startTouch = false;
        isMoving = false;
        p.zoomInOutCamera = 0;
        inputIds = Vector2::Zero();
    }
    // Desktop: the right or middle button orbits from anywhere, over the controls too, and never
    // fights a finger on the area.
    if (mouseButtonOrbit && fingers == 0) {
        const bool held = Input::GetMouseButton(1) || Input::GetMouseButton(2);
        const Vector2 mouse = Input::MousePosition();
        // The first held frame only stores the mouse position, as there is no earlier one to
        // measure from. Moving 192 pixels left on a 1920 pixel wide screen then gives y = 360 *
        // 192 / 1920 = 36.
        if (held && orbiting_) {
            const float w = float(Input::ScreenWidth() > 0 ? Input::ScreenWidth() : 1);
            const float h = float(Input::ScreenHeight() > 0 ? Input::ScreenHeight() : 1);
            p.rotateCamera =
                Vector2(angleMaxY * (orbitMouse_.y - mouse.y) / h, angleMaxX * (orbitMouse_.x - mouse.x) / w);
        }
        orbiting_ = held;
        orbitMouse_ = mouse;
    }
    // The wheel is the desktop's pinch; it never fights a real pinch.
    if (mouseWheelZoom && fingers < 2 && Input::TouchCount() == 0) {
        float wheel = Input::MouseScrollDelta().y;
        // Written only when the wheel turned. One notch of +1 gives -0.2, the same sign as fingers
        // moving apart.
        if (wheel != 0) p.zoomInOutCamera = -wheel * wheelZoomPerNotch;
    }
    return p;
}

Vector2 CameraInput::GetInputForRotate(int touchId) {
    if (touchId != 0) return Vector2::Zero();
    if (Input::TouchCount() == 0) {
        posX = posY = 0;
    } else {
        // Always the first touch of the screen, whatever its finger id.
        const Touch t = Input::GetTouch(0);
        if (!startTouch) {
            startTouch = true;
            touchPosition = t.position;
            posX = posY = 0;
        }
        if (startTouch && !isMoving) {
            // The dead zone is 0.2 * speed, so 20 pixels at the default 100. An axis that crosses
            // it is anchored again, so the drag starts from zero there instead of jumping by those
            // pixels.
            if (std::fabs((touchPosition.x - t.position.x) / speed) > 0.2f) {
                isMoving = true;
                touchPosition.x = t.position.x;
            }
            if (std::fabs((touchPosition.y - t.position.y) / speed) > 0.2f) {
                isMoving = true;
                touchPosition.y = t.position.y;
            }
        }
        if (isMoving) {
            const float w = float(Input::ScreenWidth() > 0 ? Input::ScreenWidth() : 1);
            const float h = float(Input::ScreenHeight() > 0 ? Input::ScreenHeight() : 1);
            // The axes cross over: horizontal movement gives posY. Moving the anchor along makes
            // this a per-frame difference, so a resting finger gives zero.
            posY = angleMaxX * (touchPosition.x - t.position.x) / w;
            touchPosition.x = t.position.x;
            posX = angleMaxY * (touchPosition.y - t.position.y) / h;
            touchPosition.y = t.position.y;
        }
    }
    returnedValues = Vector2(posX, posY);
    return returnedValues;
}

float CameraInput::GetInputForZoom(int first, int second) {
    const int count = Input::TouchCount();
    // The stored ids serve as indices into the current touches, so they are checked against the
    // count first.
    if (first < 0 || second < 0 || first >= count || second >= count) return 0;
    const Touch a = Input::GetTouch(first);
    const Touch b = Input::GetTouch(second);
    // Last frame's finger distance is rebuilt from the deltas. Going from 300 to 400 pixels apart
    // on a 1000 pixel wide screen gives -0.1.
    const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
    const float current = (a.position - b.position).Magnitude();
    const float w = float(Input::ScreenWidth() > 0 ? Input::ScreenWidth() : 1);
    return (previous - current) / w;
}

} // namespace portolan
