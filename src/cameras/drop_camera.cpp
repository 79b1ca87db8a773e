/*
 * Holds a point beside the ship's course, turning towards the ship on each Follow and moving on
 * when it is too far off.
 */
#include "cameras/drop_camera.h"

#include "platform/core/transform.h"

namespace portolan {

void DropCamera::InitializeCamera(Transform* newTarget, QualityLevel qualityLevel, Transform* listenerHolder,
                                  const CameraProperties&, float, float, float, float) {
    SetCameraLayers(qualityLevel);
    StoreListener(listenerHolder);
    SetTarget(newTarget);
    Reposition();
}

void DropCamera::Reposition() {
    if (!target) return;
    // The defaults start about 27 units from a ship at height 0, which must stay below
    // repositionDistance or each step would jump.
    Vector3 p = target->position() - target->right() * leftOffset + target->forward() * aheadOffset;
    // This height is a world height, not an offset from the ship.
    p.y = height;
    transform().SetPosition(p);
    transform().LookAt(target->position());
}

void DropCamera::Follow(const Vector3& velocity, const Vector3& acceleration, float distance) {
    GenericCameraScript::Follow(velocity, acceleration, distance);
    if (!target) return;
    transform().LookAt(target->position());
    if (Vector3::Distance(transform().position(), target->position()) > repositionDistance) Reposition();
    FitNearPlane(Vector3::Distance(transform().position(), target->position()));
}

} // namespace portolan
