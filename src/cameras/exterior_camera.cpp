/*
 * Orbits the ship on an ellipse whose size follows zoom and whose height follows vertical drags.
 * Follow moves the rig to the ship and records where the camera node lies in ship space;
 * RotateCamera reads that record to slide the look-at nodes and eases the camera node towards its
 * ellipse point. ZoomCamera only changes the semi-axes, so its effect shows through RotateCamera.
 * A reset brings both semi-axes, both heights and the angle back, and resetPress holds off
 * rotation and zoom meanwhile. SetupCamera has to run first, as it makes the nodes.
 */
#include "cameras/exterior_camera.h"

#include <cmath>

#include "common/player_state_lookup.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "state/game_status_tracker.h"

namespace portolan {

namespace {

Transform* MakeNode(const char* name, Transform* parent, const Vector3& local) {
    GameObject* node = GameObject::Create(name, parent);
    node->transform().SetLocalPosition(local);
    return &node->transform();
}

Quaternion Looking(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    // Two points closer than 0.0001 give no usable direction, so the rotation falls back to
    // identity.
    return d.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(d) : Quaternion::Identity();
}

} // namespace

void ExteriorCamera::InitializeCamera(Transform* newTarget, QualityLevel qualityLevel, Transform* listenerHolder,
                                      const CameraProperties& props, float mare, float mica, float back, float) {
    SetCameraLayers(qualityLevel);
    StoreListener(listenerHolder);
    if (newTarget) transform().SetPosition(newTarget->position());
    camProperties = props;
    // radius is the orbit angle in degrees, not a length; EllipsePoint takes it as its angle.
    radius = initialRadius = 90;
    maxRotationOnX = props.maxRotationsOnX;
    SetTarget(newTarget);
    if (GameStatusTracker* status = FindPlayerState()) currentBoat = status->SelectedBoat();
    boatDimmensionMare = mare;
    boatDimmensionMica = mica;
    // Comes last because it reads the target, the properties and the ship's dimensions stored
    // above.
    SetupCamera(back);
}

void ExteriorCamera::SetupCamera(float back) {
    maxZoomIn = camProperties.maxZoomIn;
    maxZoomOut = camProperties.maxZoomOut;
    // Half the zoom range, so the camera starts in the middle. With limits 10 and 50 this is 20,
    // the axes start 10 + 20 = 30 beyond the ship's share, and ZoomCamera may move them by 20
    // either way.
    initialInputZoom = (maxZoomOut - maxZoomIn) / 2;
    initialSemiaxaMareHeight = camProperties.heightSemiaxaMare;
    initialSemiaxaMicaHeight = camProperties.heightSemiaxaMica;
    initialSemiaxaMare = semiaxaMare =
        boatDimmensionMare / 2 + camProperties.distanceSemiaxaMare + maxZoomIn + initialInputZoom;
    initialSemiaxaMica = semiaxaMica =
        boatDimmensionMica / 2 + camProperties.distanceSemiaxaMica + maxZoomIn + initialInputZoom;
    // The foci lie symmetric about the centre.
    backFocar = back;
    // The back focus is expected at negative z: -10 gives a front focus of 10. With a positive
    // value there would be no stretch between the foci.
    frontFocar = -backFocar;
    heightSemiaxaMare = initialSemiaxaMareHeight;
    heightSemiaxaMica = initialSemiaxaMicaHeight;
    // The look-at nodes ride with the ship.
    Transform* boat = target ? target->parent() : nullptr;
    // A target without a parent stands for the ship itself. The foci are measured along this
    // transform's local z.
    if (!boat) boat = target.Get();
    lookAtFocarPosition = MakeNode("LookAtFocarPosition", boat, Vector3(0, heightSemiaxaMare, backFocar));
    lookAtFocarRotation = MakeNode("LookAtFocarRotation", boat, Vector3(0, heightSemiaxaMare, backFocar));
    cameraPositonInBoat = MakeNode("CameraPositionInBoat", boat, Vector3::Zero());
}

// Gives the camera node's local position for an orbit angle and a ship heading, both in degrees.
// At heading 0, angle 90 gives (0, y, -semiaxaMare), right astern, and angle 0 gives (semiaxaMica,
// y, 0), abeam. At heading 90 the astern point turns to (-semiaxaMare, y, 0). The height comes
// from the look-at node, so the camera rises as that node eases upwards.
Vector3 ExteriorCamera::EllipsePoint(float angle, float heading) const {
    const float a = angle * Mathf::Deg2Rad;
    const float u = semiaxaMica * std::cos(a);
    const float v = -semiaxaMare * std::sin(a);
    const float c = std::cos(-heading * Mathf::Deg2Rad);
    const float s = std::sin(-heading * Mathf::Deg2Rad);
    const float y = lookAtFocarPosition ? lookAtFocarPosition->localPosition().y : heightSemiaxaMare;
    return Vector3(u * c - v * s, y, v * c + u * s);
}

void ExteriorCamera::SetCameraAtStart(float angle) {
    if (target) transform().SetPosition(target->position());
    // The angle also becomes the one a reset returns to.
    radius = initialRadius = angle;
    if (!rotateAroundTransform) return;
    const float heading = target ? target->eulerAngles().y : 0.0f;
    rotateAroundTransform->SetLocalPosition(EllipsePoint(angle, heading));
    if (lookAtFocarRotation)
        rotateAroundTransform->SetRotation(Looking(rotateAroundTransform->position(), lookAtFocarRotation->position()));
}

void ExteriorCamera::Follow(const Vector3& velocity, const Vector3& acceleration, float distance) {
    GenericCameraScript::Follow(velocity, acceleration, distance);
    // Setting the world position lets the node's local z tell RotateCamera where the camera is
    // along the ship.
    if (cameraPositonInBoat && rotateAroundTransform)
        cameraPositonInBoat->SetPosition(rotateAroundTransform->position());
    // Closes part of the gap per step: at 0.02 s, 5 * 0.02 = 10 percent of what remains.
    if (target)
        transform().SetPosition(Vector3::Lerp(transform().position(), target->position(), 5 * Time::DeltaTime()));
    // Measured from the camera, since this transform itself stays close to the ship.
    if (myCamera && target) FitNearPlane(Vector3::Distance(myCamera->transform().position(), target->position()));
}

// Between the foci the height is heightMica; beyond them it grows linearly to heightMare at the
// ellipse's end. With mare 50, foci at -10 and 10 and heights 20 and 5, z = -30 gives 20 * 20 / 40
// = 10, while z = -12 gives 1 and is clamped up to 5. The semi-axis must be longer than the focus
// distance, or the divisor reaches zero.
float ExteriorCamera::FocusHeight(float z, float back, float front, float mare, float heightMare, float heightMica) {
    float h;
    if (z < back)
        h = std::fabs(z - back) * heightMare / (mare + back);
    else if (z > front)
        h = (z - front) * heightMare / (mare - front);
    else
        h = heightMica;
    return Mathf::Clamp(h, heightMica, heightMare);
}

void ExteriorCamera::RotateCamera(const Vector2& input, Transform* boat) {
    if (resetPress || !rotateAroundTransform || !lookAtFocarPosition || !lookAtFocarRotation) return;
    const float dt = Time::DeltaTime();

    const float dx = std::fabs(input.x) > 0.05f ? input.x * 0.96f / 20.0f : 0.0f;
    // Both heights get the same step, 0.48 for an input of 10, and cannot sink below their
    // starting values.
    heightSemiaxaMica =
        Mathf::Clamp(heightSemiaxaMica + dx, initialSemiaxaMicaHeight, initialSemiaxaMicaHeight + maxRotationOnX);
    heightSemiaxaMare =
        Mathf::Clamp(heightSemiaxaMare + dx, initialSemiaxaMareHeight, initialSemiaxaMareHeight + maxRotationOnX);

    const float dy = std::fabs(input.y) > 0.05f ? input.y * 0.96f / -14.0f : 0.0f;
    const float oldRadius = radius;
    // inputMultiplier still holds the rate chosen in the previous call. The negative divisor above
    // reverses the direction: an input of 14 at rate 4 turns the angle by -3.84 degrees.
    radius = std::fmod(radius + dy * inputMultiplier, 360.0f);
    // Only this frame's goal is eased; radius itself takes the full step.
    const float sample = Mathf::Lerp(oldRadius, radius, 10 * dt);

    const Quaternion aim = Looking(rotateAroundTransform->position(), lookAtFocarRotation->position());
    const float heading = boat ? boat->eulerAngles().y : (target ? target->eulerAngles().y : 0.0f);
    // Runs without input too, which is how the node picks up zoom changes and the ship's turns.
    // The position eases at 2 * dt and the rotation at 10 * dt, so the aim settles sooner than the
    // place.
    rotateAroundTransform->SetLocalPosition(
        Vector3::Lerp(rotateAroundTransform->localPosition(), EllipsePoint(sample, heading), 2 * dt));
    rotateAroundTransform->SetRotation(Quaternion::Slerp(rotateAroundTransform->rotation(), aim, 10 * dt));

    // Where the camera is along the ship decides the look-at point and the turning rate.
    const float z = cameraPositonInBoat ? cameraPositonInBoat->localPosition().z : 0.0f;
    const float hPosition = FocusHeight(z, backFocar, frontFocar, semiaxaMare, heightSemiaxaMare, heightSemiaxaMica);
    float slide;
    // Past a focus the look-at point stays on it; between the foci it slides along with the
    // camera. With foci at -10 and 10, z = -30 looks at -10 and z = 3 looks at 3.
    if (z < backFocar) {
        slide = backFocar;
        inputMultiplier = 4;
    } else if (z > frontFocar) {
        slide = frontFocar;
        inputMultiplier = 4;
    } else {
        slide = z;
        inputMultiplier = 1.5f;
    }
    // Uses the starting heights, so a vertical drag lifts the camera but not the point it looks
    // at, and the view tilts down.
    const float hRotation =
        FocusHeight(z, backFocar, frontFocar, semiaxaMare, initialSemiaxaMareHeight, initialSemiaxaMicaHeight);
    const Vector3 p = lookAtFocarPosition->localPosition();
    const Vector3 r = lookAtFocarRotation->localPosition();
    const float newZ = Mathf::Lerp(p.z, slide, 10 * dt);
    lookAtFocarPosition->SetLocalPosition(Vector3(p.x, Mathf::Lerp(p.y, hPosition, 10 * dt), newZ));
    lookAtFocarRotation->SetLocalPosition(Vector3(r.x, Mathf::Lerp(r.y, hRotation, 10 * dt), newZ));
}

void ExteriorCamera::ZoomCamera(float input) {
    const float step = resetPress ? 0.0f : input * 10;
    semiaxaMare += step;
    semiaxaMica += step;
    // Testing one axis is enough: both take equal steps, and setting both together at a limit
    // keeps their difference.
    if (semiaxaMare > initialSemiaxaMare + initialInputZoom) {
        semiaxaMare = initialSemiaxaMare + initialInputZoom;
        semiaxaMica = initialSemiaxaMica + initialInputZoom;
    }
    if (semiaxaMare < initialSemiaxaMare - initialInputZoom) {
        semiaxaMare = initialSemiaxaMare - initialInputZoom;
        semiaxaMica = initialSemiaxaMica - initialInputZoom;
    }
}

void ExteriorCamera::ResetCameraPosition(bool doubleTap) {
    // A further double tap during a reset is ignored, so two routines do not run at once.
    if (!doubleTap || resetPress) return;
    resetPress = true;
    StartCoroutine(ResetRoutine());
}

Routine ExteriorCamera::ResetRoutine() {
    for (;;) {
        // Exact comparison works because MoveTowards lands on its goal instead of passing it.
        // resetSpeed must be above zero, or the loop would not end.
        if (semiaxaMica == initialSemiaxaMica && semiaxaMare == initialSemiaxaMare &&
            heightSemiaxaMica == initialSemiaxaMicaHeight && heightSemiaxaMare == initialSemiaxaMareHeight &&
            radius == initialRadius)
            break;
        const float step = resetSpeed * Time::DeltaTime();
        semiaxaMica = Mathf::MoveTowards(semiaxaMica, initialSemiaxaMica, step);
        semiaxaMare = Mathf::MoveTowards(semiaxaMare, initialSemiaxaMare, step);
        heightSemiaxaMica = Mathf::MoveTowards(heightSemiaxaMica, initialSemiaxaMicaHeight, step);
        heightSemiaxaMare = Mathf::MoveTowards(heightSemiaxaMare, initialSemiaxaMareHeight, step);
        // The angle moves as a plain number, without wrapping: from -200 to 90 it travels 290
        // degrees.
        radius = Mathf::MoveTowards(radius, initialRadius, step);
        co_await NextFrame();
    }
    // Only now does RotateCamera work again and ease the camera node to the restored ellipse.
    resetPress = false;
}

void ExteriorCamera::SetCameraPosition() {
    // Jumps to the ship at once, unlike the gradual approach in Follow.
    if (target) transform().SetPosition(target->position());
}

} // namespace portolan
