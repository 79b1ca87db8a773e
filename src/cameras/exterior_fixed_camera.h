#pragma once
#include "cameras/generic_camera_script.h"

namespace portolan {

/// A camera fixed to the ship where its template put it; it only shakes.
class ExteriorFixedCamera : public GenericCameraScript {
public:
    void ShakeCamera() override { ShakeWithin(1.0f); }
};

} // namespace portolan
