/*
 * Holds the bridge view's pitch and yaw, adds clamped input to them and writes them to the pivot.
 * A double tap starts a coroutine that turns the pivot back over several frames; resetPress shuts
 * out RotateCamera until it ends, so the two do not fight over the rotation.
 */
#include "cameras/interior_camera.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

namespace portolan {

void InteriorCamera::InitializeCamera(Transform* newTarget, QualityLevel qualityLevel, Transform* listenerHolder,
                                      const CameraProperties& props, float mare, float mica, float back, float front) {
    GenericCameraScript::InitializeCamera(newTarget, qualityLevel, listenerHolder, props, mare, mica, back, front);
    upLimit = props.upLimit;
    downLimit = props.downLimit;
    leftLimit = props.leftLimit;
    rightLimit = props.rightLimit;
    xVal = upLimit;
}

void InteriorCamera::RotateCamera(const Vector2& input, Transform*) {
    if (resetPress || !rotateAroundTransform) return;
    Vector2 in = input;
    if (in.x != 0 || in.y != 0) {
        in.x = Mathf::Clamp(in.x, -1.5f, 1.5f);
        in.y = Mathf::Clamp(in.y, -3.0f, 3.0f);
    }
    xVal = Mathf::Clamp(xVal + in.x, upLimit, downLimit);
    yVal = Mathf::Clamp(yVal - in.y, leftLimit, rightLimit);
    rotateAroundTransform->SetLocalEulerAngles(Vector3(xVal, yVal, 0));
}

void InteriorCamera::ResetCameraPosition(bool doubleTap) {
    if (!doubleTap || resetPress) return;
    resetPress = true;
    StartCoroutine(ResetRoutine());
}

Routine InteriorCamera::ResetRoutine() {
    // The starting angle is kept so the turn runs at constant speed: 40 degrees over 0.5 s moves
    // 1.6 degrees in a 0.02 s frame, where using the shrinking remainder would slow each step.
    const float angle = rotateAroundTransform
                            ? Quaternion::Angle(rotateAroundTransform->localRotation(), Quaternion::Identity())
                            : 0.0f;
    while (rotateAroundTransform &&
           Quaternion::Angle(rotateAroundTransform->localRotation(), Quaternion::Identity()) > 1e-3f) {
        rotateAroundTransform->SetLocalRotation(Quaternion::RotateTowards(
            rotateAroundTransform->localRotation(), Quaternion::Identity(), angle * Time::DeltaTime() / resetSpeed));
        co_await NextFrame();
    }
    if (rotateAroundTransform) rotateAroundTransform->SetLocalRotation(Quaternion::Identity());
    // Cleared along with the pivot, or the next RotateCamera would jump back to the old angles.
    xVal = yVal = 0;
    resetPress = false;
}

} // namespace portolan
