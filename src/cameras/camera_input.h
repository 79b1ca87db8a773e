#pragma once
#include <string>

#include "cameras/camera_input_properties.h"
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace portolan {

class GameObject;

/// Turns fingers on the transparent "MoveCameraButton" area into camera gestures: one finger drags
/// (rotation), two pinch (zoom), and a double tap anywhere resets. On the desktop the left mouse
/// button is the first touch, the right and middle buttons orbit from anywhere and the mouse wheel
/// zooms.
class CameraInput : public Component {
public:
    static constexpr const char* rotateZoomCameraButton = "MoveCameraButton";

    /// Subscribes to the button hub once.
    void InitializeInput();
    void DisableInput();
    /// Once per frame; the same record every time.
    CameraInputProperties& GetCameraInput();
    virtual Vector2 GetInputForRotate(int touchId);
    virtual float GetInputForZoom(int touchIdFirst, int touchIdSecond);

    void Pressed(GameObject* button, int id);
    void Released(GameObject* button, int id);

    bool IsInitialized() const { return initialized; }
    const CameraInputProperties& properties() const { return cameraInputProperties; }
    Vector2 InputIds() const { return inputIds; }

    float speed = 100;
    float angleMaxX = 360, angleMaxY = 360;
    /// Zoom input of one wheel notch (a notch away from the user zooms in).
    float wheelZoomPerNotch = 0.2f;
    bool mouseWheelZoom = true;
    /// Dragging with the right or middle mouse button turns the view from anywhere on the screen.
    bool mouseButtonOrbit = true;

    void OnDestroy() override { DisableInput(); }

private:
    CameraInputProperties cameraInputProperties;
    Vector2 inputIds;
    bool initialized = false;
    bool startTouch = false;
    bool isMoving = false;
    Vector2 touchPosition;
    float posX = 0, posY = 0;
    Vector2 returnedValues;
    bool orbiting_ = false;
    Vector2 orbitMouse_;
};

} // namespace portolan
