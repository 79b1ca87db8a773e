/*
 * Keeps the player's settings inside the saved game status and applies them to sound, texts,
 * units, render scale and quality preset. Init loads the record, or creates one on the first
 * start, and applies it. Setters write to the record and then save, at once for choices and at a
 * limited rate for sliders. On a first start autoSet is true: frames are counted from the first
 * screen until the sailing scene loads, and the average then picks quality and resolution.
 */
#include "ui/settings/settings_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/sound_loader_manager.h"
#include "common/general_functions.h"
#include "common/screen_names.h"
#include "localisation/language_detection.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/settings/fps_counter.h"

namespace portolan {

// Looks for the tracker on this same object, adds one if there is none, and keeps it for later
// calls. The settings live in its saved properties, so nearly everything here passes through this
// method.
GameStatusTracker* SettingsManager::GameStatus() {
    if (!gameStatus_) gameStatus_ = gameObject().GetComponent<GameStatusTracker>();
    if (!gameStatus_) gameStatus_ = gameObject().AddComponent<GameStatusTracker>();
    return gameStatus_.Get();
}

DeviceValues SettingsManager::ReadDeviceValues() {
    DeviceValues values;
    values.ram = Application::SystemMemoryMegabytes();
    // The desktop drivers do not report graphics memory or a shader level; both stay 0.
    return values;
}

// Returns a reference into the saved record, so changes made through it are what the next save
// writes. An existing record turns autoSet off; a missing one is filled with defaults and turns it
// on.
SettingsProperties& SettingsManager::LoadValues() {
    // Read at every start, not only the first: the quality preset depends on it.
    deviceValues = ReadDeviceValues();
    std::optional<SettingsProperties>& record = GameStatus()->savedGameProperties.settings;
    if (record) {
        autoSet = false;
        return *record;
    }
    SettingsProperties defaults;
    defaults.defaultDeviceResolution = {float(Camera::ScreenWidth()), float(Camera::ScreenHeight())};
    defaults.quality = {QualityLevel::Medium, QualityLevel::Medium};
    defaults.language = LanguageDetection::GetDeviceLanguage();
    // A desktop has keys and no touch screen to steer with.
    defaults.input = InputOptions::Keyboard;
    QualitySettings::SetQualityLevel(1);
    autoSet = true;
    // The record must be filled before Save, which writes the tracker's data and not the local
    // defaults. Since it is saved at once, the next start finds a record and measures nothing.
    record = defaults;
    Log::Info("Settings: first start on a " + std::to_string(int(defaults.defaultDeviceResolution.width)) + " x " +
              std::to_string(int(defaults.defaultDeviceResolution.height)) + " screen with " +
              std::to_string(deviceValues.ram) + " MB, language " + std::string(ToString(defaults.language)));
    Save();
    return *record;
}

// Loads on demand, so the getters and setters also work before Init has run.
SettingsProperties& SettingsManager::settings() {
    std::optional<SettingsProperties>& record = GameStatus()->savedGameProperties.settings;
    if (!record) return LoadValues();
    return *record;
}

void SettingsManager::Init() {
    SettingsProperties& s = LoadValues();
    GeneralFunctions::SetMetric(s.metric);
    // Applies the loaded level without writing it back, unlike SetResolutionLevel.
    SetResolution(s.quality.resolutionLevel);
    SetQualityLevel(s.quality.qualityLevel);
    TextLoaderManager::ReadXML(TextLoaderManager::kGameTable);
    TextLoaderManager::SetCurrentLanguage(s.language);
    if (autoSet) {
        // The first screen starts the frame-rate count; the first sailing scene (reached from the
        // home-port choice) ends it and picks the quality.
        interfaceLoaded_ = AssetsLoaderManager::onInterfaceWasLoaded.Subscribe(
            [this] {
                // autoSet is tested when the screen loads and again in StartFrameRateMeasure,
                // because the choice may be made during the 0.2 second delay.
                if (autoSet) Invoke([this] { StartFrameRateMeasure(); }, 0.2f, "StartFrameRateMeasure");
            },
            Id());
        sceneLoaded_ = SceneManager::sceneLoaded().Subscribe(
            [this](Scene& scene, LoadSceneMode) {
                // Existing is used and not Instance, so a sailing scene loaded before any count
                // has begun does not create a counter and judge an empty measurement.
                if (autoSet && scene.name() == ToString(SceneNames::Game) && FpsCounter::Existing())
                    ChooseQualityFromFrameRate();
            },
            Id());
    }
}

void SettingsManager::StopListening() {
    AssetsLoaderManager::onInterfaceWasLoaded.Unsubscribe(interfaceLoaded_);
    SceneManager::sceneLoaded().Unsubscribe(sceneLoaded_);
    // Clearing the ids keeps OnDestroy from handing back subscriptions that
    // ChooseQualityFromFrameRate has already ended.
    interfaceLoaded_ = sceneLoaded_ = 0;
}

void SettingsManager::OnDestroy() {
    StopListening();
}

float SettingsManager::SoundVolume() {
    return settings().soundVolume;
}

void SettingsManager::SetSoundVolume(float value) {
    settings().soundVolume = value;
    // The sound manager takes the effect and loop volumes; the master volume stays at full.
    if (SoundLoaderManager* loader = SoundLoaderManager::Current()) loader->SetSoundVolume(value);
    // A dragged slider calls this many times, hence the limited save; the new volume itself takes
    // effect at once.
    SaveSoon();
}

Metrics SettingsManager::Metric() {
    return settings().metric;
}

void SettingsManager::SetMetric(Metrics value) {
    settings().metric = value;
    GeneralFunctions::SetMetric(value);
    Save();
}

SuportedLanguages SettingsManager::Language() {
    return settings().language;
}

void SettingsManager::SetLanguage(SuportedLanguages value) {
    settings().language = value;
    TextLoaderManager::SetCurrentLanguage(value);
    Save();
}

InputOptions SettingsManager::SelectedInput() {
    return settings().input;
}

void SettingsManager::SetSelectedInput(InputOptions value) {
    settings().input = value;
    Save();
}

float SettingsManager::TiltSensitivity() {
    return settings().tiltSensitivity;
}

void SettingsManager::SetTiltSensitivity(float value) {
    settings().tiltSensitivity = value;
    SaveSoon();
}

QualityLevel SettingsManager::GetQualityLevel() {
    return settings().quality.qualityLevel;
}

void SettingsManager::SetQualityLevel(QualityLevel value) {
    // Stored first because ApplyQuality reads the level back from the record.
    settings().quality.qualityLevel = value;
    Save();
    ApplyQuality();
}

QualityLevel SettingsManager::ResolutionLevel() {
    return settings().quality.resolutionLevel;
}

void SettingsManager::SetResolutionLevel(QualityLevel value) {
    settings().quality.resolutionLevel = value;
    Save();
    SetResolution(value);
}

void SettingsManager::Save() {
    // Any save also writes pending slider values, so it restarts the interval and clears the
    // pending flag.
    lastSliderSave_ = Time::RealtimeSinceStartup();
    sliderSavePending_ = false;
    GameStatus()->SaveGameStatus(true);
}

// Saves at once if the interval has passed since the last save; otherwise it leaves a mark for
// Update. A long drag thus writes about once per interval, and the last value is still saved after
// the slider stops.
void SettingsManager::SaveSoon() {
    if (Time::RealtimeSinceStartup() - lastSliderSave_ >= kSliderSaveInterval)
        Save();
    else
        sliderSavePending_ = true;
}

void SettingsManager::Update() {
    if (sliderSavePending_ && Time::RealtimeSinceStartup() - lastSliderSave_ >= kSliderSaveInterval) Save();
}

namespace {

// Kept in double: 1080 x 0.65 must come out as 702, not 701.99997.
double Factor(float width, QualityLevel level) {
    // The level's number is the column in the tables below; the clamp keeps an out-of-range value
    // read from a save inside the three entries.
    const int column = std::clamp(int(level), 0, 2);
    static constexpr double kWide[3] = {0.5, 0.62, 0.75};
    static constexpr double kMiddle[3] = {0.65, 0.75, 0.9};
    static constexpr double kNarrow[3] = {0.8, 0.9, 1.0};
    // Wider screens get smaller factors. The limits themselves belong to the lower group: 1920
    // uses kMiddle and 1280 uses kNarrow.
    if (width > 1920) return kWide[column];
    if (width > 1280) return kMiddle[column];
    return kNarrow[column];
}

} // namespace

float SettingsManager::ResolutionFactor(float width, QualityLevel level) {
    return float(Factor(width, level));
}

// The width alone picks the factor, which then scales both sides, and fractions are cut off. With
// column 1, 2560 x 1440 uses 0.62: 1587.2 x 892.8 becomes 1587 x 892.
DeviceResolution SettingsManager::RenderResolution(const DeviceResolution& device, QualityLevel level) {
    const double factor = Factor(device.width, level);
    return {float(std::trunc(double(device.width) * factor)), float(std::trunc(double(device.height) * factor))};
}

void SettingsManager::SetResolution(QualityLevel level) {
    // This is the screen size stored at the first start, not the present window size. The computed
    // size goes only to the log; the renderer gets the factor.
    const DeviceResolution& device = settings().defaultDeviceResolution;
    const float factor = ResolutionFactor(device.width, level);
    const DeviceResolution size = RenderResolution(device, level);
    // On a desktop the window stays as the player set it; only the scene is drawn smaller.
    Renderer::SetRenderScale(factor);
    Log::Info("Settings: " + std::string(ToString(level)) + " resolution renders the scene at " +
              std::to_string(int(size.width)) + " x " + std::to_string(int(size.height)) + " (" +
              std::to_string(int(std::lround(factor * 100))) + "% of the stored screen)");
}

// Above 1300 MB the level's number is the preset, from 0 to 2. At 1300 MB or less, Low gives 0 and
// the other levels give 3, so High with 1024 MB yields 3 and with 4096 MB the clamped level
// number.
int SettingsManager::EnginePreset(QualityLevel level, int ramMegabytes) {
    if (ramMegabytes > 1300) return std::clamp(int(level), 0, 2);
    return level == QualityLevel::Low ? 0 : 3;
}

void SettingsManager::ApplyQuality() {
    QualitySettings::SetQualityLevel(EnginePreset(settings().quality.qualityLevel, deviceValues.ram));
}

void SettingsManager::StartFrameRateMeasure() {
    if (!autoSet) return;
    // A second screen while counting does not start the count again.
    if (FpsCounter* counter = FpsCounter::Instance(); !counter->running()) counter->StartCounting();
}

void SettingsManager::QualityForFrameRate(float average, QualityLevel& quality, QualityLevel& resolution) {
    // Written as a negated comparison so that NaN is caught along with 0 and negative values.
    // StopCounting gives 0 when no frame was counted, which therefore ends in Medium.
    if (!(average > 0) || !std::isfinite(average)) {
        quality = resolution = QualityLevel::Medium;
    } else if (average >= 50) {
        quality = QualityLevel::High;
        resolution = QualityLevel::Medium;
    } else if (average <= 30) {
        quality = resolution = QualityLevel::Low;
    } else {
        quality = resolution = QualityLevel::Medium;
    }
}

void SettingsManager::ChooseQualityFromFrameRate() {
    if (!autoSet) return;
    // Cleared before anything else, so another scene load or a delayed measuring call finds the
    // choice already made.
    autoSet = false;
    StopListening();
    FpsCounter* counter = FpsCounter::Instance();
    const float average = counter->StopCounting();
    QualityLevel quality, resolution;
    QualityForFrameRate(average, quality, resolution);
    char span[64];
    std::snprintf(span, sizeof span, " (%d frames over %.1f s)", counter->frames(), counter->seconds());
    Log::Info("Settings: " + std::to_string(int(std::lround(average))) + " frames per second on the first screen" +
              span + "; " + std::string(ToString(quality)) + " quality, " + std::string(ToString(resolution)) +
              " resolution");
    SetQualityLevel(quality);
    SetResolutionLevel(resolution);
    // Must come last: the log text above still reads frames and seconds from the counter.
    FpsCounter::DestroyInstance();
}

} // namespace portolan
