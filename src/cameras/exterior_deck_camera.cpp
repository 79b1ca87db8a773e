/*
 * Turns the deck view by adding each input step to a held pitch and yaw and rewriting the pivot's
 * local angles from them, so the pivot is never read back.
 */
#include "cameras/exterior_deck_camera.h"

#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace portolan {

void ExteriorDeckCamera::InitializeCamera(Transform*, QualityLevel qualityLevel, Transform* listenerHolder,
                                          const CameraProperties& props, float, float, float, float) {
    SetCameraLayers(qualityLevel);
    StoreListener(listenerHolder);
    upLimit = props.upLimitDeck;
    downLimit = props.downLimitDeck;
}

void ExteriorDeckCamera::RotateCamera(const Vector2& input, Transform*) {
    if ((input.x == 0 && input.y == 0) || !rotateAroundTransform) return;
    const float x = Mathf::Clamp(input.x, -1.5f, 1.5f);
    const float y = Mathf::Clamp(input.y, -3.0f, 3.0f);
    // upLimit is the lower number: with the defaults, -44 plus -1.5 stays -44.
    xVal = Mathf::Clamp(xVal + x, upLimit, downLimit);
    yVal -= y;
    rotateAroundTransform->SetLocalEulerAngles(Vector3(xVal, yVal, 0));
}

} // namespace portolan
