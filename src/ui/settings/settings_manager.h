#pragma once
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "state/settings_properties.h"

namespace portolan {

class GameStatusTracker;

/// What the device offers, in megabytes; 0 when the platform cannot tell.
struct DeviceValues {
    int ram = 0;
    int vram = 0;
    int shaderLevel = 0;
};

/// The player's settings: created from the device on the first start, applied at start-up and
/// saved (both files, with force) after every change. Lives on the root object beside the player state.
class SettingsManager : public Component {
public:
    DeviceValues deviceValues;
    /// The defaults were created in this run: the frame rate on the title picks the quality.
    bool autoSet = false;

    /// Start-up: load (or create) the settings, apply the resolution and the quality, read the
    /// text table and select the language.
    void Init();
    /// The saved settings, or new defaults from the device stored in the game record and saved.
    SettingsProperties& LoadValues();
    /// The live settings inside the game record (created by LoadValues when missing).
    SettingsProperties& settings();
    GameStatusTracker* GameStatus();

    float SoundVolume();
    void SetSoundVolume(float value);
    Metrics Metric();
    void SetMetric(Metrics value);
    SuportedLanguages Language();
    void SetLanguage(SuportedLanguages value);
    InputOptions SelectedInput();
    void SetSelectedInput(InputOptions value);
    float TiltSensitivity();
    void SetTiltSensitivity(float value);
    QualityLevel GetQualityLevel();
    void SetQualityLevel(QualityLevel value);
    QualityLevel ResolutionLevel();
    void SetResolutionLevel(QualityLevel value);

    /// Writes both save files now.
    void Save();
    /// For sliders: writes at most four times a second; the last change is always written.
    void SaveSoon();
    /// Renders the scene at the stored screen size scaled for `level` (the window keeps its size).
    void SetResolution(QualityLevel level);

    /// Scale of the rendering resolution for a stored screen width.
    static float ResolutionFactor(float width, QualityLevel level);
    /// The rendering resolution, each side truncated to whole pixels (2560 x 1440 at Medium: 1587 x 892).
    static DeviceResolution RenderResolution(const DeviceResolution& device, QualityLevel level);
    /// The engine preset for a quality level on a device with this much memory.
    static int EnginePreset(QualityLevel level, int ramMegabytes);
    static DeviceValues ReadDeviceValues();

    /// First start only: the title starts the frame-rate counter...
    void StartFrameRateMeasure();
    /// ...and leaving it for the sea (the home-port choice) reads it and picks the quality.
    void ChooseQualityFromFrameRate();
    /// At 50 fps or more: High quality at Medium resolution; at 30 or less: both Low; else both
    /// Medium. No measurement (0 or not a number) counts as Medium.
    static void QualityForFrameRate(float average, QualityLevel& quality, QualityLevel& resolution);

    void Update() override;
    void OnDestroy() override;

    /// Shortest time between two slider saves.
    static constexpr double kSliderSaveInterval = 0.25;

private:
    void ApplyQuality();
    void StopListening();

    Ref<GameStatusTracker> gameStatus_;
    double lastSliderSave_ = -1e9;
    bool sliderSavePending_ = false;
    SubscriptionId interfaceLoaded_ = 0, sceneLoaded_ = 0;
};

} // namespace portolan
