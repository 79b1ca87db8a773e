/*
 * Carries what the camera rigs share: drawing distances per layer, the sound listener, the near
 * plane and the shake. InitializeCamera sets the distances from the quality level and stores the
 * listener and target; EnableCamera then decides whether Follow moves the listener. StartShake
 * saves the camera's local place, Follow displaces the camera around it through the rig's own
 * ShakeCamera, and the same place is put back when the time runs out.
 */
#include "cameras/generic_camera_script.h"

#include <algorithm>

#include "common/render_layers.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace portolan {

void GenericCameraScript::InitializeCamera(Transform* newTarget, QualityLevel qualityLevel, Transform* listenerHolder,
                                           const CameraProperties&, float, float, float, float) {
    SetCameraLayers(qualityLevel);
    StoreListener(listenerHolder);
    SetTarget(newTarget);
}

void GenericCameraScript::StoreListener(Transform* listenerHolder) {
    audioListener = listenerHolder;
}

float GenericCameraScript::DistanceFactor(QualityLevel quality) {
    switch (quality) {
    case QualityLevel::Low:
        return 0.5f;
    case QualityLevel::Medium:
        return 0.75f;
    case QualityLevel::High:
        break;
    }
    return 1.0f;
}

void GenericCameraScript::SetCameraLayers(QualityLevel quality) {
    cullingDistances.fill(0);
    const float factor = DistanceFactor(quality);
    auto set = [this, factor](int layer, float distance) {
        // Layers outside 1 to 31 are skipped, which keeps the index inside the array; small props
        // at Low get 35 * 0.5 = 17.5.
        if (layer > 0 && layer < 32) cullingDistances[size_t(layer)] = distance * factor;
    };
    set(RenderLayers::Props(PropSize::Small), lowDistanceToView);
    set(RenderLayers::NonReflected(PropSize::Small), lowDistanceToView);
    set(RenderLayers::Props(PropSize::Medium), mediumDistanceToView);
    set(RenderLayers::NonReflected(PropSize::Medium), mediumDistanceToView);
    set(RenderLayers::Props(PropSize::Large), highDistanceToView);
    set(RenderLayers::NonReflected(PropSize::Large), highDistanceToView);
    if (myCamera) myCamera->layerCullDistances = cullingDistances;
}

void GenericCameraScript::SetTarget(Transform* newTarget) {
    target = newTarget;
}

void GenericCameraScript::EnableCamera(bool state) {
    active_ = state;
    if (!myCamera) return;
    myCamera->SetEnabled(state);
    // Without the root's listener holder the ears live on the active camera itself.
    if (!audioListener) {
        AudioListener* ears = myCamera->gameObject().GetComponent<AudioListener>();
        if (!ears && state) ears = myCamera->gameObject().AddComponent<AudioListener>();
        if (ears) ears->SetEnabled(state);
    }
}

void GenericCameraScript::Follow(const Vector3&, const Vector3&, float) {
    if (active_ && audioListener && myCamera) {
        audioListener->SetPosition(myCamera->transform().position());
        audioListener->SetRotation(myCamera->transform().rotation());
    }
    if (shakeCamera) {
        ShakeCamera();
        shakeTime += Time::DeltaTime();
        if (shakeTime > kShakeDuration) {
            shakeCamera = false;
            if (myCamera) myCamera->transform().SetLocalPosition(originalCamPosition);
        }
    }
}

float GenericCameraScript::NearPlaneFor(float distance, float baseNear) {
    // At 200 the share gives 5; at 1000 it gives 25 and is held at 10. The inner max keeps the
    // upper bound from falling below baseNear, which std::clamp requires.
    return std::clamp(distance * kNearPlaneShare, baseNear, std::max(baseNear, kMaxNearPlane));
}

void GenericCameraScript::FitNearPlane(float distance) {
    if (!myCamera) return;
    // Read before the first overwrite and then kept; read again later, a fitted value would become
    // the floor and the plane could not come back in.
    if (baseNearPlane_ <= 0) baseNearPlane_ = myCamera->nearClipPlane;
    myCamera->nearClipPlane = NearPlaneFor(distance, baseNearPlane_);
}

void GenericCameraScript::SetOriginalCamPosition() {
    if (myCamera) originalCamPosition = myCamera->transform().localPosition();
}

void GenericCameraScript::StartShake() {
    // A second start during a shake would save a displaced camera as the original place.
    if (shakeCamera) return;
    shakeCamera = true;
    shakeTime = 0;
    SetOriginalCamPosition();
}

void GenericCameraScript::ShakeWithin(float radius) {
    if (!myCamera) return;
    Vector3 p;
    // Points outside the unit sphere are drawn again, so the offset stays within radius; (1, 1, 0)
    // has squared length 2 and is rejected.
    do {
        p = Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    } while (p.SqrMagnitude() > 1.0f);
    myCamera->transform().SetLocalPosition(originalCamPosition + p * radius);
}

} // namespace portolan
