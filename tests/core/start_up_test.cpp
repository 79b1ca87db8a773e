/*
 * Drives launches of the program frame by frame and checks where they end: on the title, on a
 * chosen scene, or stopped by a save that cannot be read. A launch test sets its start switches
 * first, then loads a scene, then runs frames, because the root acts on the switches once its
 * scene is in. The root outlives scene changes, so later scenes are checked against the same
 * instance. Where a test needs the sailing display to take clicks, it first answers the tutorial
 * popups that a fresh data folder brings up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cameras/camera_manager.h"
#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "core/intro_popup.h"
#include "core/level_manager.h"
#include "input/user_input_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "support/screens_class_state.h"
#include "support/temp_folder.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_interface_controller.h"
#include "ui/generic_popup.h"
#include "ui/hud/hud_shortcuts.h"
#include "ui/hud/in_game_interface.h"

using namespace portolan;
using namespace portolan::testing_support;

// Each test gets its own data folder, so a launch counts as a fresh install unless the test puts
// something in the folder beforehand.
class StartUpTest : public portolan::testing::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // Has to be set before a test loads any scene: the root looks for the player's save under
        // this path as it starts.
        Application::SetPersistentDataPath(folder.Path());
        GameScenes::RegisterAll();
        // The switches are static and would carry over from the test before. The defaults set here
        // lead to the title.
        GameScenes::SetStartSwitches({});
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        // Set back a second time so that a target chosen by the last test does not steer a launch
        // made outside this fixture.
        GameScenes::SetStartSwitches({});
    }
    static std::string ActiveScene() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    /// Frames until the active scene is `name`; the real seconds it took, or -1.
    static double RunUntilScene(const std::string& name, float limit = 10) {
        double start = Time::RealtimeSinceStartup();
        // A timeout gives -1, so callers assert a result above 0 before they compare it with an
        // expected duration.
        if (!RunUntil([&] { return ActiveScene() == name; }, limit)) return -1;
        return Time::RealtimeSinceStartup() - start;
    }

    /// A fresh player's first sailing scene opens with the tutorial's popups; answers each (the
    /// keyboard as the scheme) until the display takes clicks, and returns their names in order.
    static std::vector<std::string> PassTheFirstRunPopups() {
        std::vector<std::string> shown;
        // Looks the display up afresh on each call, since it may not exist yet when the first
        // popup is waited for.
        auto display = [] { return FindObjectOfType<InGameInterface>(); };
        // At most ten rounds, so a popup that keeps coming back ends the loop instead of hanging
        // the test; the repeated names then show in the returned list.
        for (int guard = 0; guard < 10; ++guard) {
            GenericPopup* popup = nullptr;
            // Waits for either of two ends: a popup whose buttons are live, or a display that
            // takes clicks. The lambda sets popup anew on each check, so after the wait it holds
            // what the last check saw, null included.
            RunUntil(
                [&] {
                    GameObject* current = AssetsLoaderManager::CurrentPopUp();
                    popup = current ? current->GetComponent<GenericPopup>() : nullptr;
                    return (popup && popup->buttonsAreEnabled) || (display() && display()->buttonsAreEnabled);
                },
                3.0f);
            // Reached when the display is ready and equally when three seconds ran out. The caller
            // cannot tell these apart from the list alone and has to check the display itself if
            // it matters.
            if (!popup || !popup->buttonsAreEnabled) break;
            // The name is stored as a string of its own, so it stays readable after the popup is
            // gone.
            shown.push_back(popup->gameObject().name());
            const char* answer = shown.back() == "TutorialControlSelect" ? "KeyboardButton" : "CloseButton";
            Transform* button = popup->transform().Find(answer);
            // A popup without the expected button ends the walk, but its name is in the list
            // already, which shows where it stopped.
            if (!button) break;
            // The popup is destroyed once it closes: compare its address, never read it again.
            const GameObject* closing = &popup->gameObject();
            UserInputManager::TriggerButtonClickEvent(&button->gameObject(), -1);
            // Without this wait the next round could find the same popup still clickable and
            // record it twice.
            RunUntil([&] { return AssetsLoaderManager::CurrentPopUp() != closing; }, 3.0f);
        }
        return shown;
    }

    // As a member it is destroyed only after TearDown has run, so the folder is there for as long
    // as the engine may use its path.
    TempFolder folder;
};

// Follows one launch through both of its scene changes, from the intro to MainScene and on to
// Harbor, timing each of them.
TEST_F(StartUpTest, FreshInstallPlaysTheIntroThenStartsTheRootAndAsksForTheTitle) {
    LogCapture log;
    SceneManager::LoadSceneNow(GameScenes::kIntroScene);
    ASSERT_NE(FindObjectOfType<IntroPopup>(), nullptr);

    double introSeconds = RunUntilScene("MainScene");
    ASSERT_GT(introSeconds, 0) << "the intro's last event loads the main scene";
    EXPECT_NEAR(introSeconds, IntroPopup::kIntroSeconds, 0.1);
    Engine::RunFrame(1.0f / 60.0f); // the root's Start
    GameManager* root = GameManager::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().scene(), &SceneManager::PersistentScene()) << "survives loads";
    EXPECT_NE(root->gameObject().GetComponent<UserInputManager>(), nullptr);
    EXPECT_EQ(Engine::TargetFrameRate(), 60);
    EXPECT_EQ(Application::SleepTimeout(), -1);
    EXPECT_NE(root->ListenerHolder(), nullptr);
    GameStatusTracker* status = root->GameStatus();
    EXPECT_EQ(status->NumberOfGameEntries(), 1) << "from 0 on a fresh folder";
    EXPECT_TRUE(status->saveGameRequested) << "written by the next save, not at start";
    EXPECT_TRUE(log.Contains("not available yet")) << "steps of managers still to come say so";

    double toHarbor = RunUntilScene("Harbor");
    ASSERT_GT(toHarbor, 0);
    // With the delay of one second the expected wait is 1.2 s, so 1.1 to 1.3 passes. The count
    // begins one frame after the root's Start, a gap of about 0.017 s that the tolerance absorbs.
    EXPECT_NEAR(toHarbor, GameManager::kLoadGraphicsDelay + 0.2, 0.1) << "one second, then the overlay's fade";
    AssetsLoaderManager* loader = root->AssetsLoader();
    EXPECT_EQ(loader->sceneToLoad, "Harbor");
    EXPECT_EQ(loader->interfaceToLoad, "TitleScreenInterface");
    // The scene becomes active before its interface is up, so the loader gets sixty more frames.
    Frames(60);
    // The title's template need not be registered. With it the interface has to stand; without it
    // there must be none, and the log has to name the path that was asked for.
    if (Resources::HasTemplate("Interfaces/TitleScreenInterface")) {
        ASSERT_NE(loader->GetCurrentInterface(), nullptr);
        EXPECT_EQ(loader->GetCurrentInterface()->name(), "TitleScreenInterface");
    } else {
        EXPECT_EQ(loader->GetCurrentInterface(), nullptr);
        EXPECT_TRUE(log.Contains("Interfaces/TitleScreenInterface"));
    }
    EXPECT_EQ(GameManager::Instance(), root) << "the root outlived the scene change";
}

TEST_F(StartUpTest, ASaveThatCannotBeReadStopsTheStartWithAnExitCodeAndWritesNothing) {
    // A directory in the place of the save exists but cannot be read as a file. That sets this
    // case apart from an empty folder, which counts as a fresh install.
    std::filesystem::create_directory(folder.Path() + "/Player");
    ::testing::internal::CaptureStderr();
    SceneManager::LoadSceneNow("MainScene");
    Engine::RunFrame(1.0f / 60.0f);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_EQ(Engine::ExitCode(), 1);
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    // Gives a save that was still pending 120 frames to reach the disk, so its absence below means
    // something.
    Frames(120);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/Game")) << "no save after a stopped start";
    // The unreadable entry must stay as it was and not be replaced by a new save.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/Player"));
}

TEST_F(StartUpTest, ASecondRootInALaterSceneRemovesItself) {
    SceneManager::LoadSceneNow("MainScene");
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    // Lets the first root go through its Start, so the second load meets a root that is already
    // running.
    Engine::RunFrame(1.0f / 60.0f);
    SceneManager::LoadSceneNow("MainScene");
    // Checked with no frame run since the load, so the second root has to be gone at once and not
    // just at the end of a later frame.
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(StartUpTest, StartTargetsResolveToTheirKind) {
    // An empty builder will do, because resolving a target needs the template's name and never
    // builds the popup.
    Resources::RegisterTemplate("Popups/StartUpTestPopup", [](GameObject&) {});
    // The type and what columns count only where ok is true; in refused rows they are fillers that
    // the loop never reads. A prefix forces the kind and is cut from the result, while a bare name
    // has to find its kind by itself.
    struct Case {
        const char* target;
        bool ok;
        LoadingType type;
        const char* what;
    } cases[] = {
        {"Game", true, LoadingType::Scene, "Game"},
        {"FrameworkSampleInterface", true, LoadingType::Interface, "FrameworkSampleInterface"},
        {"Interface:FrameworkSampleInterface", true, LoadingType::Interface, "FrameworkSampleInterface"},
        {"StartUpTestPopup", true, LoadingType::Popup, "StartUpTestPopup"},
        {"Popup:StartUpTestPopup", true, LoadingType::Popup, "StartUpTestPopup"},
        // Named alike but with nothing behind them: both spellings are refused the same way.
        {"Popup:Custom", false, LoadingType::Popup, ""},
        {"Custom", false, LoadingType::Popup, ""},
        {"Interface:Custom", false, LoadingType::Popup, ""},
        {"Scene:Custom", false, LoadingType::Popup, ""},
        {"Nowhere", false, LoadingType::Scene, ""},
        {"Bogus:Game", false, LoadingType::Scene, ""},
        {"Scene:", false, LoadingType::Scene, ""},
    };
    for (const Case& c : cases) {
        auto s = GameScenes::ResolveStartTarget(c.target);
        ASSERT_EQ(s.has_value(), c.ok) << c.target;
        if (!s) continue;
        EXPECT_EQ(s->typeToLoad, c.type) << c.target;
        EXPECT_EQ(s->whatToLoad, c.what) << c.target;
        EXPECT_FALSE(s->runGameFromStart);
        EXPECT_TRUE(s->showTitleScreen);
    }
}

TEST_F(StartUpTest, StartingOnAnotherSceneLoadsItInsteadOfTheTitle) {
    GameScenes::SetStartSwitches(*GameScenes::ResolveStartTarget("Game"));
    LogCapture log;
    SceneManager::LoadSceneNow("MainScene");
    ASSERT_GT(RunUntilScene("Game", 3), 0);
    EXPECT_TRUE(log.Contains("LOADING: Game"));
    // The sailing scene comes with its display, as when a player reaches it.
    GameObject* screen = GameManager::Instance()->AssetsLoader()->GetCurrentInterface();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->name(), "InGameInterface");
}

TEST_F(StartUpTest, StartingOnTheSailingSceneBringsOneDisplayThatTakesClicks) {
    GameScenes::SetStartSwitches(*GameScenes::ResolveStartTarget("Game"));
    SceneManager::LoadSceneNow("MainScene");
    ASSERT_GT(RunUntilScene("Game", 6), 0);
    EXPECT_EQ(PassTheFirstRunPopups(),
              (std::vector<std::string>{"TutorialControlSelect", "TutorialSelectMission", "TutorialAcceleration"}));
    auto screenReady = [] {
        auto* screen = FindObjectOfType<GenericInterfaceController>();
        return screen && screen->buttonsAreEnabled;
    };
    RunUntil(screenReady, 2.0f);
    EXPECT_TRUE(screenReady());
    // Exactly one: the start on a scene and the scene's own arrival must not each bring a display.
    EXPECT_EQ(FindObjectsOfType<GenericInterfaceController>().size(), 1u);
}

TEST_F(StartUpTest, ARootThatIsNotTheFirstSceneOnlyAnnouncesTheInterfaceAsLoaded) {
    GameScenes::StartSwitches switches;
    switches.showTitleScreen = false;
    GameScenes::SetStartSwitches(switches);
    int loaded = 0;
    // Subscribed before the load, so an announcement made during it is counted as well.
    AssetsLoaderManager::onInterfaceWasLoaded.Subscribe([&] { ++loaded; });
    LogCapture log;
    SceneManager::LoadSceneNow("MainScene");
    // These 150 frames are 2.5 s at 60 a second, well past the 1.2 s or so after which a normal
    // launch leaves for Harbor. Still being in MainScene afterwards therefore shows that no scene
    // load was started.
    Frames(60 * 2 + 30);
    EXPECT_TRUE(log.Contains("NOT FIRST SCENE"));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ActiveScene(), "MainScene");
}

TEST_F(StartUpTest, TheDisplaysCameraNumberIsTheActiveRigAndWrapsWithTheRigs) {
    GameScenes::SetStartSwitches(*GameScenes::ResolveStartTarget("Game"));
    SceneManager::LoadSceneNow("MainScene");
    ASSERT_GT(RunUntilScene("Game", 6), 0);
    PassTheFirstRunPopups();
    auto* hud = FindObjectOfType<InGameInterface>();
    ASSERT_NE(hud, nullptr);
    RunUntil([&] { return hud->buttonsAreEnabled; }, 2.0f);
    auto* keys = hud->gameObject().GetComponent<HudShortcuts>();
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(keys && level && level->GetCameraManager());
    const int rigs = level->GetCameraManager()->maxCameras;
    // With a single rig the number would stay at 1 and the wrap could not be seen.
    ASSERT_GT(rigs, 1);
    EXPECT_EQ(hud->cameraNumberText->text(), "1");
    // Once round all the rigs and one more: the number comes back to 2, not rigs + 2.
    for (int press = 1; press <= rigs + 1; ++press) {
        ASSERT_TRUE(keys->Press("CameraButton"));
        Engine::RunFrame(1.0f / 60.0f);
        // With three rigs, presses 1 to 4 give 2, 3, 1, 2. The frame before this check lets the
        // text follow the rig.
        EXPECT_EQ(hud->cameraNumberText->text(), std::to_string(press % rigs + 1)) << "press " << press;
    }
    // A rig chosen without the button (as --camera does) shows as well.
    level->ChangeCamera();
    Engine::RunFrame(1.0f / 60.0f);
    // Compared with the level's own number, so the display must follow the active rig and not keep
    // a count of button presses.
    EXPECT_EQ(hud->cameraNumberText->text(), std::to_string(level->GetIntCameraNumber()));
}
