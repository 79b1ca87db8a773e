#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "common/parking_result.h"
#include "common/screen_names.h"
#include "common/state_enums.h"
#include "common/weather_enums.h"
#include "core/berth_outcome.h"
#include "core/harbor_hand_over.h"
#include "core/job_flow.h"
#include "core/sailing_start_up.h"
#include "core/ship_rescue.h"
#include "core/slow_timers.h"
#include "environment/day_night.h"
#include "environment/game_time_manager.h"
#include "input/i_user_input.h"
#include "input/input_properties.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "ui/hud/make_screenshot.h"
#include "ui/i_sailing_controller.h"
#include "ui/jobs/job_host.h"

namespace portolan {

class BoatSounds;

struct AnimatorStateInfo;
class CameraManager;
class Material;
class BoatEngine;
class GameStatusTracker;
class InGameInterface;
class PortsManager;
struct PortProperties;
struct ReferencePoint;
class SpeedBoostManager;
class Transform;
class WaterManager;
class WeatherManager;
enum class ServicesPointType;

/// Drives the sailing scene "Game" and is everyone's way into it. It runs the start in a fixed
/// order, feeds controls and telemetry between the control scheme, the ship and the display every
/// frame, moves the ship every physics step, slides the world under a speed boost, and pauses and
/// resumes for popups. The concerns with their own rules live in their own classes, which this
/// facade owns and calls: the start-up steps (SailingStartUp), the berth and the end of a job
/// (BerthOutcome), the shipyard hand-over (HarborHandOver), the rescue (ShipRescue), the slow
/// jobs (SlowTimers) and the checkpoint (CaptureVoyageCheckpoint).
class LevelManager : public ISailingController, public JobHost {
public:
    /// The running controller: the screens' current sailing controller.
    static LevelManager* Instance() { return dynamic_cast<LevelManager*>(ISailingController::Current()); }

    // Hooks.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Operations.
    void GamePause() override;
    void GameResume() override;
    void StopBoat();
    void SelectMission();
    void RepairBoat();
    void RefuelBoat();
    void SOSBoat(bool categoryWasChanged) { rescue_.SOSBoat(categoryWasChanged); }
    void RescueShip() override {
        SOSBoat(false);
        SOS = true;
    }
    void DropTheAnchor() override { berth_.DropTheAnchor(); }
    void LevelComplete() override { berth_.LevelComplete(); }
    void SaveCheckpoint();
    void RefreshSelectMissionSpots();
    void RefreshParkingSpots(const std::string& portName);
    void ShowCargo(bool val);
    void ChangeCamera() override;
    void OpenHarbor() override;
    void DisableHarbor() override { harbor_.Close(); }
    /// Middle of the transition into the shipyard: the sailing world hides.
    void ActivateHarbor() { harbor_.Activate(); }
    /// Middle of the transition out of the shipyard: the sailing world returns, with the ship
    /// that is now selected.
    void DeactivateHarbor() { harbor_.Deactivate(); }
    /// After the shipyard: swaps in the selected ship when it changed, and settles its job.
    void ChangeBoat() { harbor_.ChangeBoat(); }
    /// The shipyard's interface finished appearing: the sailing display is gone until it returns.
    void InterfaceAnimationDone(const AnimatorStateInfo& state) { harbor_.InterfaceAnimationDone(state); }
    /// Photo mode: the sailing world is back under the photo overlays, after the transition.
    void DeActivateGarageCameraScreenshot() { harbor_.DeactivateForScreenshot(); }
    void PauseForScreenshot() { harbor_.PauseForScreenshot(); }
    void StartTakingPicture() override;
    /// Shows the camera number on the photo overlay, when photo mode has built one.
    void SetCameraNumberOnScreenshot(int nr) override;
    int CameraNumber() const override { return GetIntCameraNumber(); }
    void SkipToDestination() override { rescue_.SkipToDestination(); }
    void UpdateOrigin(float value) override { tiltValue = value; }
    /// The ship is in rain or out of it: the weather ramps its rain and storm sky.
    void IsRaining(bool val);
    void PrecipitaionLevel(PrecipitationLevel level);
    /// The weather's rain began or ended: the sea's sound changes and the thunder comes or goes.
    void OnRainChanged(bool raining);
    void ShakeCamera();
    void BoatHorn() override;
    /// The country ambience follows the nearest port's country.
    void ChangeCountryAudioClip(int country);
    /// The player's ship's sounds, nullptr while it has none.
    BoatSounds* ShipSounds() const;
    /// Red warning of a dead engine, with the rescue button, through the in-game message box.
    void ShowEngineWarning(const std::string& textId) { ShowRedMessage(textId, 1000, true); }
    void CheckParkingResult(ParkingResult result, float angle) { berth_.CheckParkingResult(result, angle); }
    /// A service point saw the ship arrive: refuel, repair or the job board.
    void ServiceReached(ServicesPointType type) { jobs_.ServiceReached(type); }
    /// The radar found the destination close: offer the docking help (not during the first berth).
    void OnPortLimitReached();
    /// The job ended or the ship was rescued: the radar forgets the destination's approach.
    void RemoveRadarDestination();
    /// Slides the world map (and its land) against the ship by (level - 1) x velocity x dt, so the
    /// ship covers ground `level` times faster; nothing moves at level 1.
    void ShiftWorld(float level, float dt);
    /// Rebuilds the control scheme for the selected input with these lights and commands.
    void UpdateInput(bool lights, float acc, float leftSideAcc, float rightSideAcc) {
        startUp_.LoadControlScheme(GameStatus(), lights, acc, leftSideAcc, rightSideAcc, tiltValue);
    }

    // Queries.
    Vector3 GetBoatPosition() const;
    Vector3 GetBoatVelocity() const;
    /// Length of the ship's velocity, m/s.
    float GetBoatSpeed() const { return GetBoatVelocity().Magnitude(); }
    Vector3 GetBoatForward() const;
    Transform* GetBoatTransform() const;
    Vector3 GetMapPosition() const;
    Transform* GetMapTransform() const;
    /// Every port's reference point, and the port placement list (from the ports manager).
    const std::vector<ReferencePoint>* GetPortsList() const;
    const PortProperties* GetPortList() const;
    /// The berth of the named port, or null.
    Transform* GetParkingTransform(const std::string& portName) const;
    /// The storm factor: 0 while the ship is in rain, 1 otherwise.
    float GetDistanceFromStorm() const { return IsRainingNow() ? 0.0f : 1.0f; }
    /// How hard it rains on the ship now (0 … 1), with the weather's ramps.
    float GetRainVolume() const;
    WeatherManager* GetWeatherManager() const;
    WaterManager* GetWaterManager() const;
    float GetBoatWidth() const;
    float GetBoatHeight() const;
    bool IsInteriorCamera() const { return isInteriorCamera; }
    /// The active camera's number as shown to the player (from 1), 0 without cameras.
    int GetIntCameraNumber() const;
    CameraManager* GetCameraManager() const;
    int GetStarsFromParkingQuality() const { return starNumberFromParking; }
    float GetSpeedLevel() const;
    BoatEngine* GetBoatEngine() const;
    IUserInput* GetUserInput() const override;
    SpeedBoostManager* GetSpeedBoostManager() const override;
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
    float HourOfDay() const override { return GetHourOfDay(); }
    static bool IsNight(float hour) { return IsNightHour(hour); }
    bool BuildingsGlow() const { return buildingsGlow_; }
    /// Sets the building materials' glow for the hour (night: IsNightHour).
    void UpdateBuildingLights(float hour);
    bool IsRainingNow() const;
    PrecipitationLevel CurrentPrecipitationLevel() const;

    // What the job popups ask of the scene.
    Vector3 JobShipPosition() const override { return GetBoatPosition(); }
    const std::vector<ReferencePoint>* JobPorts() const override { return GetPortsList(); }
    bool JobTutorialActive() const override { return tutorialIsActive; }
    DockingMode JobDockingMode() const override { return dockingMode; }
    void SetJobDockingMode(DockingMode mode) override { dockingMode = mode; }
    int JobStars() const override { return starNumberFromParking; }
    float JobHourOfDay() const override { return GetHourOfDay(); }
    void JobTaken() override { jobs_.JobTaken(); }
    void JobEnded() override { jobs_.JobEnded(); }
    void JobResultClosed() override { levelComplete = false; }

    // Fields (CanUseSpeedBoostMessageShow, tutorialIsActive, dockingMode, doNotResume and
    // tiltCalibrated are shared with the screens and declared with ISailingController).
    /// Port building materials whose glow follows the time of day (scene data).
    std::vector<std::shared_ptr<Material>> buildingsMaterials;
    bool levelComplete = false;
    ParkingResult parkingResult = ParkingResult::Correct;
    float parkingAngle = 0;
    bool isInteriorCamera = false;
    int starNumberFromParking = 0;
    BoatName currentSelectedBoat = BoatName::Tanker_Ship_0;
    BoatCategory currentSelectedBoatCategory = BoatCategory::Tanker;
    float timeRadioVoice = 300;
    float tiltValue = 0;
    /// Photo mode's overlays under the display: the shutter with the camera number, and the share
    /// screen of a taken picture (hidden until then).
    Ref<GameObject> MakeScreenshotInterface;
    Ref<MakeScreenshot> makeScreenshot;
    Ref<GameObject> ShareScreenshotInterface;

private:
    // The controller's concerns, each in its own class, work on its parts and call its steps.
    friend class BerthOutcome;
    friend class HarborHandOver;
    friend class ShipRescue;
    friend class SlowTimers;

    // Steps of the start and of the frame that the controller runs itself.
    void LoadBoat();
    /// Hour, camera and port distance for the ship's model, which reads the ship itself.
    void UpdateBoatVisualContext();
    bool PausedBehindPopup() const;
    void ReadCameraGestures();
    void UpdateInterface();
    void UpdatePorts();
    void PlaceWaterAtBoat();
    /// Light, sky, clouds and rain for this frame.
    void UpdateWeather();
    void UpdateCameras();
    /// Pauses, stops the ship and has the display open `popup`; without a display the popup opens
    /// through the screen framework.
    void PauseAndOpen(PopupNames popup, void (InGameInterface::*open)());
    void OpenDisplayPopup(PopupNames popup);
    /// A message of the in-game message box, in red.
    void ShowRedMessage(const std::string& textId, int priority, bool showSos);

    SailingParts parts_;
    SailingStartUp startUp_{*this, parts_};
    BerthOutcome berth_{*this};
    HarborHandOver harbor_{*this};
    JobFlow jobs_{*this};
    ShipRescue rescue_{*this};
    SlowTimers slowTimers_{*this};
    Ref<GameStatusTracker> gameStatus;
    bool isPaused = false;
    double realGameTime = 0;
    GameTimeManager gameTimeManager;
    bool initialized = false;
    bool buildingsGlow_ = false;
    bool raining_ = false;
    PrecipitationLevel precipitationLevel_ = PrecipitationLevel::Light;
    float closestPortDistance_ = 100000;
    bool isArriving_ = false;
};

} // namespace portolan
