#pragma once
#include "cameras/generic_camera_script.h"

namespace portolan {

/// The bridge camera: the player turns the view within pitch and yaw limits; a double tap turns
/// it back to straight ahead in resetSpeed seconds.
class InteriorCamera : public GenericCameraScript {
public:
    float resetSpeed = 0.5f;
    float upLimit = -44, downLimit = 34;
    float leftLimit = -45, rightLimit = 28;
    float xVal = 0, yVal = 0;

    void InitializeCamera(Transform* target, QualityLevel qualityLevel, Transform* listenerHolder,
                          const CameraProperties& camProperties, float boatDimmensionMare, float boatDimmensionMica,
                          float backFocar, float frontFocar) override;
    bool IsInteriorCamera() const override { return true; }
    void ResetCameraPosition(bool doubleTap) override;
    void RotateCamera(const Vector2& input, Transform* target) override;
    void ShakeCamera() override { ShakeWithin(1.0f / 40.0f); }

private:
    Routine ResetRoutine();
};

} // namespace portolan
