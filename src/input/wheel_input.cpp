/*
 * Turns finger or mouse movement around an on-screen wheel into a steering command. A press
 * records which pointer owns the wheel; each Advance then adds that pointer's change of angle to
 * the accumulated rotation, or moves the rotation by keys or back to centre when nothing holds it.
 * The turn command is derived from that rotation before the base step runs.
 */
#include "input/wheel_input.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

void WheelInput::InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                                 AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                                 float leftSideAcc, float rightSideAcc) {
    wheelGraphic = GameObject::Find("SteeringWheel");
    ComputeCentre();
    GenericInput::InitializeInput(mainEngineScript, frontEngineScript, backEngineScript, lights, tiltSensitivity, acc,
                                  leftSideAcc, rightSideAcc);
}

void WheelInput::ComputeCentre() {
    if (!wheelGraphic) return;
    // Remembered so that Advance can tell when the graphic has moved and the centre must be worked
    // out again.
    oldWheel = wheelGraphic->transform().position();
    // A widget knows where it is drawn; otherwise the interface camera projects the graphic, and
    // without one the interface draws in screen space, where the position is the screen point.
    if (auto* rect = wheelGraphic->GetComponent<RectTransform>()) {
        centerOfWheel = rect->screenRect().center();
        return;
    }
    if (GameObject* canvasCamera = GameObject::Find("CanvasCamera"))
        if (auto* camera = canvasCamera->GetComponent<Camera>()) {
            Vector3 p = camera->WorldToScreenPoint(oldWheel);
            centerOfWheel = Vector2(p.x, p.y);
            return;
        }
    // Also reached when the CanvasCamera object exists but carries no Camera.
    centerOfWheel = Vector2(oldWheel.x, oldWheel.y);
}

void WheelInput::Pressed(GameObject* button, int id) {
    GenericInput::Pressed(button, id);
    if (button && button->name() == "SteeringWheel") {
        isFirstTouch = true;
        wheelPressed = true;
        touchId = id;
    }
}

void WheelInput::Released(GameObject* button, int id) {
    GenericInput::Released(button, id);
    if (button && button->name() == "SteeringWheel") wheelPressed = false;
}

void WheelInput::RotateGraphic() {
    if (wheelGraphic) wheelGraphic->transform().SetLocalEulerAngles(Vector3(0, 0, -currentSteerWheelRotation));
}

void WheelInput::SampleWheel(Vector2 p) {
    auto angleOf = [this](Vector2 q) { return std::atan2(centerOfWheel.y - q.y, centerOfWheel.x - q.x) * 57.29578f; };
    // The first sample after a press only sets the reference angle, so its delta is 0 and the
    // wheel does not jump to where it was grabbed.
    if (isFirstTouch) {
        oldAngle = angleOf(p);
        isFirstTouch = false;
    }
    actualAngle = angleOf(p);
    // Takes the shorter way round across the ±180 degree seam. From 170 to -170 the difference is
    // 340, which becomes -20; from -170 to 170 it is -340, which Repeat makes 20.
    deltaAngle = Mathf::Repeat(oldAngle - actualAngle, 360.0f);
    if (deltaAngle >= 360.0f) deltaAngle = 0.0f;
    if (deltaAngle > 180.0f) deltaAngle -= 360.0f;
    currentSteerWheelRotation += deltaAngle;
    // Movement past the stop is dropped, while oldAngle still follows the pointer below, so
    // turning back takes effect at once instead of first unwinding the excess.
    if (currentSteerWheelRotation > maxSteerWheelRotation) {
        currentSteerWheelRotation = maxSteerWheelRotation;
        deltaAngle = 0;
    } else if (currentSteerWheelRotation < -maxSteerWheelRotation) {
        currentSteerWheelRotation = -maxSteerWheelRotation;
        deltaAngle = 0;
    }
    RotateGraphic();
    oldAngle = actualAngle;
}

void WheelInput::Advance(float dt) {
    if (initialized) {
        if (wheelGraphic && wheelGraphic->transform().position() != oldWheel) ComputeCentre();
        // With the defaults, keys turn the wheel 1.6 * 360 = 576 degrees per second, and a
        // released wheel runs back from full lock in 360 / 300 = 1.2 seconds.
        if (!wheelPressed) {
            // Held keys turn the wheel as a hand would; let go, it runs back.
            if (const int keys = KeySteer(); keys != 0)
                currentSteerWheelRotation =
                    Mathf::Clamp(currentSteerWheelRotation + float(keys) * turnSpeed * maxSteerWheelRotation * dt,
                                 -maxSteerWheelRotation, maxSteerWheelRotation);
            else
                currentSteerWheelRotation = TowardZero(currentSteerWheelRotation, wheelReverseSpeed * dt);
            RotateGraphic();
        } else if (touchId == -1) {
            SampleWheel(Input::MousePosition());
        } else {
            // Touches are matched by finger id, not by index. If the finger is not in the list
            // this frame, the wheel holds its angle.
            for (int i = 0; i < Input::TouchCount(); ++i) {
                Touch touch = Input::GetTouch(i);
                if (touch.fingerId == touchId) SampleWheel(touch.position);
            }
        }
        // A rotation of 90 with a limit of 360 gives 0.25. The limit must not be 0.
        inputProperties.turn = currentSteerWheelRotation / maxSteerWheelRotation;
    }
    GenericInput::Advance(dt);
}

} // namespace portolan
