/*
 * Builds the sailing scene piece by piece; the steps work together through the shared parts, where
 * one step stores what later ones read. That makes the order matter: the map and ports come before
 * the ship, which may start at a port, and the ship before its cameras and the weather set-up. The
 * weather object comes before the water, which borrows its light, and the interface before the
 * control scheme, which drives its sliders. Events of the ports, the weather and the ship are
 * forwarded to the controller by handlers registered under the controller's id.
 */
#include "core/sailing_start_up.h"

#include <optional>
#include <string>
#include <vector>

#include "audio/sound_loader_manager.h"
#include "cameras/camera_input.h"
#include "cameras/camera_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "environment/water_manager.h"
#include "environment/weather_manager.h"
#include "harbor/boat_visual.h"
#include "input/acceleration_script.h"
#include "input/control_schemes.h"
#include "input/generic_input.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "ship/boat_engine.h"
#include "ship/speed_boost_manager.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"
#include "ui/map/map_popup.h"
#include "ui/radar/radar_manager.h"
#include "world/map/sea_route.h"
#include "world/pooling_manager.h"
#include "world/ports_manager.h"
#include "world/sea_life_content.h"

namespace portolan {

namespace {

/// The longest obstacle probe of the ship, world units.
constexpr float kLongestProbe = 300;

// Settings that were never saved come back as default-constructed ones, so the steps below need
// not test the optional themselves. The result is a copy; changing it does not alter the saved
// state.
SettingsProperties SettingsOf(const GameStatusTracker& status) {
    return status.savedGameProperties.settings.value_or(SettingsProperties{});
}

} // namespace

// A ship without a row in the characteristics list counts as a tanker, so callers get a usable
// category in any case.
BoatCategory CategoryOf(BoatName boat) {
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    return row ? row->boatCategory : BoatCategory::Tanker;
}

// Only the spot's heading is used, so a tilted spot cannot pitch or roll the ship. The side offset
// is turned by that same heading: at heading 0 an offset of -5 lowers x by 5, and at other
// headings it still points to the spot's own left.
bool PlaceBoatAtSpot(BoatEngine* ship, Transform* spot, bool keepHeight, float sideOffset) {
    if (!ship || !spot) return false;
    Vector3 position = spot->position();
    Quaternion rotation = Quaternion::Euler(0, spot->eulerAngles().y, 0);
    position.y = keepHeight ? ship->transform().position().y : 0.0f;
    position = position + rotation * Vector3::Right() * sideOffset;
    ship->Teleport(position, rotation);
    return true;
}

// Does nothing while there is no camera manager or no active camera, so it may be called before
// the cameras are built or after they are gone.
void EnableActiveCamera(CameraManager* cameras, bool enabled) {
    if (!cameras) return;
    if (Camera* camera = cameras->GetActiveCamera()) camera->SetEnabled(enabled);
}

// The map gets its saved position and rotation before the ports are initialised on it, so that
// they start from the final placement. Without a map the error is logged and the ports component
// is still created, with a null map.
void SailingStartUp::LoadLevel(const GameStatusTracker& status) {
    parts_.mapTerrain = GameObject::Find("WorldMap");
    if (!parts_.mapTerrain) {
        Log::Error("LevelManager: the scene has no \"WorldMap\" node.");
    } else {
        const SerializableTransform& saved = status.MapSerializableTransform();
        parts_.mapTerrain->transform().SetPosition(saved.position);
        parts_.mapTerrain->transform().SetEulerAngles(saved.rotation);
    }
    PortsManager* ports = host_.gameObject().AddComponent<PortsManager>();
    parts_.portsManager = ports;
    LevelManager& level = host_;
    // Subscribed ahead of Initialize, so that a port activated during initialisation would already
    // reach the controller.
    ports->onPortActivated.Subscribe([&level](CountryName country) { level.ChangeCountryAudioClip(int(country)); },
                                     level.Id());
    ports->Initialize(parts_.mapTerrain.Get());
}

void SailingStartUp::StartSounds() {
    // The title's harbour loop gives way to the ship's own sounds.
    if (SoundLoaderManager* loader = SoundLoaderManager::Current()) loader->FadeOutLoop();
    // An existing component is kept, so running this step again does not add a second set of
    // weather sounds.
    if (!host_.gameObject().GetComponent<SoundsEffects>()) host_.gameObject().AddComponent<SoundsEffects>();
}

// Both groups of templates are registered before anything is instantiated by path. A failure is
// not fatal: the weather part stays empty, and the later steps that use it test for that.
void SailingStartUp::CreateWeatherObject() {
    RegisterEnvironmentTemplates();
    RegisterSeaLifeTemplates();
    GameObject* object = Resources::Instantiate("Light/WeatherObject");
    WeatherManager* weather = object ? object->GetComponent<WeatherManager>() : nullptr;
    parts_.weather = weather;
    if (!weather) {
        Log::Error("LevelManager: no weather (\"Light/WeatherObject\"); sailing without sky, clouds or rain.");
        return;
    }
    auto* pool = object->AddComponent<PoolingManager>();
    // The cloud kinds must be set before Initialize, so that the pool knows them when it is set
    // up.
    pool->weatherCloudsProperties = CloudKinds();
    pool->Initialize(object);
    // The callback holds a Ref and tests it at each call, so once the pool has been destroyed the
    // weather gets no cloud instead of a dangling pointer.
    Ref<PoolingManager> clouds = pool;
    weather->SetCloudSource([clouds](WeatherType type, PrecipitationLevel level) -> GameObject* {
        return clouds ? clouds->GetCloud(type, level).cloudPrefab.Get() : nullptr;
    });
    LevelManager& level = host_;
    weather->onRainChanged.Subscribe([&level](bool raining) { level.OnRainChanged(raining); }, level.Id());
}

// Kept apart from CreateWeatherObject because it needs the ship that is loaded in between. Without
// a ship the weather follows nothing and starts round the origin.
void SailingStartUp::InitializeWeather(const GameStatusTracker& status, float hour) {
    WeatherManager* weather = parts_.weather.Get();
    if (!weather) return;
    weather->SetPlayerShip(parts_.boatEngine ? &parts_.boatEngine->transform() : nullptr);
    const Vector3 at = parts_.boatEngine ? parts_.boatEngine->transform().position() : Vector3{};
    weather->Initialize(hour, at, SettingsOf(status).quality.qualityLevel);
}

// The engine template makes the ship itself, and the graphics template of the same name is hung
// below it. Only a missing engine makes this fail; without graphics the ship still sails, with a
// waterline height of 0 and no visual bound to it.
bool SailingStartUp::LoadBoat(GameStatusTracker& status) {
    BoatName boat = status.SelectedBoat();
    std::string name(ToString(boat));
    GameObject* ship = Resources::Instantiate("Boats/Engines/" + name);
    if (!ship) return false;
    parts_.boatEngine = ship->GetComponent<BoatEngine>();
    BoatEngine* engine = parts_.boatEngine.Get();
    if (!engine) {
        Log::Error("LevelManager: the template \"Boats/Engines/" + name + "\" has no BoatEngine.");
        return false;
    }
    // Placement: a saved position of exactly zero means "at the current port's start point".
    const SerializableTransform& saved = status.BoatSerializableTransform();
    if (saved.position == Vector3::Zero()) {
        // An unknown port name, missing ports or a port without a start point all end in a null
        // spot, which PlaceBoatAtSpot refuses. The error is then logged and loading goes on.
        std::optional<AllPorts> port = Parse<AllPorts>(status.GetCurrentPort());
        PortsManager* ports = parts_.portsManager.Get();
        Transform* start = port && ports ? ports->GetStartTransform(*port) : nullptr;
        if (!PlaceBoatAtSpot(engine, start, false, 0))
            Log::Error("LevelManager: no start point for port \"" + status.GetCurrentPort() +
                       "\"; the ship starts at the origin.");
    } else {
        // The saved height is dropped and the ship set at 0, while all three saved angles are
        // kept: (120, 3, -40) becomes (120, 0, -40).
        ship->transform().SetPosition(Vector3(saved.position.x, 0, saved.position.z));
        ship->transform().SetEulerAngles(saved.rotation);
    }
    GameObject* graphics = Resources::Instantiate("Boats/Graphics/" + name, &ship->transform());
    parts_.boatVisuals = graphics ? graphics->GetComponent<BoatVisual>() : nullptr;
    BoatVisual* visual = parts_.boatVisuals.Get();
    // Comes after the graphics because the waterline height is read from the visual. The saved
    // engine speed, commands and velocity let the ship carry on as it was when the checkpoint was
    // taken.
    engine->InitalizeBoat(visual ? visual->WaterlineHeight() : 0.0f, status.BoatRPM(), status.MainAcceleration(),
                          status.BoatVelocity(), status.GetBoatFuel(boat), status.GetBoatLife(boat), kLongestProbe);
    if (PortsManager* ports = parts_.portsManager.Get())
        ports->SetShip(&engine->transform(), engine->GetBoatDimmensionMare(), engine->GetBoatDimmensionMica());
    // What the ship reports upward; the subscriptions end with the ship or with the controller.
    LevelManager& level = host_;
    engine->onImpact.Subscribe([&level](const BoatImpact&) { level.ShakeCamera(); }, level.Id());
    engine->onEngineWarning.Subscribe([&level](const char* textId) { level.ShowEngineWarning(textId); }, level.Id());
    engine->onEnterClouds.Subscribe(
        [&level](PrecipitationLevel rain) {
            // The strength goes first, so that the controller already knows how hard it rains when
            // it is told that rain has begun.
            level.PrecipitaionLevel(rain);
            level.IsRaining(true);
        },
        level.Id());
    engine->onLeaveClouds.Subscribe([&level] { level.IsRaining(false); }, level.Id());
    if (visual) {
        visual->InitalizeBoat(status.GetMyBoatVisualUpgrade(boat), engine->idleRPM, engine->MaxEngineRPM(),
                              SettingsOf(status).quality.qualityLevel);
        visual->Bind(engine);
    }
    return true;
}

// Whatever refers to the ship lets go of it first: the cameras built round its watch point, then
// the ports that hold its transform. The ship is destroyed immediately rather than with a deferred
// Destroy, so that a replacement can be loaded straight afterwards without the old one beside it.
void SailingStartUp::UnloadBoat() {
    if (parts_.cameraManager) parts_.cameraManager->DestroyAllCameras();
    parts_.cameraManager.Reset();
    if (parts_.portsManager) parts_.portsManager->SetShip(nullptr, 0, 0);
    if (parts_.boatEngine) DestroyImmediate(&parts_.boatEngine->gameObject());
    parts_.boatEngine.Reset();
}

// Does nothing when no such scene is registered. The handler is subscribed before loading starts,
// so it cannot miss the event, and it checks the name because the event is raised for other scenes
// too.
void SailingStartUp::LoadHarborScene() {
    if (!SceneManager::HasScene("Harbor")) return;
    SceneManager::sceneLoaded().Subscribe(
        [](Scene& scene, LoadSceneMode) {
            if (scene.name() == "Harbor") ShowHarbor(false);
        },
        host_.Id());
    SceneManager::LoadScene("Harbor", LoadSceneMode::Additive);
}

// Roots already in the wanted state are left alone, so repeated calls cause no needless switching.
// It has no effect while the harbour scene is not loaded.
void SailingStartUp::ShowHarbor(bool show) {
    if (Scene* harbor = SceneManager::GetSceneByName("Harbor"))
        for (GameObject* root : harbor->GetRootGameObjects())
            if (root->activeSelf() != show) root->SetActive(show);
}

void SailingStartUp::LoadInterface() {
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
        interfaceMadeHere_ = true;
        // Registered as the current interface, so that the screen framework knows about it and a
        // later run of this step can find it instead of building another.
        if (loader) loader->SetCurrentInterface(current);
    }
    // The radar and the sea map read the voyage through the same queries.
    RadarSource source;
    // The port list is taken once, here, but the ship, map and berth are asked for at each call,
    // so they stay right after the ship is replaced. Once the controller is gone the callbacks
    // return null, and the voyage counts as paused.
    source.ports = host_.GetPortList();
    Ref<LevelManager> level(&host_);
    source.ship = [level] { return level ? level->GetBoatTransform() : nullptr; };
    source.map = [level] { return level ? level->GetMapTransform() : nullptr; };
    source.berth = [level](const std::string& port) { return level ? level->GetParkingTransform(port) : nullptr; };
    source.paused = [level] { return !level || level->IsPaused(); };
    source.jobComplete = [level] { return level && level->levelComplete; };
    // Must come before the radar is initialised: the map popup is given the source while it is
    // still whole, and the radar then takes it by move.
    MapPopup::SetSailingScene(source);
    // The sea map's routes need the water grid; it is built once, here behind the loading screen,
    // rather than when the player first opens the map.
    WorldContentWaterGrid();
    parts_.inGameInterface = current->GetComponent<InGameInterface>();
    InGameInterface* display = parts_.inGameInterface.Get();
    if (!display) return;
    display->Initialize();
    display->SetAncoraButton(false);
    if (RadarManager* radar = display->radarManager.Get()) radar->Initialize(std::move(source));
    // LoadControlScheme passes these sliders to the new scheme, so a replaced display needs this
    // step first and a new scheme afterwards.
    parts_.mainSlider = display->GetMainEngienScript();
    parts_.frontSlider = display->GetFrontEngienScript();
    parts_.backSlider = display->GetBackEngienScript();
}

void SailingStartUp::LoadControlScheme(const GameStatusTracker* status, bool lights, float acc, float leftSideAcc,
                                       float rightSideAcc, float tiltOrigin) {
    // The old scheme is switched off before Destroy, which need not remove it at once; otherwise
    // two schemes could take input for a while.
    if (parts_.userInput) {
        parts_.userInput->DisableInput();
        Destroy(parts_.userInput.Get());
    }
    SettingsProperties settings = status ? SettingsOf(*status) : SettingsProperties{};
    GenericInput* scheme = CreateControlScheme(host_.gameObject(), settings.input);
    parts_.userInput = scheme;
    if (parts_.inGameInterface) parts_.inGameInterface->UpdateInput(settings.input);
    // The caller supplies the lights and commands, so changing the scheme in mid-voyage can keep
    // the throttles where they were.
    scheme->InitializeInput(parts_.mainSlider.Get(), parts_.frontSlider.Get(), parts_.backSlider.Get(), lights,
                            settings.tiltSensitivity, acc, leftSideAcc, rightSideAcc);
    scheme->UpdateTilt(tiltOrigin);
}

// Requires a ship, as the rigs are built round its watch point and dimensions. The other inputs
// are optional: no status means medium quality, no visual an empty camera list, and no game
// manager a null listener holder.
void SailingStartUp::LoadCameras(const GameStatusTracker* status) {
    BoatEngine* ship = parts_.boatEngine.Get();
    if (!ship) return;
    parts_.cameraManager = host_.gameObject().AddComponent<CameraManager>();
    GameManager* root = FindObjectOfType<GameManager>(true);
    std::vector<BoatCamera> cameras;
    if (parts_.boatVisuals) cameras = parts_.boatVisuals->boatCameras;
    CameraManager* manager = parts_.cameraManager.Get();
    manager->InitializeCameraManager(
        ship->watchPoint.Get(), cameras, 0, status ? SettingsOf(*status).quality.qualityLevel : QualityLevel::Medium,
        root ? root->ListenerHolder() : nullptr, ship->GetCameraProperties(), ship->GetBoatDimmensionMare(),
        ship->GetBoatDimmensionMica(), ship->GetBackFocar(), ship->GetFrontFocar());
    // The ship's rigs are the sailing scene's views; the scene's stand-by camera steps aside.
    if (manager->GetActiveCamera())
        if (Scene* scene = host_.gameObject().scene())
            for (GameObject* node : scene->GetRootGameObjects())
                if (node->name() == "Main Camera")
                    if (auto* standBy = node->GetComponent<Camera>()) standBy->SetEnabled(false);
}

// The sea map shares this one input object, which is initialised before it is handed over.
void SailingStartUp::CreateCameraInput() {
    parts_.cameraInput = host_.gameObject().AddComponent<CameraInput>();
    parts_.cameraInput->InitializeInput();
    MapPopup::SetSailingGestures(parts_.cameraInput.Get());
}

// Reuses an existing water manager, so the step can be repeated for another ship. Without weather
// the water is loaded with null light properties.
void SailingStartUp::LoadWater(const GameStatusTracker& status) {
    WaterManager* water = host_.gameObject().GetComponent<WaterManager>();
    if (!water) water = host_.gameObject().AddComponent<WaterManager>();
    parts_.waterManager = water;
    water->LoadWater(SettingsOf(status).quality.qualityLevel,
                     parts_.weather ? parts_.weather->GetDayTimeLightProperties() : nullptr);
    if (parts_.boatEngine) water->SetShip(&parts_.boatEngine->transform());
    // Read only after LoadWater, the call that is given the quality to build the surface for.
    parts_.water = water->waterPlane;
    if (parts_.water) parts_.water->SetName("Water");
}

// Reuses the component if there is one. The status is set before Initialize, so the manager has it
// while the saved boost and its category are restored.
void SailingStartUp::InitializeSpeedBoost(GameStatusTracker& status) {
    GameObject& host = host_.gameObject();
    parts_.speedBoostManager = host.GetComponent<SpeedBoostManager>();
    if (!parts_.speedBoostManager) parts_.speedBoostManager = host.AddComponent<SpeedBoostManager>();
    parts_.speedBoostManager->SetGameStatus(&status);
    parts_.speedBoostManager->Initialize(status.BoatSpeedBoost(), status.SpeedBoostCategory());
}

} // namespace portolan
