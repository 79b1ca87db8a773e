#pragma once
#include <array>

#include "common/camera_properties.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace portolan {

class Camera;
class Transform;

/// Base of every camera rig, on the rig's root: per-layer drawing distances, the sound listener
/// that rides with the active rig's camera, and the shake after a collision.
class GenericCameraScript : public Component {
public:
    Ref<Camera> myCamera;
    Ref<Transform> target;
    /// The pivot the rig turns; the camera hangs below it.
    Ref<Transform> rotateAroundTransform;
    bool resetPress = false;
    /// The application root's listener holder; empty: an AudioListener on the active camera.
    Ref<Transform> audioListener;
    std::array<float, 32> cullingDistances{};
    float lowDistanceToView = 35, mediumDistanceToView = 100, highDistanceToView = 600;
    /// The prop distances are these at High; lower qualities draw props only this share as far.
    static float DistanceFactor(QualityLevel quality);
    Vector3 originalCamPosition;
    bool shakeCamera = false;
    float shakeTime = 0;

    static constexpr float kShakeDuration = 0.4f;

    virtual void InitializeCamera(Transform* target, QualityLevel qualityLevel, Transform* listenerHolder,
                                  const CameraProperties& camProperties, float boatDimmensionMare,
                                  float boatDimmensionMica, float backFocar, float frontFocar);
    virtual void SetCameraLayers(QualityLevel qualityLevel);
    virtual void SetTarget(Transform* newTarget);
    virtual void EnableCamera(bool state);
    virtual void SetCameraAtStart(float) {}
    /// Every physics step on every rig: the listener (active rig only) and the shake.
    virtual void Follow(const Vector3& velocity, const Vector3& acceleration, float distance);
    virtual bool IsInteriorCamera() const { return false; }
    virtual bool IsFixedCamera() const { return false; }
    virtual void ResetCameraPosition(bool) {}
    virtual void RotateCamera(const Vector2&, Transform*) {}
    virtual void ZoomCamera(float) {}
    virtual void SetCameraPosition() {}
    virtual Vector3 GetOriginalCamPosition() const { return originalCamPosition; }
    virtual void SetOriginalCamPosition();
    virtual void ShakeCamera() {}

    /// Starts a shake unless one is running.
    void StartShake();

    /// The near plane grows with the rig's distance from the ship by this share, so the depth
    /// buffer keeps the same few millimetres of resolution at the ship however far out the rig
    /// stands (it falls with distance squared over the near plane); never nearer than the
    /// camera's own near plane, never beyond kMaxNearPlane.
    static constexpr float kNearPlaneShare = 0.025f;
    static constexpr float kMaxNearPlane = 10.0f;
    /// The near plane for a camera `distance` from the ship whose own near plane is `baseNear`
    /// (the harbor stage's camera follows the same rule).
    static float NearPlaneFor(float distance, float baseNear);
    bool IsActiveRig() const { return active_; }

protected:
    /// Sets the camera's near plane for a ship `distance` away (rigs that stand off the ship).
    void FitNearPlane(float distance);
    /// Puts the camera at its pre-shake place plus a random point within `radius`.
    void ShakeWithin(float radius);
    void StoreListener(Transform* listenerHolder);

private:
    bool active_ = false;
    /// The near plane the camera came with; 0 until the first fit reads it.
    float baseNearPlane_ = 0;
};

} // namespace portolan
