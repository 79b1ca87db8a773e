#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "common/state_enums.h"
#include "harbor/camera_harbor_properties.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vector.h"
#include "ui/i_harbor_stage.h"

namespace portolan {

class BoatVisual;
class CameraInput;
class GameObject;
class GameStatusTracker;
class Material;
class Transform;

/// The harbor stage: props by graphics quality, its water and light, one ship on the berth and
/// the camera that orbits it on an ellipse under the player's drag, with three framings. There is
/// at most one, in the "Harbor" scene or hidden inside the sailing scene.
class HarborManager : public IHarborStage {
public:
    static HarborManager* Instance() { return instance_.Get(); }

    // Set by the stage's builder.
    std::vector<Ref<GameObject>> lowQualityObjects, mediumQualityObjects, highQualityObjects;
    /// The berth; its heading orients the orbit.
    Ref<Transform> instantiateBoatPoint;
    Ref<Transform> cameraHarbor;
    /// The floodlight over the berth, on at night.
    Ref<GameObject> spotLight;
    /// The glow of the quay lamps and the floodlight, on with the spot light.
    std::shared_ptr<Material> lampMaterial;

    // Hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The stage.
    void ShowHarbor(bool val) override;
    void ShowBoat(BoatName boat, bool firstEnter) override { InstantiateBoat(boat, firstEnter); }
    /// Shows `boatName` on the berth. The exchange runs over three frames; a request made while
    /// one runs waits and is run after it, the latest request winning. Returns the ship visual
    /// shown at the moment of the call.
    BoatVisual* InstantiateBoat(BoatName boatName, bool firstEnter);
    BoatVisual* GetBoatVisual() const;
    void MoveCameraInPosition(CameraPosition posEnum) override;
    void RefreshScene(QualityLevel quality) override;
    void SetHarborQuality(QualityLevel quality);
    /// Turns the camera from this frame's drag (x raises the orbit, y moves round it).
    void RotateCamera(float x, float y);
    /// Puts the camera on its orbit point at once, looking at the ship.
    void SetCameraAtStart();

    // Called by the tweens of a framing change.
    void UpdateRadius(float value) { radius = value; }
    void UpdateSemiaxaMare(float value) { semiaxaMare = value; }
    void UpdateSemiaxaMica(float value) { semiaxaMica = value; }
    void UpdateSemiaxaMareHeight(float value) { heightSemiaxaMare = value; }
    void UpdateSemiaxaMicaHeight(float value) { heightSemiaxaMica = value; }
    void UpdateLookAtPointHeight(float value) { lookAtPointHeight = value; }
    void UpdateBackFocarZ(float value) { backFocar = value; }

    // Read-outs.
    /// The ellipse point at `angle` degrees, at the height of the aim's slide point.
    Vector3 EllipsePoint(float angle) const;
    BoatName CurrentBoat() const { return currentBoat; }
    /// The ship now on the berth (the one a running exchange puts there once it has).
    std::optional<BoatName> BoatOnBerth() const { return boatOnBerth_; }
    bool ExchangeRunning() const { return instantiateRun; }
    CameraPosition CurrentCameraPosition() const { return currentCameraPosition; }
    QualityLevel CurrentQuality() const { return currentQuality; }
    bool LightsOn() const { return lightsOn_; }
    GameObject* Water() const;
    /// Framing the current ship's asset gives (after any tweens).
    const CameraHarborProperties& CamProperties() const { return camProperties; }
    Transform* LookAtFocarPosition() const { return lookAtFocarPosition.Get(); }
    Transform* LookAtFocarRotation() const { return lookAtFocarRotation.Get(); }

    /// Seconds of a framing change.
    static constexpr float kFramingSeconds = 0.5f;

    // Camera state (read by the tests and the customisation screens).
    CameraPosition currentCameraPosition = CameraPosition::Default;
    float radius = 0;
    float semiaxaMare = 0, semiaxaMica = 0;
    float heightSemiaxaMare = 0, heightSemiaxaMica = 0;
    float lookAtPointHeight = 0;
    float backFocar = 0, frontFocar = 0;
    float initialInputZoom = 0;
    float maxRotationOnX = 0;
    float initialSemiaxaMare = 0, initialSemiaxaMica = 0;
    float initialSemiaxaMareHeight = 0, initialSemiaxaMicaHeight = 0;
    float defaultAngle = 0, textAngle = 0, frontAngleLimit = 0, backAngleLimit = 0;
    float defaultLookAtPointHeight = 0, defaultBackFocarZ = 0;
    float boatDimmensionMare = 0, boatDimmensionMica = 0;

private:
    /// Steps of a ship exchange, one a frame.
    enum class Exchange { Idle, RemoveOld, Build, Finish };
    void RunExchange();
    void BuildBoat();
    void FinishExchange();
    void SetupCamera(float backFocus);
    void LoadWater();
    void SetLight();
    void ApplyNightLights(bool on);
    GameStatusTracker* GameStatus();
    /// The sailing scene's hour while one runs.
    static std::optional<float> SailingHour();

    static inline Ref<HarborManager> instance_;
    Ref<GameStatusTracker> gameStatus;
    QualityLevel currentQuality = QualityLevel::Medium;
    Ref<GameObject> waterPlane;
    Ref<GameObject> boatObject;
    Ref<BoatVisual> boatVisual;
    Ref<Transform> target;
    BoatName currentBoat = BoatName::Tanker_Ship_0;
    bool instantiateRun = false;
    bool firstEnter_ = false;
    std::optional<BoatName> boatOnBerth_;
    std::optional<std::pair<BoatName, bool>> pending_;
    Exchange exchange_ = Exchange::Idle;
    uint64_t exchangeFrame_ = 0;
    /// The stage camera's own near plane, read once; the nearest the fitted one comes.
    float harborNearPlane_ = 0;
    Ref<CameraInput> cameraInput;
    CameraHarborProperties camProperties;
    Ref<Transform> lookAtFocarPosition, lookAtFocarRotation, cameraPositonInBoat;
    Ref<GameObject> ownLight_;
    bool lightsOn_ = false;
    bool waterPending_ = false;
};

} // namespace portolan
