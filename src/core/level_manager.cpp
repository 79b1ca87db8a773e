#include "core/level_manager.h"

#include <cmath>
#include <limits>
#include <optional>

#include "cameras/camera_input.h"
#include "cameras/camera_manager.h"
#include "common/general_functions.h"
#include "common/player_state_lookup.h"
#include "core/game_manager.h"
#include "environment/sea_and_sky.h"
#include "harbor/boat_visual.h"
#include "input/acceleration_script.h"
#include "input/control_schemes.h"
#include "input/generic_input.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "ship/boat_engine.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"
#include "ship/speed_boost_manager.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "ui/animator_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_texts.h"
#include "ui/hud/in_game_interface.h"
#include "world/ports_manager.h"

namespace portolan {

namespace {

SettingsProperties SettingsOf(const GameStatusTracker& status) {
    return status.savedGameProperties.settings.value_or(SettingsProperties{});
}

BoatCategory CategoryOf(BoatName boat) {
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    return row ? row->boatCategory : BoatCategory::Tanker;
}

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0, v.z);
}

} // namespace

GameStatusTracker* LevelManager::GameStatus() {
    if (!gameStatus) gameStatus = FindPlayerState();
    return gameStatus.Get();
}

IUserInput* LevelManager::GetUserInput() const {
    return userInput.Get();
}
BoatEngine* LevelManager::GetBoatEngine() const {
    return boatEngine.Get();
}
PortsManager* LevelManager::GetPortsManager() const {
    return portsManager.Get();
}
CameraManager* LevelManager::GetCameraManager() const {
    return cameraManager.Get();
}
int LevelManager::GetIntCameraNumber() const {
    return cameraManager ? cameraManager->GetIntCurrentCamera() : 0;
}
InGameInterface* LevelManager::GetInGameInterface() const {
    return inGameInterface.Get();
}
SpeedBoostManager* LevelManager::GetSpeedBoostManager() const {
    return speedBoostManager.Get();
}

// ---------------------------------------------------------------------------------------------
// Scene start

void LevelManager::Start() {
    if (!instance_) instance_ = this;
    GameStatusTracker* status = GameStatus();
    if (!status) {
        Log::Error("LevelManager: there is no player state; the sailing scene stays idle.");
        return;
    }
    CreateGameClock();
    LoadLevel();
    LoadWeather(); // loads the ship between creating and initialising the weather
    LoadHarborScene();
    StartSeagullsAndFadeLoopSound();
    SubscribeEvents();
    currentSelectedBoat = status->SelectedBoat();
    currentSelectedBoatCategory = CategoryOf(currentSelectedBoat);
    LoadInterface();
    UpdateInput(status->BoatLights(), status->MainAcceleration(), status->FrontAcceleration(),
                status->BackAcceleration());
    LoadCameras();
    CreateCameraInput();
    LoadWater();
    realGameTime = status->RealGameTime().count();
    InitializeSpeedBoost();
    if (status->CanShow(ShowOneTime::TutorialAnchor)) tutorialIsActive = true;
    if (boatEngine && currentSelectedBoatCategory != status->GetMissionCategory()) SOSBoat(true);
    initialized = boatEngine.Get() != nullptr;
    if (!initialized) Log::Error("LevelManager: the ship could not be loaded; sailing does not start.");
}

void LevelManager::CreateGameClock() {
    // The game clock starts here from the saved GameTime; until it exists the hour is read from the
    // saved time itself (GetHourOfDay).
}

void LevelManager::LoadLevel() {
    // The experience manager starts here with the saved MissionXP and BonusXP.
    mapTerrain = GameObject::Find("WorldMap");
    if (!mapTerrain) {
        Log::Error("LevelManager: the scene has no \"WorldMap\" node.");
    } else {
        const SerializableTransform& saved = GameStatus()->MapSerializableTransform();
        mapTerrain->transform().SetPosition(saved.position);
        mapTerrain->transform().SetEulerAngles(saved.rotation);
    }
    portsManager = gameObject().AddComponent<PortsManager>();
    portsManager->Initialize(mapTerrain.Get());
}

void LevelManager::LoadWeather() {
    // Until the weather is part of the game its template is expected to be absent: say so plainly
    // rather than as an error at every sailing start.
    if (Resources::HasTemplate("Light/WeatherObject"))
        Resources::Instantiate("Light/WeatherObject");
    else
        Log::Info("LevelManager: no weather object (\"Light/WeatherObject\") in this build; sailing in clear weather.");
    LoadBoat();
    // The weather initialises here with the clock's hour, the ship position and the quality level.
}

void LevelManager::LoadBoat() {
    GameStatusTracker* status = GameStatus();
    BoatName boat = status->SelectedBoat();
    std::string name(ToString(boat));
    GameObject* ship = Resources::Instantiate("Boats/Engines/" + name);
    if (!ship) return;
    boatEngine = ship->GetComponent<BoatEngine>();
    if (!boatEngine) {
        Log::Error("LevelManager: the template \"Boats/Engines/" + name + "\" has no BoatEngine.");
        return;
    }
    // Placement: a saved position of exactly zero means "at the current port's start point".
    const SerializableTransform& saved = status->BoatSerializableTransform();
    if (saved.position == Vector3::Zero()) {
        std::optional<AllPorts> port = Parse<AllPorts>(status->GetCurrentPort());
        Transform* start = port && portsManager ? portsManager->GetStartTransform(*port) : nullptr;
        if (!PlaceBoatAtSpot(start, false, 0))
            Log::Error("LevelManager: no start point for port \"" + status->GetCurrentPort() +
                       "\"; the ship starts at the origin.");
    } else {
        ship->transform().SetPosition(Vector3(saved.position.x, 0, saved.position.z));
        ship->transform().SetEulerAngles(saved.rotation);
    }
    GameObject* graphics = Resources::Instantiate("Boats/Graphics/" + name, &ship->transform());
    boatVisuals = graphics ? graphics->GetComponent<BoatVisual>() : nullptr;
    boatEngine->InitalizeBoat(boatVisuals ? boatVisuals->WaterlineHeight() : 0.0f, status->BoatRPM(),
                              status->MainAcceleration(), status->BoatVelocity(), status->GetBoatFuel(boat),
                              status->GetBoatLife(boat), kLongestProbe);
    // What the ship reports upward; the subscriptions end with the ship or with this scene.
    boatEngine->onImpact.Subscribe([this](const BoatImpact&) { ShakeCamera(); }, Id());
    boatEngine->onEngineWarning.Subscribe([this](const char* textId) { ShowEngineWarning(textId); }, Id());
    boatEngine->onEnterClouds.Subscribe(
        [this](PrecipitationLevel level) {
            PrecipitaionLevel(level);
            IsRaining(true);
        },
        Id());
    boatEngine->onLeaveClouds.Subscribe([this] { IsRaining(false); }, Id());
    if (boatVisuals) {
        boatVisuals->InitalizeBoat(status->GetMyBoatVisualUpgrade(boat), boatEngine->idleRPM,
                                   boatEngine->MaxEngineRPM(), SettingsOf(*status).quality.qualityLevel);
        boatVisuals->Bind(boatEngine.Get());
    }
    // The ship's sounds are taken from the graphics here, with the country of the closest port.
    UpdatePorts();
    if (portsManager) ChangeCountryAudioClip(int(portsManager->GetCountry(portsManager->GetClosestPortName())));
    if (status->ActiveMission()) ShowCargo(true);
}

void LevelManager::LoadHarborScene() {
    if (!SceneManager::HasScene("Harbor")) return;
    SceneManager::sceneLoaded().Subscribe(
        [this](Scene& scene, LoadSceneMode) {
            if (scene.name() == "Harbor") ShowHarbor(false);
        },
        Id());
    SceneManager::LoadScene("Harbor", LoadSceneMode::Additive);
}

void LevelManager::ShowHarbor(bool show) {
    // The shipyard stage is the harbor scene's root objects.
    if (Scene* harbor = SceneManager::GetSceneByName("Harbor"))
        for (GameObject* root : harbor->GetRootGameObjects())
            if (root->activeSelf() != show) root->SetActive(show);
}

void LevelManager::StartSeagullsAndFadeLoopSound() {
    // The seagull cries start here and the sound manager's loop sound fades out.
}

void LevelManager::SubscribeEvents() {
    // The destination berth's onParking goes to CheckParkingResult and the radar's
    // onPortLimitReached to OnPortLimitReached; both are dropped at scene end.
}

void LevelManager::LoadInterface() {
    AssetsLoaderManager* loader = FindObjectOfType<AssetsLoaderManager>(true);
    GameObject* current = loader ? loader->GetCurrentInterface() : nullptr;
    if (!current) {
        GameObject* canvas = GameObject::Find("InterfaceCanvas");
        if (!canvas) {
            Log::Error("LevelManager: the scene has no \"InterfaceCanvas\" node.");
            return;
        }
        current = Resources::Instantiate("Interfaces/" + std::string(ToString(GUIInterfaceNames::InGameInterface)),
                                         &canvas->transform());
        if (!current) return;
        current->SetName("InGameInterface");
        current->transform().SetAsFirstSibling();
        if (loader) loader->SetCurrentInterface(current);
    }
    inGameInterface = current->GetComponent<InGameInterface>();
    if (!inGameInterface) return;
    inGameInterface->Initialize();
    // The radar on the display is initialised here.
    inGameInterface->SetAncoraButton(false);
    mainSlider_ = inGameInterface->GetMainEngienScript();
    frontSlider_ = inGameInterface->GetFrontEngienScript();
    backSlider_ = inGameInterface->GetBackEngienScript();
}

void LevelManager::UpdateInput(bool lights, float acc, float leftSideAcc, float rightSideAcc) {
    if (userInput) {
        userInput->DisableInput();
        Destroy(userInput.Get());
    }
    GameStatusTracker* status = GameStatus();
    SettingsProperties settings = status ? SettingsOf(*status) : SettingsProperties{};
    GenericInput* scheme = CreateControlScheme(gameObject(), settings.input);
    userInput = scheme;
    if (inGameInterface) inGameInterface->UpdateInput(settings.input);
    scheme->InitializeInput(mainSlider_.Get(), frontSlider_.Get(), backSlider_.Get(), lights, settings.tiltSensitivity,
                            acc, leftSideAcc, rightSideAcc);
    scheme->UpdateTilt(tiltValue);
}

void LevelManager::LoadCameras() {
    if (!boatEngine) return;
    GameStatusTracker* status = GameStatus();
    cameraManager = gameObject().AddComponent<CameraManager>();
    GameManager* root = FindObjectOfType<GameManager>(true);
    std::vector<BoatCamera> cameras;
    if (boatVisuals) cameras = boatVisuals->boatCameras;
    cameraManager->InitializeCameraManager(boatEngine->watchPoint.Get(), cameras, 0,
                                           status ? SettingsOf(*status).quality.qualityLevel : QualityLevel::Medium,
                                           root ? root->ListenerHolder() : nullptr, boatEngine->GetCameraProperties(),
                                           boatEngine->GetBoatDimmensionMare(), boatEngine->GetBoatDimmensionMica(),
                                           boatEngine->GetBackFocar(), boatEngine->GetFrontFocar());
    // The ship's rigs are the sailing scene's views; the scene's stand-by camera steps aside.
    if (cameraManager->GetActiveCamera())
        if (Scene* scene = gameObject().scene())
            for (GameObject* node : scene->GetRootGameObjects())
                if (node->name() == "Main Camera")
                    if (auto* standBy = node->GetComponent<Camera>()) standBy->SetEnabled(false);
}

void LevelManager::CreateCameraInput() {
    cameraInput = gameObject().AddComponent<CameraInput>();
    cameraInput->InitializeInput();
}

void LevelManager::LoadWater() {
    // Until the game clock and its water tiles exist, the sea and sky are set once for the saved hour.
    float hour = GetHourOfDay();
    ApplySkyAndSun(hour);
    water = CreateSea(hour);
    PlaceWaterAtBoat();
}

void LevelManager::InitializeSpeedBoost() {
    speedBoostManager = gameObject().GetComponent<SpeedBoostManager>();
    if (!speedBoostManager) speedBoostManager = gameObject().AddComponent<SpeedBoostManager>();
    GameStatusTracker* status = GameStatus();
    speedBoostManager->SetGameStatus(status);
    speedBoostManager->Initialize(status->BoatSpeedBoost(), status->SpeedBoostCategory());
}

// ---------------------------------------------------------------------------------------------
// Every frame

void LevelManager::Update() {
    realGameTime += Time::UnscaledDeltaTime();
    float dt = Time::DeltaTime();
    if (!isPaused && initialized) {
        speedBoostManager->UpdateSpeedBoost(closestPortDistance_, boatEngine->GetDistanceFromBoatToLand(), isArriving_);
        // The game clock advances here by the speed level.
        if (userInput) userInput->Advance(dt);
        ReadCameraGestures();
        UpdateInterface();
        ShiftWorld(GetSpeedLevel(), dt);
        UpdateWeather();
        UpdateBuildingLights(GetHourOfDay());
        RunSlowTimers(dt);
    }
    UpdateBoatVisualContext();
    if (doNotResume) ReadCameraGestures();
}

void LevelManager::UpdateBoatVisualContext() {
    if (!boatVisuals) return;
    BoatVisualContext context;
    context.sailing = !isPaused && initialized;
    context.isInteriorCamera = isInteriorCamera;
    context.hour = GetHourOfDay();
    context.distanceToClosestPort = closestPortDistance_;
    // The weather's rain volume goes here once the scene has weather.
    boatVisuals->SetContext(context);
}

void LevelManager::ReadCameraGestures() {
    if (!cameraInput || !cameraManager) return;
    CameraInputProperties& gestures = cameraInput->GetCameraInput();
    cameraManager->ZoomCamera(gestures.zoomInOutCamera);
    cameraManager->ResetCameraPosition(gestures.doubleTap);
}

void LevelManager::UpdateInterface() {
    if (!inGameInterface || !userInput) return;
    const InputProperties& c = userInput->GetUserInput();
    inGameInterface->UpdateInterface(c.accelerationEngineMainPercent, c.accelerationEngineFrontPercent,
                                     c.accelerationEngineBackPercent, GetBoatSpeed(), boatEngine->GetBoatRPM(),
                                     boatEngine->GetBoatFrontEngineRPM(), boatEngine->GetBoatBackEngineRPM(),
                                     boatEngine->GetBoatFuel(), boatEngine->GetBoatLife(),
                                     speedBoostManager->CanUseSpeedBoost(), c.lightsOn);
}

void LevelManager::ShiftWorld(float level, float dt) {
    if (level <= 1 || !mapTerrain || !boatEngine) return;
    Vector3 shift = Flat(boatEngine->Velocity()) * ((level - 1) * dt);
    Transform& map = mapTerrain->transform();
    map.SetPosition(map.position() - shift);
}

void LevelManager::UpdateWeather() {
    // The weather takes the hour and the ship position here; its object follows the map's x and z.
}

float LevelManager::GetHourOfDay() const {
    GameStatusTracker* status = gameStatus.Get();
    if (!status) return 12;
    double seconds = double(status->GameTime().count()) / 1e7;
    // A saved time of 0 is the morning of hour 6.
    double hour = std::fmod(seconds / 3600.0 + 6.0, 24.0);
    return float(hour < 0 ? hour + 24 : hour);
}

void LevelManager::UpdateBuildingLights(float hour) {
    bool night = IsNight(hour);
    buildingsGlow_ = night;
    if (buildingsMaterials.empty() || !buildingsMaterials.front()) return;
    // The first material tells whether the set already glows.
    float emission = buildingsMaterials.front()->GetFloat("_Emission");
    if (night == (emission == 1)) return;
    for (const auto& material : buildingsMaterials) {
        if (!material) continue;
        material->SetFloat("_Emission", night ? 1.0f : 0.0f);
        material->SetFloat("_MKGlowTexStrength", night ? 0.1f : 0.0f);
    }
}

void LevelManager::RunSlowTimers(float dt) {
    updatePortsTimeElapsed += dt;
    if (updatePortsTimeElapsed >= kPortsInterval) {
        updatePortsTimeElapsed = 0;
        UpdatePorts();
        GameStatusTracker* status = GameStatus();
        bool allowed = boatEngine->BoatIsInCollision() && !speedBoostManager->PortIsClose() &&
                       status->DockingMode() == DockingMode::None && boatEngine->GetBoatLife() > 0 &&
                       boatEngine->GetBoatFuel() > 0;
        speedBoostManager->SetCanUseSpeedBoost(allowed);
    }
    checkIfBoatIsInShallowWaters += dt;
    if (checkIfBoatIsInShallowWaters >= kShallowWaterInterval) {
        checkIfBoatIsInShallowWaters = 0;
        if (boatEngine->BoatIsInShallowWaters()) WarnShallowWater();
    }
    checkIfStormTime += dt;
    if (checkIfStormTime >= kAmbientSoundInterval) {
        checkIfStormTime = 0;
        UpdateAmbientSound();
    }
    elapsedTimeRadioVoice += dt;
    if (elapsedTimeRadioVoice >= timeRadioVoice) {
        elapsedTimeRadioVoice = 0;
        if (dockingMode == DockingMode::None && GameStatus()->ActiveMission()) PlayRadioChatter();
    }
}

void LevelManager::UpdatePorts() {
    if (!boatEngine || !portsManager) return;
    portsManager->UpdatePorts(boatEngine->transform().position());
    closestPortDistance_ = portsManager->GetDistanceToClosestPort();
    isArriving_ = portsManager->IsArriving();
}

std::string LevelManager::ClosestPortName() const {
    return portsManager ? std::string(ToString(portsManager->GetClosestPortName())) : std::string();
}

void LevelManager::WarnShallowWater() {
    ShowRedMessage("ShallowWater", 100, false);
}

void LevelManager::ShowRedMessage(const std::string& textId, int priority, bool showSos) {
    InGameInterface::TriggerShowTextEvent(GeneralFunctions::ColoredText(HudTexts::Get(textId), Color(1, 0, 0, 1)),
                                          priority, showSos, SoundNames::RadarWarning);
}

void LevelManager::UpdateAmbientSound() {
    // The ship sounds switch between port and open-sea waves by the rain here.
}

void LevelManager::PlayRadioChatter() {
    int voice = Random::Range(1, 5);
    // The sound manager plays "AreaDocking_<voice>" as a one-shot effect here.
    Log::Info("LevelManager: radio AreaDocking_" + std::to_string(voice));
}

// ---------------------------------------------------------------------------------------------
// Every physics step

void LevelManager::FixedUpdate() {
    if (!isPaused && initialized && userInput) {
        InputProperties commands = userInput->GetUserInput();
        if (tutorialIsActive &&
            (commands.accelerationEngineFrontPercent < 0.9f || commands.accelerationEngineBackPercent < 0.9f)) {
            // During the first berth the side engines act only when both are pushed to 0.9; the
            // player's levers keep what they were set to.
            commands.accelerationEngineFrontPercent = 0;
            commands.accelerationEngineBackPercent = 0;
        }
        boatEngine->Move(commands, GetSpeedLevel());
        PlaceWaterAtBoat();
        UpdateCameras();
    }
    if (doNotResume) UpdateCameras();
}

void LevelManager::PlaceWaterAtBoat() {
    if (!water || !boatEngine) return;
    Vector3 at = boatEngine->transform().position();
    water->transform().SetPosition({at.x, 0, at.z});
}

void LevelManager::UpdateCameras() {
    if (!cameraManager || !boatEngine) return;
    cameraManager->UpdateCamera(Vector3::Zero(), Vector3::Zero(), 0);
    Vector2 rotate = cameraInput ? cameraInput->properties().rotateCamera : Vector2::Zero();
    cameraManager->RotateCamera(rotate, boatEngine->watchPoint.Get());
}

void LevelManager::EnableActiveCamera(bool enabled) {
    if (!cameraManager) return;
    if (Camera* camera = cameraManager->GetActiveCamera()) camera->SetEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Pause, resume, stop, rescue

void LevelManager::GamePause() {
    if (doNotResume) return;
    isPaused = true;
    SaveCheckpoint();
    PauseEffectSounds();
    if (GameStatusTracker* status = GameStatus()) {
        currentSelectedBoat = status->SelectedBoat();
        currentSelectedBoatCategory = CategoryOf(currentSelectedBoat);
    }
    if (boatEngine) boatEngine->PauseBoat();
    PauseBoatSounds();
}

void LevelManager::GameResume() {
    if (doNotResume) return;
    isPaused = false;
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    if (currentSelectedBoat == status->SelectedBoat()) {
        UpdateInput(status->BoatLights(), status->MainAcceleration(), status->FrontAcceleration(),
                    status->BackAcceleration());
    } else {
        if (userInput) userInput->SetAccelerationToIdle();
        UpdateInput(status->BoatLights(), 0, 0, 0);
    }
    PlaceWaterAtBoat();
    ResumeEffectSounds();
    if (boatEngine) boatEngine->ResumeBoat();
    ResumeBoatSounds();
}

void LevelManager::PauseEffectSounds() {
    // Every effect sound pauses here.
}
void LevelManager::ResumeEffectSounds() {
    // Every effect sound resumes here.
}
void LevelManager::PauseBoatSounds() {
    // The ship's engine and sea sounds pause here.
}
void LevelManager::ResumeBoatSounds() {
    // The ship's engine and sea sounds resume here.
}

void LevelManager::StopBoat() {
    if (boatEngine) boatEngine->StopBoatEngie();
    if (userInput) userInput->SetAccelerationToIdle();
    SaveCheckpoint();
}

void LevelManager::OpenDisplayPopup(PopupNames popup) {
    AssetsLoaderManager* loader = FindObjectOfType<AssetsLoaderManager>(true);
    if (!loader) {
        Log::Warning("LevelManager: no screen framework to open " + std::string(ToString(popup)) + ".");
        return;
    }
    loader->Load(std::string(ToString(popup)), inGameInterface.Get());
}

void LevelManager::SelectMission() {
    GamePause();
    StopBoat();
    if (inGameInterface)
        inGameInterface->SelectMission();
    else
        OpenDisplayPopup(PopupNames::SelectMissionPopup);
}

void LevelManager::RepairBoat() {
    GamePause();
    StopBoat();
    if (inGameInterface)
        inGameInterface->RepairBoat();
    else
        OpenDisplayPopup(PopupNames::RepairPopup);
}

void LevelManager::RefuelBoat() {
    GamePause();
    StopBoat();
    if (inGameInterface)
        inGameInterface->RefuelBoat();
    else
        OpenDisplayPopup(PopupNames::RefuelPopup);
}

void LevelManager::SOSBoat(bool categoryWasChanged) {
    GamePause();
    StopBoat();
    GameStatusTracker* status = GameStatus();
    if (!status || !boatEngine) return;
    if (!portsManager) return;
    portsManager->UpdatePorts(boatEngine->transform().position());
    Transform* target =
        categoryWasChanged ? portsManager->GetClosestParkingTransform() : portsManager->GetClosestSOSTransform();
    if (!target) {
        Log::Error("LevelManager: no port to rescue the ship to.");
        return;
    }
    if (categoryWasChanged) {
        RemoveDestinationMarker();
        status->SaveMission(false, AllPorts::Alexandria, 0, 0);
        if (speedBoostManager) speedBoostManager->RemoveSpeedBoost();
        ShowCargo(false);
    }
    PlaceBoatAtSpot(target, true, 0);
    boatEngine->BoatSOS();
    // The spot objects are named "<Port>_<Spot>"; the port is the part before the first "_".
    const std::string& spotName = target->gameObject().name();
    std::string portName = spotName.substr(0, spotName.find('_'));
    status->SetCurrentPort(portName);
    if (speedBoostManager) speedBoostManager->SetCanUseSpeedBoost(false);
    status->SetDockingMode(DockingMode::None);
    RefreshSelectMissionSpots();
    RefreshParkingSpots(portName);
    SetCameraPosition();
    UpdatePorts();
    SaveCheckpoint();
}

void LevelManager::RemoveDestinationMarker() {
    // The radar drops the destination marker here.
}

void LevelManager::SetCameraPosition() {
    if (cameraManager) cameraManager->SetCameraPosition();
}

void LevelManager::SkipToDestination() {
    GameStatusTracker* status = GameStatus();
    if (!status || !boatEngine) return;
    std::optional<AllPorts> destination = Parse<AllPorts>(status->GetDestinationPort());
    Transform* berth = destination && portsManager ? portsManager->GetParkingTransform(*destination) : nullptr;
    if (!berth) {
        Log::Warning("LevelManager: no destination to skip to.");
        return;
    }
    // Beside the berth: 5 units to its left.
    PlaceBoatAtSpot(berth, true, -5);
    UpdatePorts();
    if (cameraManager) cameraManager->SetCameraAtStart(90);
    PlaceWaterAtBoat();
    StopBoat();
}

// ---------------------------------------------------------------------------------------------
// Berth, anchor and job end

void LevelManager::CheckParkingResult(ParkingResult result, float angle) {
    if (levelComplete || isPaused) return;
    parkingResult = result;
    if (result == ParkingResult::Correct) parkingAngle = angle;
    GameStatusTracker* status = GameStatus();
    if (inGameInterface) {
        if (result == ParkingResult::Outside)
            inGameInterface->SetAncoraButton(false);
        else if (status && status->ActiveMission())
            inGameInterface->SetAncoraButton(true);
    }
    if (tutorialIsActive && result == ParkingResult::Correct && status &&
        status->CanShow(ShowOneTime::TutorialAnchor)) {
        GamePause();
        StopBoat();
        OpenDisplayPopup(PopupNames::TutorialAnchor);
        status->MarkAsSeen(ShowOneTime::TutorialAnchor);
        if (inGameInterface) {
            inGameInterface->SetAncoraButton(false);
            inGameInterface->EnableMainEngine();
        }
    }
}

void LevelManager::OnPortLimitReached() {
    if (tutorialIsActive) return;
    if (inGameInterface)
        inGameInterface->ShowDockingModePopup();
    else
        OpenDisplayPopup(PopupNames::DockingModePopup);
    GamePause();
}

void LevelManager::DropTheAnchor() {
    GameStatusTracker* status = GameStatus();
    if (!status || !boatEngine) return;
    EnableActiveCamera(false); // the ship's drop-anchor camera takes over
    std::optional<AllPorts> destination = Parse<AllPorts>(status->GetDestinationPort());
    if (destination) status->SetCurrentPort(ToString(*destination));
    if (destination && portsManager) portsManager->DestroyParkingSpot(*destination);
    if (userInput) userInput->SetAccelerationToIdle();
    boatEngine->FreezeBoat();
    if (destination && portsManager) PlaceBoatAtSpot(portsManager->GetParkingTransform(*destination), true, 0);
    boatEngine->PauseBoat();
    PauseBoatSounds();
    StopBoat();
    boatEngine->DropAnchor();
    if (dockingMode == DockingMode::Autodocking) {
        starNumberFromParking = 0;
    } else if (parkingResult == ParkingResult::OnParking || parkingResult == ParkingResult::WrongWay) {
        starNumberFromParking = 3;
    } else if (parkingResult == ParkingResult::Correct) {
        starNumberFromParking = parkingAngle <= 12 ? 5 : 4;
    }
    if (inGameInterface) inGameInterface->SetAncoraButton(false);
    CancelInvoke("LevelComplete");
    Invoke([this] { LevelComplete(); }, 4.0f, "LevelComplete");
}

void LevelManager::LevelComplete() {
    if (levelComplete) return;
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    if (boatVisuals && boatVisuals->anchorCamera) boatVisuals->anchorCamera->SetEnabled(false);
    EnableActiveCamera(true);
    RemoveDestinationMarker();
    if (status->CanShow(ShowOneTime::TutorialLicense)) {
        OpenDisplayPopup(PopupNames::TutorialLicense);
        status->MarkAsSeen(ShowOneTime::TutorialLicense);
        return;
    }
    levelComplete = true;
    ShowCargo(false);
    if (inGameInterface)
        inGameInterface->LevelComplete();
    else
        OpenDisplayPopup(PopupNames::LevelCompletePopup);
    if (boatEngine) boatEngine->LiftAnchor();
    tutorialIsActive = false;
}

// ---------------------------------------------------------------------------------------------
// Checkpoint

void LevelManager::SaveCheckpoint() {
    GameStatusTracker* status = GameStatus();
    if (!status || !boatEngine) return;
    // The game clock writes GameTime here.
    status->SetRealGameTime(GameStatusTracker::Seconds(realGameTime));
    status->SetBoatSerializableTransform(SerializableTransform(boatEngine->transform()));
    if (mapTerrain) status->SetMapSerializableTransform(SerializableTransform(mapTerrain->transform()));
    if (userInput) {
        status->SetMainAcceleration(userInput->GetMainAcceleration());
        status->SetFrontAcceleration(userInput->GetFrontAcceleration());
        status->SetBackAcceleration(userInput->GetBackAcceleration());
    }
    status->SetBoatVelocity(boatEngine->Velocity());
    status->SetBoatRPM(boatEngine->GetBoatRPM());
    if (speedBoostManager) status->SetBoatSpeedBoost(speedBoostManager->HasSpeedBoost());
    status->SetBoatFuel(boatEngine->GetBoatFuel());
    status->SetBoatLife(boatEngine->GetBoatLife());
    // The experience manager writes MissionXP and BonusXP here.
    status->SetBoatLights(boatEngine->GetLightStatus());
    status->SaveGameStatus(false);
}

// ---------------------------------------------------------------------------------------------
// Small operations

void LevelManager::RefreshSelectMissionSpots() {
    GameStatusTracker* status = GameStatus();
    if (!portsManager || !status) return;
    if (std::optional<AllPorts> port = Parse<AllPorts>(status->GetCurrentPort()))
        portsManager->UpdateSelectMissionSpots(*port);
}

void LevelManager::RefreshParkingSpots(const std::string& portName) {
    if (!portsManager) return;
    if (std::optional<AllPorts> port = Parse<AllPorts>(portName)) portsManager->UpdateParking(*port);
}

void LevelManager::ShowCargo(bool val) {
    GameStatusTracker* status = GameStatus();
    if (boatVisuals && status && CategoryOf(status->SelectedBoat()) == BoatCategory::Container)
        boatVisuals->ShowCargo(val);
}

void LevelManager::ChangeCamera() {
    if (!cameraManager) return;
    cameraManager->NextCamera();
    if (speedBoostManager) speedBoostManager->SetCameraSpeedfactor(cameraManager->IsFixedCamera());
    isInteriorCamera = cameraManager->IsInteriorCamera();
    // The ship sounds move inside or outside with the camera here.
}

void LevelManager::OpenHarbor() {
    AssetsLoaderManager::onMiddleTransitionReached.Subscribe(this, &LevelManager::ActivateHarbor);
    // The in-game display is forgotten here; it is rebuilt when the harbor closes.
    GameStatusTracker* status = GameStatus();
    if (status && status->RealGameTime().count() >= 5 * 3600.0)
        Log::Info("LevelManager: achievement PuttingInTheHours"); // for the game-services package
}

void LevelManager::ActivateHarbor() {
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &LevelManager::ActivateHarbor);
    // The shipyard shows itself with the selected ship, the water plane hides, the harbour loop
    // sound fades in and the seagulls may cry here.
    ShowHarbor(true);
    if (mapTerrain) mapTerrain->SetActive(false);
    EnableActiveCamera(false);
}

void LevelManager::DisableHarbor() {
    AnimatorManager::onDoneAnimation.Subscribe(this, &LevelManager::InterfaceAnimationDone);
    AssetsLoaderManager::onMiddleTransitionReached.Subscribe(this, &LevelManager::DeactivateHarbor);
}

void LevelManager::DeactivateHarbor() {
    // The seagulls stop, the loop sound fades and the effect sounds stop here.
    ShowHarbor(false);
    if (mapTerrain) mapTerrain->SetActive(true);
    LoadInterface();
    ChangeBoat();
    // The weather takes the hour here.
    EnableActiveCamera(true);
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &LevelManager::DeactivateHarbor);
}

void LevelManager::InterfaceAnimationDone(const AnimatorStateInfo& state) {
    if (!state.IsName("ShowInterfaceAnimation")) return;
    // The in-game display is taken from the current interface here.
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &LevelManager::InterfaceAnimationDone);
}

void LevelManager::DeActivateGarageCameraScreenshot() {
    DeactivateHarbor();
    // The photo overlays "Interfaces/MakeScreenshot" and "Interfaces/ShareScreenshot" (hidden)
    // go under the in-game display here.
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &LevelManager::DeActivateGarageCameraScreenshot);
    AssetsLoaderManager::onInterfaceWasLoaded.Subscribe(this, &LevelManager::PauseForScreenshot);
}

void LevelManager::PauseForScreenshot() {
    AssetsLoaderManager::onInterfaceWasLoaded.Unsubscribe(this, &LevelManager::PauseForScreenshot);
}

void LevelManager::DropHarborSubscriptions() {
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &LevelManager::ActivateHarbor);
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &LevelManager::DeactivateHarbor);
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &LevelManager::DeActivateGarageCameraScreenshot);
    AssetsLoaderManager::onInterfaceWasLoaded.Unsubscribe(this, &LevelManager::PauseForScreenshot);
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &LevelManager::InterfaceAnimationDone);
}

void LevelManager::UnloadBoat() {
    if (cameraManager) cameraManager->DestroyAllCameras();
    cameraManager.Reset();
    if (boatEngine) DestroyImmediate(&boatEngine->gameObject());
    boatEngine.Reset();
}

void LevelManager::ChangeBoat() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    BoatName selected = status->SelectedBoat();
    if (boatEngine && selected == currentSelectedBoat) {
        if (status->buyBoatCategoryMissing) {
            // A job waits for another ship category: the job list opens again.
            status->buyBoatCategoryMissing = false;
            SelectMission();
        }
        if (auto look = status->GetMyBoatVisualUpgrade(selected); look && boatVisuals)
            boatVisuals->UpdateVisualUpgrades(*look);
        return;
    }
    BoatCategory oldCategory = currentSelectedBoatCategory;
    UnloadBoat();
    LoadBoat();
    currentSelectedBoat = selected;
    currentSelectedBoatCategory = CategoryOf(selected);
    if (!boatEngine) {
        initialized = false;
        return;
    }
    if (currentSelectedBoatCategory != oldCategory) {
        if (status->buyBoatCategoryMissing && status->boatCategoryMissing == currentSelectedBoatCategory) {
            // The waiting job is taken with the new ship: the job list records its port, prize,
            // distance and experience here.
            status->buyBoatCategoryMissing = false;
            SaveCheckpoint();
            RefreshSelectMissionSpots();
            ShowCargo(true);
            status->SaveGameStatus(false);
        } else {
            SOSBoat(true);
            status->buyBoatCategoryMissing = false;
            IsRaining(false);
        }
    }
    LoadCameras();
    if (status->ActiveMission()) {
        RefreshParkingSpots(status->GetDestinationPort());
        ShowCargo(true);
    }
    // The weather makes rain drops for the new ship here.
}

void LevelManager::StartTakingPicture() {
    doNotResume = true;
    AssetsLoaderManager::onMiddleTransitionReached.Subscribe(this, &LevelManager::DeActivateGarageCameraScreenshot);
}

void LevelManager::SetCameraNumberOnScreenshot(int) {
    // The photo overlay shows the camera number, when it exists.
}

void LevelManager::IsRaining(bool val) {
    raining_ = val;
    // The weather and the ambient sea sound follow here.
}

void LevelManager::PrecipitaionLevel(PrecipitationLevel level) {
    precipitationLevel_ = level;
}

void LevelManager::ShakeCamera() {
    if (cameraManager) cameraManager->StartCameraShake();
}

void LevelManager::BoatHorn() {
    if (boatVisuals) boatVisuals->BoatHornSound();
}

void LevelManager::ChangeCountryAudioClip(int) {
    // The ship sounds switch to the country's harbour ambience here.
}

void LevelManager::ShowEngineWarning(const std::string& textId) {
    ShowRedMessage(textId, 1000, true);
}

// ---------------------------------------------------------------------------------------------
// Queries

Vector3 LevelManager::GetBoatPosition() const {
    return boatEngine ? boatEngine->transform().position() : Vector3{};
}
Vector3 LevelManager::GetBoatVelocity() const {
    return boatEngine ? boatEngine->Velocity() : Vector3{};
}
float LevelManager::GetBoatSpeed() const {
    return GetBoatVelocity().Magnitude();
}
Vector3 LevelManager::GetBoatForward() const {
    return boatEngine ? boatEngine->transform().forward() : Vector3::Forward();
}
Transform* LevelManager::GetBoatTransform() const {
    return boatEngine ? &boatEngine->transform() : nullptr;
}
Vector3 LevelManager::GetMapPosition() const {
    return mapTerrain ? mapTerrain->transform().position() : Vector3{};
}
Transform* LevelManager::GetMapTransform() const {
    return mapTerrain ? &mapTerrain->transform() : nullptr;
}
const std::vector<ReferencePoint>* LevelManager::GetPortsList() const {
    return portsManager ? &portsManager->GetAllPorts() : nullptr;
}
const PortProperties* LevelManager::GetPortList() const {
    return portsManager ? &portsManager->GetPortsList() : nullptr;
}
Transform* LevelManager::GetParkingTransform(const std::string& portName) const {
    std::optional<AllPorts> port = Parse<AllPorts>(portName);
    return port && portsManager ? portsManager->GetParkingTransform(*port) : nullptr;
}
float LevelManager::GetDistanceFromStorm() const {
    // The weather answers this once the scene has one.
    return std::numeric_limits<float>::infinity();
}
float LevelManager::GetBoatWidth() const {
    return boatEngine ? boatEngine->GetBoatDimmensionMare() : 0.0f;
}
float LevelManager::GetBoatHeight() const {
    return boatEngine ? boatEngine->GetBoatDimmensionMica() : 0.0f;
}
float LevelManager::GetSpeedLevel() const {
    return speedBoostManager ? std::max(1.0f, speedBoostManager->GetSpeedLevel()) : 1.0f;
}

// ---------------------------------------------------------------------------------------------
// Ports

bool LevelManager::PlaceBoatAtSpot(Transform* spot, bool keepHeight, float sideOffset) {
    if (!boatEngine || !spot) return false;
    Vector3 position = spot->position();
    float yaw = spot->eulerAngles().y;
    Quaternion rotation = Quaternion::Euler(0, yaw, 0);
    position.y = keepHeight ? boatEngine->transform().position().y : 0.0f;
    position = position + rotation * Vector3::Right() * sideOffset;
    boatEngine->Teleport(position, rotation);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scene end

void LevelManager::OnDestroy() {
    CancelInvoke();
    DropHarborSubscriptions();
    Time::SetTimeScale(1);
    if (userInput) userInput->DisableInput();
    if (instance_ == this) instance_.Reset();
    DamageManager::DestroyInstance();
    FuelManager::DestroyInstance();
}

} // namespace portolan
