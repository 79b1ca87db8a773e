/*
 * Drives sailing from scene start to scene end around one shared set of parts: ship, ports,
 * weather, water, cameras, input and display. Start has the start-up steps fill that set and then
 * sets `initialized`; until then Update and FixedUpdate do not sail. Update carries levers and
 * telemetry to the display and advances the game clock, while FixedUpdate moves the ship, the
 * water and the cameras. Pausing saves to the player state and resuming reads the controls back
 * from it. `doNotResume` marks photo mode, in which pause and resume are ignored but the cameras
 * keep working.
 */
#include "core/level_manager.h"

#include <optional>

#include "audio/boat_sounds.h"
#include "audio/sound_loader_manager.h"
#include "cameras/camera_input.h"
#include "cameras/camera_manager.h"
#include "common/general_functions.h"
#include "common/player_state_lookup.h"
#include "core/sailing_checkpoint.h"
#include "environment/building_lights.h"
#include "environment/water_manager.h"
#include "environment/weather_manager.h"
#include "harbor/boat_visual.h"
#include "input/generic_input.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "ship/boat_engine.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "state/voyage_checkpoint.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"
#include "ui/map/map_popup.h"
#include "ui/radar/radar_manager.h"
#include "world/ports_manager.h"

namespace portolan {

// The player state is looked up on first use and kept; while none is found each call searches
// again. The result can be null.
GameStatusTracker* LevelManager::GameStatus() {
    if (!gameStatus) gameStatus = FindPlayerState();
    return gameStatus.Get();
}

IUserInput* LevelManager::GetUserInput() const {
    return parts_.userInput.Get();
}
BoatEngine* LevelManager::GetBoatEngine() const {
    return parts_.boatEngine.Get();
}
PortsManager* LevelManager::GetPortsManager() const {
    return parts_.portsManager.Get();
}
CameraManager* LevelManager::GetCameraManager() const {
    return parts_.cameraManager.Get();
}
int LevelManager::GetIntCameraNumber() const {
    return parts_.cameraManager ? parts_.cameraManager->GetIntCurrentCamera() : 0;
}
InGameInterface* LevelManager::GetInGameInterface() const {
    return parts_.inGameInterface.Get();
}
SpeedBoostManager* LevelManager::GetSpeedBoostManager() const {
    return parts_.speedBoostManager.Get();
}

// Scene start

void LevelManager::Start() {
    // A controller that is already registered keeps its place; OnDestroy likewise clears the entry
    // only when it is this one.
    if (!current_) current_ = this;
    GameStatusTracker* status = GameStatus();
    if (!status) {
        // Returning here leaves `initialized` false, so neither Update nor FixedUpdate touches the
        // parts that were not loaded.
        Log::Error("LevelManager: there is no player state; the sailing scene stays idle.");
        return;
    }
    // The clock comes first: the weather, the water and the lights read its hour.
    realGameTime = status->RealGameTime().count();
    gameTimeManager = GameTimeManager(status->GameTime());
    jobs_.Start(*status);
    startUp_.LoadLevel(*status);
    // The weather object is made before the ship because LoadBoat hands it the ship's transform.
    startUp_.CreateWeatherObject();
    startUp_.StartSounds();
    LoadBoat();
    startUp_.InitializeWeather(*status, GetHourOfDay());
    startUp_.LoadHarborScene();
    // GamePause refreshes this record and GameResume compares it with the player state to notice a
    // change of ship.
    currentSelectedBoat = status->SelectedBoat();
    currentSelectedBoatCategory = CategoryOf(currentSelectedBoat);
    startUp_.LoadInterface();
    UpdateInput(status->BoatLights(), status->MainAcceleration(), status->FrontAcceleration(),
                status->BackAcceleration());
    startUp_.LoadCameras(status);
    startUp_.CreateCameraInput();
    startUp_.LoadWater(*status);
    // This has an effect only when both ship and water exist, so it follows LoadBoat and
    // LoadWater.
    PlaceWaterAtBoat();
    startUp_.InitializeSpeedBoost(*status);
    if (status->CanShow(ShowOneTime::TutorialAnchor)) tutorialIsActive = true;
    // A ship of another category cannot carry the job it left: cancel it at the closest berth. No popup
    // follows at the start, so the rescue's pause is lifted here.
    if (parts_.boatEngine && status->ActiveMission() && currentSelectedBoatCategory != status->GetMissionCategory()) {
        SOSBoat(true);
        GameResume();
    }
    // Set after the loading steps, because it opens the sailing branches of Update and
    // FixedUpdate, which use the ship without testing for it.
    initialized = parts_.boatEngine.Get() != nullptr;
    if (!initialized) Log::Error("LevelManager: the ship could not be loaded; sailing does not start.");
    // A display made here is announced by no transition: it becomes active (and runs the first-run
    // tutorial) now that the scene has everything it points at.
    if (initialized && startUp_.InterfaceMadeHere() && parts_.inGameInterface)
        parts_.inGameInterface->ActivateWithoutTransition();
}

void LevelManager::LoadBoat() {
    GameStatusTracker* status = GameStatus();
    // The status is used unchecked, so a player state must exist before this is called; Start
    // makes sure of it. When loading fails, ports, weather and water keep what they had, and the
    // code below can rely on a ship.
    if (!startUp_.LoadBoat(*status)) return;
    // The ports are measured from the new ship first, since the country ambience below depends on
    // which port is closest.
    UpdatePorts();
    // The rain and the sea follow the new ship.
    Transform* ship = &parts_.boatEngine->transform();
    if (WeatherManager* weather = parts_.weather.Get()) {
        weather->SetPlayerShip(ship);
        weather->InstantiateStropiPloaie();
    }
    if (WaterManager* water = parts_.waterManager.Get()) water->SetShip(ship);
    if (PortsManager* ports = parts_.portsManager.Get())
        ChangeCountryAudioClip(int(ports->GetCountry(ports->GetClosestPortName())));
    if (status->ActiveMission()) ShowCargo(true);
}

// Every frame

void LevelManager::Update() {
    // Real time is unscaled and also counts while paused. The game clock below advances only while
    // sailing, and is given the speed level too.
    realGameTime += Time::UnscaledDeltaTime();
    float dt = Time::DeltaTime();
    if (!isPaused && initialized) {
        // Port distance and arrival are the values cached by the last UpdatePorts, not measured
        // again each frame.
        parts_.speedBoostManager->UpdateSpeedBoost(closestPortDistance_, parts_.boatEngine->GetDistanceFromBoatToLand(),
                                                   isArriving_);
        gameTimeManager.UpdateTimeManager(GetSpeedLevel(), dt);
        if (parts_.userInput) parts_.userInput->Advance(dt);
        ReadCameraGestures();
        UpdateInterface();
        ShiftWorld(GetSpeedLevel(), dt);
        UpdateBuildingLights(GetHourOfDay());
        // Run only while sailing, so a pause also holds the slow jobs where they are.
        slowTimers_.Run(dt);
    }
    // Weather and the ship's visuals are updated during a pause too; both are told that the ship
    // is not sailing.
    if (initialized) UpdateWeather();
    UpdateBoatVisualContext();
    if (doNotResume) ReadCameraGestures();
    // Evaluated again every frame, so the hold ends by itself once the popup closes or the game
    // resumes.
    Renderer::SetSceneHeld(PausedBehindPopup());
}

bool LevelManager::PausedBehindPopup() const {
    // Paused at sea behind a popup over the display nothing in the scene moves for the player, so
    // only the popup is drawn again. Photo mode moves the camera while paused; the harbor replaces
    // the display.
    if (!isPaused || !initialized || doNotResume || !AssetsLoaderManager::CurrentPopUp()) return false;
    const InGameInterface* display = parts_.inGameInterface.Get();
    return display && display->gameObject().activeInHierarchy();
}

void LevelManager::UpdateWeather() {
    WeatherManager* weather = parts_.weather.Get();
    if (!weather) return;
    const float hour = GetHourOfDay();
    weather->SetShipMotion(GetBoatVelocity(), isPaused);
    weather->SetDayTime(hour);
    weather->SetWeather(hour, GetBoatPosition());
}

void LevelManager::UpdateBoatVisualContext() {
    if (!parts_.boatVisuals) return;
    BoatVisualContext context;
    context.sailing = !isPaused && initialized;
    context.isInteriorCamera = isInteriorCamera;
    context.hour = GetHourOfDay();
    context.distanceToClosestPort = closestPortDistance_;
    context.rainVolume = GetRainVolume();
    parts_.boatVisuals->SetContext(context);
}

void LevelManager::ReadCameraGestures() {
    if (!parts_.cameraInput || !parts_.cameraManager) return;
    CameraInputProperties& gestures = parts_.cameraInput->GetCameraInput();
    parts_.cameraManager->ZoomCamera(gestures.zoomInOutCamera);
    parts_.cameraManager->ResetCameraPosition(gestures.doubleTap);
}

void LevelManager::UpdateInterface() {
    if (!parts_.inGameInterface || !parts_.userInput) return;
    const InputProperties& c = parts_.userInput->GetUserInput();
    // The ship is dereferenced without a test; this is reached only from the sailing branch of
    // Update, where `initialized` guarantees that it was loaded.
    const BoatEngine& ship = *parts_.boatEngine;
    // The ranges are sent every frame because they belong to the ship, and the player can change
    // ships.
    parts_.inGameInterface->SetEngineRanges({ship.idleRPM, ship.MaxEngineRPM(), ship.MaxReverseEngineRPM()});
    parts_.inGameInterface->UpdateInterface(
        c.accelerationEngineMainPercent, c.accelerationEngineFrontPercent, c.accelerationEngineBackPercent,
        GetBoatSpeed(), ship.GetBoatRPM(), ship.GetBoatFrontEngineRPM(), ship.GetBoatBackEngineRPM(),
        ship.GetBoatFuel(), ship.GetBoatLife(), parts_.speedBoostManager->CanUseSpeedBoost(), c.lightsOn);
}

void LevelManager::ShiftWorld(float level, float dt) {
    // The ship already covers level 1 by its own motion, so only the extra part is applied to the
    // map. At level 3, velocity (4, 0, 5) and dt 0.02 the map moves by (-0.16, 0, -0.2); with the
    // ship's own (0.08, 0, 0.1) that makes three times the ground. Vertical speed is dropped so
    // that the land does not rise or sink with the ship.
    if (level <= 1 || !parts_.mapTerrain || !parts_.boatEngine) return;
    Vector3 velocity = parts_.boatEngine->Velocity();
    Vector3 shift = Vector3(velocity.x, 0, velocity.z) * ((level - 1) * dt);
    Transform& map = parts_.mapTerrain->transform();
    map.SetPosition(map.position() - shift);
}

float LevelManager::GetHourOfDay() const {
    return gameTimeManager.GetHourOfDay();
}

void LevelManager::UpdateBuildingLights(float hour) {
    buildingsGlow_ = BuildingLights::Apply(buildingsMaterials, hour);
}

void LevelManager::UpdatePorts() {
    // Without a ship or ports the cached distance and arrival stay as they were; the initial
    // 100000 keeps every port far away until the first measurement.
    if (!parts_.boatEngine || !parts_.portsManager) return;
    parts_.portsManager->UpdatePorts(parts_.boatEngine->transform().position());
    closestPortDistance_ = parts_.portsManager->GetDistanceToClosestPort();
    isArriving_ = parts_.portsManager->IsArriving();
}

std::string LevelManager::ClosestPortName() const {
    return parts_.portsManager ? std::string(ToString(parts_.portsManager->GetClosestPortName())) : std::string();
}

void LevelManager::ShowRedMessage(const std::string& textId, int priority, bool showSos) {
    InGameInterface::TriggerShowTextEvent(
        GeneralFunctions::ColoredText(TextLoaderManager::GetText(textId), Color(1, 0, 0, 1)), priority, showSos,
        SoundNames::RadarWarning);
}

// Every physics step

void LevelManager::FixedUpdate() {
    if (!isPaused && initialized && parts_.userInput) {
        InputProperties commands = parts_.userInput->GetUserInput();
        // One weak lever silences both side engines: front 0.95 with back 0.5 gives 0 and 0, while
        // 0.95 with 0.92 passes unchanged. `commands` is a copy, which is why zeroing it leaves
        // the input alone.
        if (tutorialIsActive &&
            (commands.accelerationEngineFrontPercent < 0.9f || commands.accelerationEngineBackPercent < 0.9f)) {
            // During the first berth the side engines act only when both are pushed to 0.9; the
            // player's levers keep what they were set to.
            commands.accelerationEngineFrontPercent = 0;
            commands.accelerationEngineBackPercent = 0;
        }
        parts_.boatEngine->Move(commands, GetSpeedLevel());
        if (parts_.waterManager) parts_.waterManager->UpdateWater(parts_.boatEngine->transform().position());
        UpdateCameras();
    }
    // In photo mode the game is paused and the branch above is skipped, yet the player still turns
    // the camera.
    if (doNotResume) UpdateCameras();
}

// Puts the water at the ship directly, for scene start and resume, when no physics step has been
// following the ship.
void LevelManager::PlaceWaterAtBoat() {
    if (!parts_.waterManager || !parts_.boatEngine) return;
    parts_.waterManager->SetWaterPosition(parts_.boatEngine->transform().position());
}

void LevelManager::UpdateCameras() {
    if (!parts_.cameraManager || !parts_.boatEngine) return;
    parts_.cameraManager->UpdateCamera(Vector3::Zero(), Vector3::Zero(), 0);
    // Without camera input the rotation is zero, but the camera is still given the ship's watch
    // point.
    Vector2 rotate = parts_.cameraInput ? parts_.cameraInput->properties().rotateCamera : Vector2::Zero();
    parts_.cameraManager->RotateCamera(rotate, parts_.boatEngine->watchPoint.Get());
}

// Pause, resume, stop, rescue

void LevelManager::GamePause() {
    // Photo mode owns the pause: while it is on, neither a pause nor a resume may change the
    // state.
    if (doNotResume) return;
    isPaused = true;
    SaveCheckpoint();
    if (GameStatusTracker* status = GameStatus()) {
        // Remembers which ship was selected at this pause, so that GameResume can tell whether
        // another one was chosen meanwhile.
        currentSelectedBoat = status->SelectedBoat();
        currentSelectedBoatCategory = CategoryOf(currentSelectedBoat);
    }
    if (parts_.boatEngine) parts_.boatEngine->PauseBoat();
    if (BoatSounds* sounds = ShipSounds()) sounds->PauseSounds();
    if (SoundsEffects* effects = SoundsEffects::Current()) effects->PauseAllSounds();
}

void LevelManager::GameResume() {
    if (doNotResume) return;
    // The flag is cleared before the player state is tested, so sailing goes on even without one;
    // only the controls, water, ship and sounds are then not restored.
    isPaused = false;
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    // The same ship gets its saved levers back. A different ship starts with all levers at 0, so
    // it does not set off with the previous ship's throttle; the lights are kept in both cases.
    if (currentSelectedBoat == status->SelectedBoat()) {
        UpdateInput(status->BoatLights(), status->MainAcceleration(), status->FrontAcceleration(),
                    status->BackAcceleration());
    } else {
        if (parts_.userInput) parts_.userInput->SetAccelerationToIdle();
        UpdateInput(status->BoatLights(), 0, 0, 0);
    }
    PlaceWaterAtBoat();
    if (parts_.boatEngine) parts_.boatEngine->ResumeBoat();
    if (BoatSounds* sounds = ShipSounds()) sounds->ResumeSounds();
    if (SoundsEffects* effects = SoundsEffects::Current()) effects->ResumeAllSounds();
}

void LevelManager::StopBoat() {
    if (parts_.boatEngine) parts_.boatEngine->StopBoatEngie();
    if (parts_.userInput) parts_.userInput->SetAccelerationToIdle();
    // Saved last, so that the checkpoint is taken after the engines were stopped and the levers
    // set to idle.
    SaveCheckpoint();
}

void LevelManager::OpenDisplayPopup(PopupNames popup) {
    AssetsLoaderManager* loader = FindObjectOfType<AssetsLoaderManager>(true);
    if (!loader) {
        Log::Warning("LevelManager: no screen framework to open " + std::string(ToString(popup)) + ".");
        return;
    }
    loader->Load(std::string(ToString(popup)), parts_.inGameInterface.Get());
}

// `open` is the display's own method for the same popup, used when there is a display. The check
// at the end compares the popup now open with `popup`, so both arguments must name the same one; a
// mismatch would resume sailing behind an open popup.
void LevelManager::PauseAndOpen(PopupNames popup, void (InGameInterface::*open)()) {
    GamePause();
    StopBoat();
    if (InGameInterface* display = parts_.inGameInterface.Get())
        (display->*open)();
    else
        OpenDisplayPopup(popup);
    jobs_.ResumeUnlessShown(popup);
}

void LevelManager::SelectMission() {
    PauseAndOpen(PopupNames::SelectMissionPopup, &InGameInterface::SelectMission);
}
void LevelManager::RepairBoat() {
    PauseAndOpen(PopupNames::RepairPopup, &InGameInterface::RepairBoat);
}
void LevelManager::RefuelBoat() {
    PauseAndOpen(PopupNames::RefuelPopup, &InGameInterface::RefuelBoat);
}

// Berth, job end and checkpoint

void LevelManager::OnPortLimitReached() {
    // Not during the first berth, nor once the job is being finished (anchor down or paid).
    if (tutorialIsActive || levelComplete || dockingMode != DockingMode::None) return;
    if (parts_.boatEngine && parts_.boatEngine->IsAnchorUpdating()) return;
    if (parts_.inGameInterface)
        parts_.inGameInterface->ShowDockingModePopup();
    else
        OpenDisplayPopup(PopupNames::DockingModePopup);
    // StopBoat is not called here, unlike in PauseAndOpen: the docking offer interrupts the
    // approach without setting the levers to idle.
    GamePause();
    jobs_.ResumeUnlessShown(PopupNames::DockingModePopup);
}

void LevelManager::RemoveRadarDestination() {
    if (InGameInterface* display = parts_.inGameInterface.Get())
        if (RadarManager* radar = display->radarManager.Get()) radar->RemoveDestinationImage();
}

// Experience and game time are written whenever there is a player state; the voyage part only when
// a checkpoint could be captured from the parts.
void LevelManager::SaveCheckpoint() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    jobs_.WriteExperience(*status);
    status->SetGameTime(gameTimeManager.GetGameTime());
    if (std::optional<VoyageCheckpoint> checkpoint = CaptureVoyageCheckpoint(parts_, realGameTime))
        WriteVoyageCheckpoint(*status, *checkpoint);
}

// Harbor hand-over

void LevelManager::OpenHarbor() {
    harbor_.Open();
    GameStatusTracker* status = GameStatus();
    // The limit is 5 x 3600 = 18000 seconds of real time, read from the player state and not from
    // the running counter.
    if (status && status->RealGameTime().count() >= 5 * 3600.0)
        Log::Info("LevelManager: achievement PuttingInTheHours"); // for the game-services package
}
void LevelManager::StartTakingPicture() {
    // Set before photo mode starts, so that pause and resume calls made from then on have no
    // effect.
    doNotResume = true;
    harbor_.StartPhotoMode();
}
void LevelManager::SetCameraNumberOnScreenshot(int nr) {
    if (MakeScreenshot* overlay = makeScreenshot.Get()) overlay->SetCameraNumberText(nr);
}

// Small operations

void LevelManager::RefreshSelectMissionSpots() {
    GameStatusTracker* status = GameStatus();
    if (!parts_.portsManager || !status) return;
    // A name that matches no port gives an empty result, and the job boards stay as they are.
    if (std::optional<AllPorts> port = Parse<AllPorts>(status->GetCurrentPort()))
        parts_.portsManager->UpdateSelectMissionSpots(*port);
}

void LevelManager::RefreshParkingSpots(const std::string& portName) {
    if (!parts_.portsManager) return;
    if (std::optional<AllPorts> port = Parse<AllPorts>(portName)) parts_.portsManager->UpdateParking(*port);
}

void LevelManager::ShowCargo(bool val) {
    GameStatusTracker* status = GameStatus();
    // The category comes from the player state, not from `currentSelectedBoat`, which may still
    // hold the ship of the last pause.
    if (parts_.boatVisuals && status && CategoryOf(status->SelectedBoat()) == BoatCategory::Container)
        parts_.boatVisuals->ShowCargo(val);
}

BoatSounds* LevelManager::ShipSounds() const {
    return parts_.boatVisuals ? parts_.boatVisuals->Sounds() : nullptr;
}

void LevelManager::ChangeCountryAudioClip(int country) {
    if (BoatSounds* sounds = ShipSounds()) sounds->ChangeCountryAudioClip(CountryName(country));
}

void LevelManager::IsRaining(bool val) {
    if (WeatherManager* weather = parts_.weather.Get()) {
        weather->SetIsRaining(val); // its rain event brings the sounds
        return;
    }
    // Without a weather manager this comparison stands in for its rain event: a repeated `true`
    // does nothing, so the thunder is not started again on each call.
    const bool changed = val != raining_;
    raining_ = val;
    if (changed) OnRainChanged(val);
}

void LevelManager::PrecipitaionLevel(PrecipitationLevel level) {
    // Kept here as well, so that CurrentPrecipitationLevel has an answer while there is no weather
    // manager.
    precipitationLevel_ = level;
    if (WeatherManager* weather = parts_.weather.Get()) weather->SetPrecipitationLevel(level);
}

void LevelManager::OnRainChanged(bool val) {
    raining_ = val;
    if (BoatSounds* sounds = ShipSounds()) sounds->ChangeAmbientWawesAudioClip(val, isInteriorCamera);
    // Claps come only while it rains.
    ThunderSound* thunder = gameObject().GetComponent<ThunderSound>();
    // The component is added at the first rain and afterwards only switched on and off.
    if (val && !thunder) thunder = gameObject().AddComponent<ThunderSound>();
    if (thunder) thunder->SetEnabled(val);
    if (SoundsEffects* effects = SoundsEffects::Current()) {
        if (val)
            effects->PlaySound(SoundEffectType::Thunder, 1);
        else
            effects->StopSound(SoundEffectType::Thunder);
    }
}

bool LevelManager::IsRainingNow() const {
    return parts_.weather ? parts_.weather->IsRaining() : raining_;
}

PrecipitationLevel LevelManager::CurrentPrecipitationLevel() const {
    return parts_.weather ? parts_.weather->GetPrecipitationLevel() : precipitationLevel_;
}

float LevelManager::GetRainVolume() const {
    // Without a weather manager there is no ramp, only full rain or none.
    return parts_.weather ? parts_.weather->GetRainVolume() : (raining_ ? 1.0f : 0.0f);
}

WeatherManager* LevelManager::GetWeatherManager() const {
    return parts_.weather.Get();
}

WaterManager* LevelManager::GetWaterManager() const {
    return parts_.waterManager.Get();
}

void LevelManager::ChangeCamera() {
    CameraManager* cameras = parts_.cameraManager.Get();
    if (!cameras) return;
    // The switch comes first, because the speed factor, the interior flag and the sound position
    // are all read from the new camera.
    cameras->NextCamera();
    if (parts_.speedBoostManager) parts_.speedBoostManager->SetCameraSpeedfactor(cameras->IsFixedCamera());
    isInteriorCamera = cameras->IsInteriorCamera();
    if (BoatSounds* sounds = ShipSounds())
        sounds->ChangeSoundPosition(isInteriorCamera ? SoundPosition::Interior : SoundPosition::Exterior, raining_);
}

void LevelManager::ShakeCamera() {
    if (parts_.cameraManager) parts_.cameraManager->StartCameraShake();
}

void LevelManager::BoatHorn() {
    if (parts_.boatVisuals) parts_.boatVisuals->BoatHornSound();
}

// Queries

Vector3 LevelManager::GetBoatPosition() const {
    return parts_.boatEngine ? parts_.boatEngine->transform().position() : Vector3{};
}
Vector3 LevelManager::GetBoatVelocity() const {
    return parts_.boatEngine ? parts_.boatEngine->Velocity() : Vector3{};
}
Vector3 LevelManager::GetBoatForward() const {
    // Without a ship this is the world's forward and not zero, so callers still get a usable
    // direction.
    return parts_.boatEngine ? parts_.boatEngine->transform().forward() : Vector3::Forward();
}
Transform* LevelManager::GetBoatTransform() const {
    return parts_.boatEngine ? &parts_.boatEngine->transform() : nullptr;
}
Vector3 LevelManager::GetMapPosition() const {
    return parts_.mapTerrain ? parts_.mapTerrain->transform().position() : Vector3{};
}
Transform* LevelManager::GetMapTransform() const {
    return parts_.mapTerrain ? &parts_.mapTerrain->transform() : nullptr;
}
const std::vector<ReferencePoint>* LevelManager::GetPortsList() const {
    return parts_.portsManager ? &parts_.portsManager->GetAllPorts() : nullptr;
}
const PortProperties* LevelManager::GetPortList() const {
    return parts_.portsManager ? &parts_.portsManager->GetPortsList() : nullptr;
}
Transform* LevelManager::GetParkingTransform(const std::string& portName) const {
    std::optional<AllPorts> port = Parse<AllPorts>(portName);
    return port && parts_.portsManager ? parts_.portsManager->GetParkingTransform(*port) : nullptr;
}
float LevelManager::GetBoatWidth() const {
    return parts_.boatEngine ? parts_.boatEngine->GetBoatDimmensionMare() : 0.0f;
}
float LevelManager::GetBoatHeight() const {
    return parts_.boatEngine ? parts_.boatEngine->GetBoatDimmensionMica() : 0.0f;
}
float LevelManager::GetSpeedLevel() const {
    // Never below 1, so the ship's motion and the game clock are not given a slowing factor: a
    // boost level of 0.5 counts as 1, at which ShiftWorld leaves the map in place.
    return parts_.speedBoostManager ? std::max(1.0f, parts_.speedBoostManager->GetSpeedLevel()) : 1.0f;
}

// Scene end

void LevelManager::OnDestroy() {
    // Delayed calls are cancelled first, so that none fires into a scene that is being taken down.
    CancelInvoke();
    MapPopup::ClearSailingScene();
    jobs_.Stop();
    harbor_.Drop();
    // Time scale and the renderer's hold are global and outlive the scene; left as they were, they
    // could slow or freeze the next one.
    Time::SetTimeScale(1);
    Renderer::SetSceneHeld(false);
    if (parts_.userInput) parts_.userInput->DisableInput();
    if (current_ == this) current_.Reset();
    // These two managers are reached through shared instances, so they are ended here with the
    // scene and do not carry over.
    DamageManager::DestroyInstance();
    FuelManager::DestroyInstance();
}

} // namespace portolan
