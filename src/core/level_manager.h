#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "common/parking_result.h"
#include "common/screen_names.h"
#include "common/state_enums.h"
#include "common/weather_enums.h"
#include "environment/day_night.h"
#include "input/i_user_input.h"
#include "input/input_properties.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace portolan {

struct AnimatorStateInfo;
class AccelerationScript;
class BoatVisual;
class CameraInput;
class CameraManager;
class Material;
class BoatEngine;
class GameObject;
class GameStatusTracker;
class GenericInput;
class InGameInterface;
class PortsManager;
struct PortProperties;
struct ReferencePoint;
class SpeedBoostManager;
class Transform;

/// Drives the sailing scene "Game": builds the sailing state from the saved state in a fixed order,
/// feeds controls and telemetry between the control scheme, the ship and the display every frame,
/// moves the ship every physics step, slides the world under a speed boost, runs the slow timers,
/// pauses and resumes for popups, rescues the ship and writes checkpoints.
class LevelManager : public Component {
public:
    static LevelManager* Instance() { return instance_.Get(); }

    // Hooks.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Operations.
    void GamePause();
    void GameResume();
    void StopBoat();
    void SelectMission();
    void RepairBoat();
    void RefuelBoat();
    void SOSBoat(bool categoryWasChanged);
    void DropTheAnchor();
    void LevelComplete();
    void SaveCheckpoint();
    void RefreshSelectMissionSpots();
    void RefreshParkingSpots(const std::string& portName);
    void ShowCargo(bool val);
    void ChangeCamera();
    void OpenHarbor();
    void DisableHarbor();
    /// Middle of the transition into the shipyard: the sailing world hides.
    void ActivateHarbor();
    /// Middle of the transition out of the shipyard: the sailing world returns, with the ship
    /// that is now selected.
    void DeactivateHarbor();
    /// After the shipyard: swaps in the selected ship when it changed, and settles its job.
    void ChangeBoat();
    /// The shipyard's interface finished appearing: the sailing display is gone until it returns.
    void InterfaceAnimationDone(const AnimatorStateInfo& state);
    /// Photo mode: the sailing world is back under the photo overlays, after the transition.
    void DeActivateGarageCameraScreenshot();
    void PauseForScreenshot();
    void StartTakingPicture();
    void SetCameraNumberOnScreenshot(int nr);
    void SkipToDestination();
    void UpdateOrigin(float value) { tiltValue = value; }
    void IsRaining(bool val);
    void PrecipitaionLevel(PrecipitationLevel level);
    void ShakeCamera();
    void BoatHorn();
    void ChangeCountryAudioClip(int country);
    /// Red warning of a dead engine, with the rescue button, through the in-game message box.
    void ShowEngineWarning(const std::string& textId);
    void CheckParkingResult(ParkingResult result, float angle);
    /// The radar found the destination close: offer the docking help (not during the first berth).
    void OnPortLimitReached();
    /// Slides the world map (and its land) against the ship by (level - 1) x velocity x dt, so the
    /// ship covers ground `level` times faster; nothing moves at level 1.
    void ShiftWorld(float level, float dt);
    /// Rebuilds the control scheme for the selected input with these lights and commands.
    void UpdateInput(bool lights, float acc, float leftSideAcc, float rightSideAcc);

    // Queries.
    Vector3 GetBoatPosition() const;
    Vector3 GetBoatVelocity() const;
    /// Length of the ship's velocity, m/s.
    float GetBoatSpeed() const;
    Vector3 GetBoatForward() const;
    Transform* GetBoatTransform() const;
    Vector3 GetMapPosition() const;
    Transform* GetMapTransform() const;
    /// Every port's reference point, and the port placement list (from the ports manager).
    const std::vector<ReferencePoint>* GetPortsList() const;
    const PortProperties* GetPortList() const;
    /// The berth of the named port, or null.
    Transform* GetParkingTransform(const std::string& portName) const;
    /// Distance from the ship to the nearest storm; infinite while the scene has no weather.
    float GetDistanceFromStorm() const;
    float GetBoatWidth() const;
    float GetBoatHeight() const;
    bool IsInteriorCamera() const { return isInteriorCamera; }
    /// The active camera's number as shown to the player (from 1), 0 without cameras.
    int GetIntCameraNumber() const;
    CameraManager* GetCameraManager() const;
    int GetStarsFromParkingQuality() const { return starNumberFromParking; }
    float GetSpeedLevel() const;
    BoatEngine* GetBoatEngine() const;
    IUserInput* GetUserInput() const;
    SpeedBoostManager* GetSpeedBoostManager() const;
    PortsManager* GetPortsManager() const;
    InGameInterface* GetInGameInterface() const;
    GameStatusTracker* GameStatus();
    bool IsPaused() const { return isPaused; }
    bool IsInitialized() const { return initialized; }
    double RealGameTime() const { return realGameTime; }
    /// Distance to the nearest port and whether it came closer since the last port update.
    float DistanceToClosestPort() const { return closestPortDistance_; }
    bool IsArriving() const { return isArriving_; }
    std::string ClosestPortName() const;
    /// Hour of the game clock, 0 ... 24.
    float GetHourOfDay() const;
    static bool IsNight(float hour) { return IsNightHour(hour); }
    bool BuildingsGlow() const { return buildingsGlow_; }
    /// Sets the building materials' glow for the hour (night: IsNightHour).
    void UpdateBuildingLights(float hour);
    bool IsRainingNow() const { return raining_; }
    PrecipitationLevel CurrentPrecipitationLevel() const { return precipitationLevel_; }

    // Fields.
    bool CanUseSpeedBoostMessageShow = false;
    /// Port building materials whose glow follows the time of day (scene data).
    std::vector<std::shared_ptr<Material>> buildingsMaterials;
    bool tutorialIsActive = false;
    bool levelComplete = false;
    ParkingResult parkingResult = ParkingResult::Correct;
    float parkingAngle = 0;
    DockingMode dockingMode = DockingMode::None;
    bool isInteriorCamera = false;
    int starNumberFromParking = 0;
    BoatName currentSelectedBoat = BoatName::Tanker_Ship_0;
    BoatCategory currentSelectedBoatCategory = BoatCategory::Tanker;
    float timeRadioVoice = 300;
    bool SOS = false;
    bool tiltCalibrated = false;
    float tiltValue = 0;
    bool doNotResume = false;

    static constexpr float kPortsInterval = 0.3f;
    static constexpr float kShallowWaterInterval = 2.0f;
    static constexpr float kAmbientSoundInterval = 3.0f;
    static constexpr float kLongestProbe = 300;

private:
    static inline Ref<LevelManager> instance_;

    // Scene start, in order.
    void CreateGameClock();
    void LoadLevel();
    void LoadWeather();
    void LoadBoat();
    void LoadHarborScene();
    void StartSeagullsAndFadeLoopSound();
    void SubscribeEvents();
    void LoadInterface();
    void LoadCameras();
    void CreateCameraInput();
    void LoadWater();
    void InitializeSpeedBoost();

    // Frame and physics-step parts.
    void ReadCameraGestures();
    void UpdateInterface();
    void UpdateWeather();
    /// Hour, rain, camera and port distance for the ship's model, which reads the ship itself.
    void UpdateBoatVisualContext();
    void UnloadBoat();
    void DropHarborSubscriptions();
    void RunSlowTimers(float dt);
    void UpdatePorts();
    void WarnShallowWater();
    void UpdateAmbientSound();
    void PlayRadioChatter();
    void PlaceWaterAtBoat();
    void UpdateCameras();

    // Pause and resume of the parts that are not the ship.
    void PauseEffectSounds();
    void ResumeEffectSounds();
    void PauseBoatSounds();
    void ResumeBoatSounds();
    void OpenDisplayPopup(PopupNames popup);
    void SetCameraPosition();
    void EnableActiveCamera(bool enabled);
    /// Shows or hides the shipyard scene loaded beside the sailing scene.
    void ShowHarbor(bool show);
    void RemoveDestinationMarker();

    /// Puts the ship on a port spot: its x and z (height kept or 0), its rotation, then
    /// `sideOffset` along the spot's right.
    bool PlaceBoatAtSpot(Transform* spot, bool keepHeight, float sideOffset);
    /// A message of the in-game message box, in red.
    void ShowRedMessage(const std::string& textId, int priority, bool showSos);

    Ref<GameStatusTracker> gameStatus;
    Ref<GameObject> mapTerrain;
    Ref<GameObject> water;
    bool isPaused = false;
    Ref<BoatEngine> boatEngine;
    Ref<BoatVisual> boatVisuals;
    Ref<CameraManager> cameraManager;
    Ref<CameraInput> cameraInput;
    Ref<GenericInput> userInput;
    double realGameTime = 0;
    bool initialized = false;
    float updatePortsTimeElapsed = 0;
    float checkIfBoatIsInShallowWaters = 0;
    float checkIfStormTime = 0;
    float elapsedTimeRadioVoice = 0;
    Ref<SpeedBoostManager> speedBoostManager;
    bool buildingsGlow_ = false;
    // The in-game display's three throttle sliders; empty while there is no display.
    Ref<AccelerationScript> mainSlider_, frontSlider_, backSlider_;
    bool raining_ = false;
    PrecipitationLevel precipitationLevel_ = PrecipitationLevel::Light;

    Ref<PortsManager> portsManager;
    Ref<InGameInterface> inGameInterface;
    float closestPortDistance_ = 100000;
    bool isArriving_ = false;
};

} // namespace portolan
