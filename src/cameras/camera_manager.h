#pragma once
#include <vector>

#include "cameras/boat_camera.h"
#include "common/camera_properties.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace portolan {

class Camera;
class GenericCameraScript;
class Transform;

/// Builds a ship's camera rigs from its list, keeps exactly one enabled and forwards the sailing
/// controller's per-frame and per-step calls to the active one.
class CameraManager : public Component {
public:
    Ref<GenericCameraScript> activeCamera;
    std::vector<Ref<GenericCameraScript>> allCameras;
    int currentCamera = 0;
    int maxCameras = 0;
    Ref<Transform> audioListener;

    void InitializeCameraManager(Transform* target, const std::vector<BoatCamera>& boatCameras, int defaultCamera,
                                 QualityLevel qualityLevel, Transform* listenerHolder,
                                 const CameraProperties& cameraProperties, float boatDimmensionMare,
                                 float boatDimmensionMica, float backFocar, float frontFocar);
    void SwitchCamera(int newCamera);
    void NextCamera();
    void SetCameraAtStart(float angle);
    /// Every physics step: the follow step of every rig, in list order.
    void UpdateCamera(const Vector3& velocity, const Vector3& acceleration, float distance);
    void RotateCamera(const Vector2& input, Transform* target);
    void ZoomCamera(float input);
    void ResetCameraPosition(bool doubleTap);
    void StartCameraShake();
    void SetCameraPosition();
    bool IsInteriorCamera() const;
    bool IsFixedCamera() const;
    Camera* GetActiveCamera() const;
    /// The number shown to the player, from 1.
    int GetIntCurrentCamera() const { return currentCamera + 1; }
    /// Destroys every rig and this manager (change of ship).
    void DestroyAllCameras();
};

} // namespace portolan
