#pragma once
#include "cameras/generic_camera_script.h"

namespace portolan {

/// Waits ahead of the ship and watches it pass; once the ship is more than repositionDistance
/// away, it jumps ahead again. Hangs at the scene root.
class DropCamera : public GenericCameraScript {
public:
    float leftOffset = 7, aheadOffset = 25, height = 8;
    float repositionDistance = 30;

    void InitializeCamera(Transform* target, QualityLevel qualityLevel, Transform* listenerHolder,
                          const CameraProperties& camProperties, float boatDimmensionMare, float boatDimmensionMica,
                          float backFocar, float frontFocar) override;
    void Follow(const Vector3& velocity, const Vector3& acceleration, float distance) override;
    bool IsFixedCamera() const override { return true; }
    void Reposition();
};

} // namespace portolan
