#pragma once
#include "cameras/generic_camera_script.h"
#include "common/boat_types.h"

namespace portolan {

/// The orbit camera: the rig's root follows the ship; the pivot runs on a horizontal ellipse
/// around it, turned with the ship's heading, and looks at a point that slides along the ship's
/// axis between the ellipse's two foci. "Mare" is the long half-axis (along the ship), "mica" the
/// short one (across it). The rig must hang at the scene root: the ellipse carries the heading.
class ExteriorCamera : public GenericCameraScript {
public:
    Ref<Transform> lookAtFocarPosition, lookAtFocarRotation, cameraPositonInBoat;
    float heightSemiaxaMare = 0, heightSemiaxaMica = 0;
    float maxZoomIn = 0, maxZoomOut = 0;
    float resetSpeed = 100;
    float semiaxaMare = 0, semiaxaMica = 0;
    float backFocar = 0, frontFocar = 0;
    float initialInputZoom = 0;
    float radius = 90, initialRadius = 90;
    float inputMultiplier = 1;
    float maxRotationOnX = 0;
    float initialSemiaxaMicaHeight = 0, initialSemiaxaMareHeight = 0;
    float initialSemiaxaMica = 0, initialSemiaxaMare = 0;
    float boatDimmensionMare = 0, boatDimmensionMica = 0;
    CameraProperties camProperties;
    BoatName currentBoat = BoatName::Tanker_Ship_0;

    void InitializeCamera(Transform* target, QualityLevel qualityLevel, Transform* listenerHolder,
                          const CameraProperties& camProperties, float boatDimmensionMare, float boatDimmensionMica,
                          float backFocar, float frontFocar) override;
    void SetCameraAtStart(float angle) override;
    void Follow(const Vector3& velocity, const Vector3& acceleration, float distance) override;
    void ResetCameraPosition(bool doubleTap) override;
    void RotateCamera(const Vector2& input, Transform* target) override;
    void ZoomCamera(float input) override;
    void SetCameraPosition() override;
    void ShakeCamera() override { ShakeWithin(1.0f / 20.0f); }

    /// The pivot's place (relative to the rig's root) for orbit angle `angle` and ship heading
    /// `heading`, both degrees; 90 is astern.
    Vector3 EllipsePoint(float angle, float heading) const;

private:
    void SetupCamera(float backFocar);
    Routine ResetRoutine();
    static float FocusHeight(float z, float back, float front, float mare, float heightMare, float heightMica);
};

} // namespace portolan
