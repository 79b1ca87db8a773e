/*
 * Takes a series of pictures of the sailing scene at set hours, places, weather and quality
 * levels. RunWeatherShots calls StartWeatherScene for each shot, which resets the engine, prepares
 * a fresh player state, loads the scene and runs it until the weather has settled; the screenshot
 * is taken after that. Engine and data path are process-wide, so shots run strictly one after
 * another, and the previous data path is put back at the end.
 */
#include "drivers/weather_shots.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "input/generic_input.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/host/host.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "state/serializable_transform.h"

namespace portolan {

namespace {

constexpr float kShotFrame = 1.0f / 60.0f;
// South of Athens in open water, heading west.
constexpr float kSeaX = 8000, kSeaZ = -3400, kSeaYaw = 260;

} // namespace

// The hour is rounded and padded to two digits, so 6.0 in port gives a name starting with
// "port_06h_". Shots that differ only within the same rounded hour share a name, and the later
// picture replaces the earlier.
std::string WeatherShot::FileName() const {
    char name[96];
    std::snprintf(name, sizeof name, "%s_%02dh_%s_%s.png", inPort ? "port" : "sea", int(std::lround(hour)),
                  std::string(ToString(quality)).c_str(), rain ? "rain" : "clear");
    return name;
}

// Two places times four hours times three variants gives 24 shots, the sea ones first.
std::vector<WeatherShot> DefaultWeatherShots() {
    std::vector<WeatherShot> shots;
    for (bool port : {false, true})
        for (float hour : {6.0f, 12.0f, 19.0f, 23.0f}) {
            shots.push_back({hour, port, false, QualityLevel::High});
            shots.push_back({hour, port, true, QualityLevel::High});
            shots.push_back({hour, port, false, QualityLevel::Low});
        }
    return shots;
}

// Deletes everything in dataDir before it starts, so the folder must hold nothing worth keeping.
// The steps up to LoadSceneNow prepare the state the scene starts from; the ship, input and rain
// are adjusted once the level exists.
LevelManager* StartWeatherScene(Host& host, const WeatherShot& shot, const std::string& dataDir) {
    Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    Application::SetPersistentDataPath(dataDir);
    GameObject* root = GameObject::Create("GameManager");
    auto* manager = root->AddComponent<GameManager>();
    manager->showTitleScreen = false;
    // One frame lets the manager start up before its status tracker is asked for.
    host.RunFrame(kShotFrame);
    GameStatusTracker* status = manager->GameStatus();
    if (!status) return nullptr;
    SettingsProperties settings = status->savedGameProperties.settings.value_or(SettingsProperties{});
    settings.input = InputOptions::Keyboard;
    settings.quality.qualityLevel = shot.quality;
    status->savedGameProperties.settings = settings;
    // What the engine draws at that quality (particles, sea), as the settings would set it.
    QualitySettings::SetQualityLevel(int(shot.quality));
    for (int i = 0; i < 12; ++i)
        status->MarkAsSeen(ShowOneTime(i));
    status->SetCurrentPort("Athens");
    // Game time 0 is six in the morning.
    const double hours = std::fmod(double(shot.hour) - 6.0 + 24.0, 24.0);
    status->SetGameTime(
        std::chrono::duration_cast<GameStatusTracker::Ticks>(std::chrono::duration<double>(hours * 3600)));
    if (!shot.inPort)
        status->SetBoatSerializableTransform(SerializableTransform(kSeaX, 0, kSeaZ, 0, kSeaYaw, 0, 1, 1, 1));
    RegisterSailingScene();
    if (!SceneManager::LoadSceneNow("Game")) return nullptr;
    host.RunFrame(kShotFrame);
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->IsInitialized()) return nullptr;
    level->GameResume();
    // In port the ship lies off its berth and faces it, so the camera behind it sees the harbour.
    if (shot.inPort)
        if (Transform* berth = level->GetParkingTransform("Athens"); berth && level->GetBoatEngine()) {
            // The ship is put 380 units short of the berth on the line from its old position, with
            // height ignored. The heading is the angle of that line from the z axis: a direction
            // of (1, 0, 0) gives 90 degrees.
            BoatEngine& ship = *level->GetBoatEngine();
            Vector3 to = berth->position() - ship.transform().position();
            to.y = 0;
            const Vector3 dir = to.Normalized();
            const Vector3 off = berth->position() - dir * 380.0f;
            ship.Teleport({off.x, 0, off.z}, Quaternion::Euler(0, std::atan2(dir.x, dir.z) * Mathf::Rad2Deg, 0));
        }
    if (!shot.inPort)
        if (auto* scheme = dynamic_cast<GenericInput*>(level->GetUserInput()))
            scheme->inputProperties.accelerationEngineMainPercent = 0.6f;
    if (shot.rain) {
        level->PrecipitaionLevel(PrecipitationLevel::Heavy);
        level->IsRaining(true);
    }
    // Past the three-second ramp, with the drops falling.
    for (int i = 0; i < 4 * 60; ++i)
        host.RunFrame(kShotFrame);
    // Four simulated seconds, 240 frames, have passed by now for clear shots too, which gives a
    // ship at sea time to get under way.
    return level;
}

int RunWeatherShots(Host& host, const std::string& outDir, const std::vector<WeatherShot>& shots) {
    int failures = 0;
    const std::string previous = Application::PersistentDataPath();
    for (const WeatherShot& shot : shots) {
        // This folder is wiped for each shot. Creating it also creates outDir if that does not
        // exist yet.
        LevelManager* level = StartWeatherScene(host, shot, outDir + "/weather-data");
        const std::string path = outDir + "/" + shot.FileName();
        // A failed shot is logged and counted, and the remaining ones still run.
        if (!level || !Renderer::CaptureScreenshot(path)) {
            Log::Error("Weather shots: no picture for " + shot.FileName());
            ++failures;
            continue;
        }
        if (const Renderer* r = Renderer::Instance())
            std::printf("%s draw_calls=%d\n", shot.FileName().c_str(), r->stats().drawCalls);
    }
    // The scene is torn down before the data path changes back and its folder is deleted.
    Engine::Reset();
    Application::SetPersistentDataPath(previous);
    std::error_code ec;
    std::filesystem::remove_all(outDir + "/weather-data", ec);
    return failures ? 1 : 0;
}

} // namespace portolan
