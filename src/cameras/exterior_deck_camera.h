#pragma once
#include "cameras/generic_camera_script.h"

namespace portolan {

/// A camera on deck: pitch within limits, yaw all round; a double tap does nothing here.
class ExteriorDeckCamera : public GenericCameraScript {
public:
    float resetSpeed = 0.5f;
    float upLimit = -44, downLimit = 34;
    float xVal = 0, yVal = 0;

    void InitializeCamera(Transform* target, QualityLevel qualityLevel, Transform* listenerHolder,
                          const CameraProperties& camProperties, float boatDimmensionMare, float boatDimmensionMica,
                          float backFocar, float frontFocar) override;
    void ResetCameraPosition(bool) override {}
    void RotateCamera(const Vector2& input, Transform* target) override;
    void ShakeCamera() override { ShakeWithin(1.0f / 10.0f); }
};

} // namespace portolan
