#include "cameras/look_at_camera.h"

#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"

namespace portolan {

void LookAtCamera::Start() {
    if (!lookAtCamera) lookAtCamera = Camera::main();
    if (lookOnlyOnAwake) Face();
}

void LookAtCamera::LateUpdate() {
    if (lookOnlyOnAwake) return;
    // The active camera changes with the rigs; follow whichever is main now.
    if (!lookAtCamera || !lookAtCamera->isActiveAndEnabled()) lookAtCamera = Camera::main();
    Face();
}

void LookAtCamera::Face() {
    if (!lookAtCamera) return;
    // Text and quads are read looking along their +z, so +z points away from the camera.
    Vector3 d = transform().position() - lookAtCamera->transform().position();
    if (d.SqrMagnitude() > 1e-8f) transform().SetRotation(Quaternion::LookRotation(d));
}

} // namespace portolan
