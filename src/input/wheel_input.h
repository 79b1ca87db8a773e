#pragma once
#include "input/generic_input.h"
#include "platform/math/vector.h"

namespace portolan {

/// An on-screen steering wheel ("SteeringWheel") turned with one finger or the mouse; it stops at
/// one full turn either way and springs back when released.
class WheelInput : public GenericInput {
public:
    void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                         AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                         float leftSideAcc, float rightSideAcc) override;
    void Pressed(GameObject* button, int id) override;
    void Released(GameObject* button, int id) override;
    void Advance(float dt) override;

    float CurrentRotation() const { return currentSteerWheelRotation; }
    Vector2 CenterOfWheel() const { return centerOfWheel; }

    float maxSteerWheelRotation = 360;
    float wheelReverseSpeed = 300; ///< degrees per second back to the centre when released

private:
    void ComputeCentre();
    void SampleWheel(Vector2 p);
    void RotateGraphic();

    Ref<GameObject> wheelGraphic;
    Vector2 centerOfWheel;
    Vector3 oldWheel;
    bool wheelPressed = false;
    bool isFirstTouch = false;
    int touchId = -1;
    float oldAngle = 0;
    float actualAngle = 0;
    float deltaAngle = 0;
    float currentSteerWheelRotation = 0;
};

} // namespace portolan
