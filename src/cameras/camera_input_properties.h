#pragma once
#include "platform/math/vector.h"

namespace portolan {

/// Camera gestures of one frame, owned by its CameraInput and handed out by reference.
struct CameraInputProperties {
    /// x from vertical finger movement, y from horizontal; 360 for a swipe across the screen.
    Vector2 rotateCamera;
    /// Positive when two fingers move together (camera out), negative when they move apart.
    float zoomInOutCamera = 0;
    /// Fingers down on the touch area now.
    int inputOnRotateZoomCameraButton = 0;
    /// The second tap of a double tap began this frame.
    bool doubleTap = false;
};

} // namespace portolan
