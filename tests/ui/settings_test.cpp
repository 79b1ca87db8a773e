// The settings: defaults from the device on a first start, what each setter applies and saves, the
// rendering resolution, the quality presets and the quality picked from the measured frame rate.
#include <cmath>
#include <limits>

#include "common/general_functions.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "state/game_status_tracker.h"
#include "support/headless_engine.h"
#include "support/temp_dir.h"
#include "support/texts_class_state.h"
#include "ui/assets_loader_manager.h"
#include "ui/settings/fps_counter.h"
#include "ui/settings/settings_manager.h"

using namespace portolan;
using namespace portolan::testing;

// Puts each test on a fixed device, a German system with a 2560 by 1440 screen, so that the
// defaults chosen on a first start are known.
class SettingsTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Application::SetSystemLanguageOverride("German");
        Camera::SetScreenSize(2560, 1440);
    }
    void TearDown() override {
        // Language override, render scale, quality level and metric are set through static calls
        // and do not belong to a test's objects. They are put back here so that one test's choices
        // do not reach the next.
        Application::SetSystemLanguageOverride("");
        Renderer::SetRenderScale(1);
        QualitySettings::SetQualityLevel(2);
        GeneralFunctions::SetMetric(Metrics::Knots);
        HeadlessEngineTest::TearDown();
    }
    /// A root object with the player state read from `dir` and the settings manager beside it.
    SettingsManager* Start() {
        GameObject* root = GameObject::Create("Root");
        auto* status = root->AddComponent<GameStatusTracker>();
        // The folder must be set before loading, and the state loaded before Init, or the manager
        // could not find the settings saved by an earlier start.
        status->SetDataFolder(dir.str());
        status->LoadGameStatus();
        auto* manager = root->AddComponent<SettingsManager>();
        manager->Init();
        return manager;
    }
    /// The settings as the "Game" file holds them now.
    SettingsProperties Saved() {
        // A second tracker reads the file afresh, so the result shows what was really written and
        // not what the manager holds in memory.
        GameObject* reader = GameObject::Create("Reader");
        auto* status = reader->AddComponent<GameStatusTracker>();
        status->SetDataFolder(dir.str());
        EXPECT_TRUE(status->LoadGameStatus());
        EXPECT_TRUE(status->savedGameProperties.settings.has_value());
        // A missing value has already been recorded as a failure above; the fallback only lets the
        // test carry on without throwing.
        SettingsProperties s = status->savedGameProperties.settings.value_or(SettingsProperties{});
        // Removed at once, so that no second tracker stays in the scene while the test continues.
        DestroyImmediate(reader);
        return s;
    }
    TempDir dir;
};

TEST_F(SettingsTest, AFirstStartTakesTheDeviceAndSavesAtOnce) {
    SettingsManager* manager = Start();
    EXPECT_TRUE(manager->autoSet);
    EXPECT_GT(manager->deviceValues.ram, 0);
    const SettingsProperties saved = Saved();
    EXPECT_EQ(saved.language, SuportedLanguages::DE);
    EXPECT_EQ(saved.input, InputOptions::Keyboard) << "a desktop steers with keys";
    EXPECT_EQ(saved.metric, Metrics::Knots);
    EXPECT_EQ(saved.quality.qualityLevel, QualityLevel::Medium);
    EXPECT_EQ(saved.quality.resolutionLevel, QualityLevel::Medium);
    EXPECT_EQ(saved.defaultDeviceResolution.width, 2560);
    EXPECT_EQ(saved.defaultDeviceResolution.height, 1440);
    EXPECT_EQ(TextLoaderManager::GetCurrentLanguage(), SuportedLanguages::DE);
    EXPECT_EQ(TextLoaderManager::GetText(TextIds::Settings), "EINSTELLUNGEN");
    // Medium on a 2560 wide screen renders at 0.62: 2560 * 0.62 = 1587.2, which matches the width
    // of 1587 in the resolution table further down.
    EXPECT_FLOAT_EQ(Renderer::RenderScale(), 0.62f);
}

TEST_F(SettingsTest, ALaterStartKeepsTheSavedSettingsAndStillReadsTheDevice) {
    // The change is saved to the file in dir, which outlives the engine reset, so the second
    // Start() reads it back.
    Start()->SetMetric(Metrics::Imperial);
    Engine::Reset();
    // With the device now French, a German result below can only come from the saved file.
    Application::SetSystemLanguageOverride("French");
    SettingsManager* again = Start();
    EXPECT_FALSE(again->autoSet);
    EXPECT_GT(again->deviceValues.ram, 0) << "memory is read at every start";
    EXPECT_EQ(again->Language(), SuportedLanguages::DE) << "the device language counts only once";
    EXPECT_EQ(GeneralFunctions::GetMetric(), Metrics::Imperial);
    // High and Medium stay apart on a later start when the device has the memory.
    again->deviceValues.ram = 4096;
    // With 4096 of memory, High and Medium map to engine presets 2 and 1. With little memory both
    // would give 3 and could not be told apart.
    again->SetQualityLevel(QualityLevel::High);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    again->SetQualityLevel(QualityLevel::Medium);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(SettingsTest, EachSetterAppliesAndSaves) {
    SettingsManager* manager = Start();
    manager->SetLanguage(SuportedLanguages::IT);
    EXPECT_EQ(TextLoaderManager::GetText(TextIds::Settings), "IMPOSTAZIONI");
    manager->SetMetric(Metrics::Metric);
    EXPECT_EQ(GeneralFunctions::GetSpeedUnit(), "KMH");
    manager->SetResolutionLevel(QualityLevel::High);
    // High gives 1920 of 2560 pixels across, and 1920 / 2560 = 0.75.
    EXPECT_FLOAT_EQ(Renderer::RenderScale(), 0.75f);
    manager->SetSelectedInput(InputOptions::Wheel);
    // Read once after all four setters, so a later save that lost an earlier change would show
    // here.
    const SettingsProperties saved = Saved();
    EXPECT_EQ(saved.language, SuportedLanguages::IT);
    EXPECT_EQ(saved.metric, Metrics::Metric);
    EXPECT_EQ(saved.quality.resolutionLevel, QualityLevel::High);
    EXPECT_EQ(saved.input, InputOptions::Wheel);
}

TEST_F(SettingsTest, SlidersSaveAtMostFourTimesASecond) {
    SettingsManager* manager = Start();
    Frames(30); // well past the first-start save
    // Ten changes, from 0.1 to 1.0, arrive without a frame between them. Only the first is saved
    // at once; the others fall inside the quarter-second wait.
    for (int i = 1; i <= 10; ++i)
        manager->SetSoundVolume(float(i) / 10.0f);
    EXPECT_FLOAT_EQ(Saved().soundVolume, 0.1f) << "the first change is written, the rest wait";
    // Ten frames of 1/60 s make about 0.17 s, still short of the 0.25 s between saves. The six
    // frames after that bring it to 16 / 60 = 0.27 s, and the latest value, 1.0, is written.
    Frames(10);
    EXPECT_FLOAT_EQ(Saved().soundVolume, 0.1f);
    Frames(6); // 0.27 s after the first
    EXPECT_FLOAT_EQ(Saved().soundVolume, 1.0f) << "the last change is never lost";
}

TEST_F(SettingsTest, RenderResolutionByStoredWidthAndLevel) {
    // Expected sizes are cut to whole pixels, not rounded: 1440 * 0.62 = 892.8 gives 892. The last
    // rows straddle a width limit: at High, 1280 keeps its full size, while 1281 is scaled by 0.9,
    // and 1152.9 becomes 1152.
    const struct {
        float width, height;
        QualityLevel level;
        float renderWidth, renderHeight;
    } cases[] = {
        {2560, 1440, QualityLevel::Medium, 1587, 892}, {2560, 1440, QualityLevel::Low, 1280, 720},
        {2560, 1440, QualityLevel::High, 1920, 1080},  {1920, 1080, QualityLevel::Low, 1248, 702},
        {1920, 1080, QualityLevel::High, 1728, 972},   {1280, 720, QualityLevel::High, 1280, 720},
        {1280, 720, QualityLevel::Medium, 1152, 648},  {1281, 720, QualityLevel::High, 1152, 648},
    };
    for (const auto& c : cases) {
        const DeviceResolution r = SettingsManager::RenderResolution({c.width, c.height}, c.level);
        EXPECT_EQ(r.width, c.renderWidth) << c.width << " " << int(c.level);
        EXPECT_EQ(r.height, c.renderHeight) << c.width << " " << int(c.level);
    }
}

TEST_F(SettingsTest, EnginePresetFollowsMemory) {
    // Low stays at preset 0 with much or little memory. Medium falls from 1 at 4096 to 3 at 1300,
    // and a memory figure of 0 is treated like a small one.
    EXPECT_EQ(SettingsManager::EnginePreset(QualityLevel::High, 4096), 2);
    EXPECT_EQ(SettingsManager::EnginePreset(QualityLevel::Medium, 4096), 1);
    EXPECT_EQ(SettingsManager::EnginePreset(QualityLevel::Low, 1301), 0);
    EXPECT_EQ(SettingsManager::EnginePreset(QualityLevel::Low, 1300), 0);
    EXPECT_EQ(SettingsManager::EnginePreset(QualityLevel::Medium, 1300), 3);
    EXPECT_EQ(SettingsManager::EnginePreset(QualityLevel::High, 0), 3);
}

TEST_F(SettingsTest, QualityFromTheMeasuredFrameRate) {
    // The limits belong to the outer levels: exactly 50 is High and exactly 30 is Low, with Medium
    // strictly between. High quality still pairs with Medium resolution. Zero and NaN mean that
    // nothing was measured, so they give Medium instead of counting as a slow device.
    const struct {
        float fps;
        QualityLevel quality, resolution;
    } cases[] = {
        {50, QualityLevel::High, QualityLevel::Medium},
        {75, QualityLevel::High, QualityLevel::Medium},
        {49.9f, QualityLevel::Medium, QualityLevel::Medium},
        {30.1f, QualityLevel::Medium, QualityLevel::Medium},
        {30, QualityLevel::Low, QualityLevel::Low},
        {12, QualityLevel::Low, QualityLevel::Low},
        {0, QualityLevel::Medium, QualityLevel::Medium},
        {std::nanf(""), QualityLevel::Medium, QualityLevel::Medium},
    };
    for (const auto& c : cases) {
        // Fresh outputs for each case, so a result cannot carry over from the one before.
        QualityLevel quality{}, resolution{};
        SettingsManager::QualityForFrameRate(c.fps, quality, resolution);
        EXPECT_EQ(quality, c.quality) << c.fps;
        EXPECT_EQ(resolution, c.resolution) << c.fps;
    }
}

TEST_F(SettingsTest, TheCounterMeasuresAFirstStartAndIsThenGone) {
    SettingsManager* manager = Start();
    ASSERT_TRUE(manager->autoSet);
    manager->StartFrameRateMeasure();
    FpsCounter* counter = FpsCounter::Instance();
    EXPECT_EQ(counter->gameObject().name(), "FPSCounter");
    // Sixty frames of 1/60 s add up to one second and an average of 60, which is above the limit
    // of 50 and so selects High quality with Medium resolution.
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(counter->Average(), 60, 0.5);
    EXPECT_EQ(counter->frames(), 60);
    EXPECT_NEAR(counter->seconds(), 1.0, 1e-3);
    LogCapture log;
    manager->ChooseQualityFromFrameRate();
    EXPECT_TRUE(log.Contains("60 frames per second on the first screen (60 frames over 1.0 s); High quality"));
    EXPECT_FALSE(manager->autoSet);
    EXPECT_EQ(manager->GetQualityLevel(), QualityLevel::High);
    EXPECT_EQ(manager->ResolutionLevel(), QualityLevel::Medium);
    // The counter's object is looked up only after another frame, which lets its destruction take
    // effect.
    Frames(1);
    EXPECT_EQ(GameObject::Find("FPSCounter"), nullptr);
    // Once chosen, nothing measures again.
    manager->StartFrameRateMeasure();
    // Choosing the quality cleared autoSet, and without it StartFrameRateMeasure creates no
    // counter.
    EXPECT_EQ(GameObject::Find("FPSCounter"), nullptr);
}

TEST_F(SettingsTest, NoFramesCountedGivesMedium) {
    SettingsManager* manager = Start();
    manager->StartFrameRateMeasure();
    // No frame has run since the start, so the average is 0 rather than a division by zero, and it
    // leads to Medium.
    EXPECT_EQ(FpsCounter::Instance()->Average(), 0);
    manager->ChooseQualityFromFrameRate();
    EXPECT_EQ(manager->GetQualityLevel(), QualityLevel::Medium);
    EXPECT_EQ(manager->ResolutionLevel(), QualityLevel::Medium);
}

TEST_F(SettingsTest, TheFirstScreenStartsTheCountAndTheFirstSailingScenePicksTheQuality) {
    SettingsManager* manager = Start();
    // The manager has to survive the load of "Game" below, since it is the one that reacts to that
    // scene.
    DontDestroyOnLoad(&manager->gameObject());
    AssetsLoaderManager::TriggerInterfaceWasLoadedEvent();
    // Six frames are 0.1 s, half of the delay. The next sixty bring the total to 1.1 s, so the
    // counter has by then been measuring for about 0.9 s.
    Frames(6);
    EXPECT_EQ(GameObject::Find("FPSCounter"), nullptr) << "the count starts 0.2 s after the screen";
    Frames(60);
    ASSERT_NE(GameObject::Find("FPSCounter"), nullptr);
    EXPECT_TRUE(FpsCounter::Instance()->running());
    // The scene is empty on purpose: loading it under this name is enough to end the measurement
    // and pick the quality.
    SceneManager::RegisterScene("Game", [](Scene&) {});
    ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
    EXPECT_FALSE(manager->autoSet);
    EXPECT_EQ(manager->GetQualityLevel(), QualityLevel::High);
    EXPECT_EQ(Saved().quality.resolutionLevel, QualityLevel::Medium);
    EXPECT_EQ(AssetsLoaderManager::onInterfaceWasLoaded.SubscriberCount(), 0u) << "done listening";
}
