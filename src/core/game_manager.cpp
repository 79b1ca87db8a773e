/*
 * Runs the game's root object: it creates the services on first use, loads the saved progress,
 * picks the first screen and saves the progress on exit. The getters cache a component and put it
 * on the root when it is missing; those whose component works on the player state call
 * GameStatus() first. Start depends on its order: the saved record is loaded before the gateways,
 * settings and sound are set up, and LoadGraphics follows after a delay. Other modules reach the
 * player state through the lookup registered in Awake.
 */
#include "core/game_manager.h"

#include <cstdio>
#include <limits>

#include "audio/sound_loader_manager.h"
#include "common/player_state_lookup.h"
#include "core/level_manager.h"
#include "harbor/buy_boat_manager.h"
#include "input/user_input_manager.h"
#include "online/fb_functions.h"
#include "online/play_fab_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/game_status_tracker.h"
#include "state/time_manager.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/settings/settings_manager.h"
#include "ui/ui_sounds.h"

namespace portolan {

GameStatusTracker* GameManager::GameStatus() {
    if (!gameStatus_) {
        gameStatus_ = gameObject().AddComponent<GameStatusTracker>();
        // The field above is already set, so a call back into GameStatus() from here finds the
        // tracker instead of adding a second one.
        BuyBoatManager();
    }
    return gameStatus_.Get();
}

BuyBoatManager* GameManager::BuyBoatManager() {
    // Inside the class this name means the method, so the type has to be written with its full
    // namespace.
    if (!buyBoatManager_) buyBoatManager_ = gameObject().AddComponent<::portolan::BuyBoatManager>();
    return buyBoatManager_.Get();
}

SettingsManager* GameManager::SettingsManager() {
    if (!settingsManager_) settingsManager_ = gameObject().GetComponent<::portolan::SettingsManager>();
    if (!settingsManager_) {
        GameStatus(); // the settings live in the player state beside it
        settingsManager_ = gameObject().AddComponent<::portolan::SettingsManager>();
    }
    return settingsManager_.Get();
}

::portolan::TimeManagerWrapper* GameManager::TimeManagerWrapper() {
    if (!timeManagerWrapper_) {
        GameStatus(); // the countdowns keep their start moments in the player state beside it
        timeManagerWrapper_ = gameObject().AddComponent<::portolan::TimeManagerWrapper>();
    }
    return timeManagerWrapper_.Get();
}

FbFunctions* GameManager::FbFunctions() {
    if (!fbFunctions_) {
        fbFunctions_ = gameObject().AddComponent<::portolan::FbFunctions>();
        fbFunctions_->MarkAsRootGateway();
    }
    return fbFunctions_.Get();
}

PlayFabManager* GameManager::PlayFabManager() {
    if (!playFabManager_) {
        GameStatus(); // the record it copies lives beside it
        playFabManager_ = gameObject().AddComponent<::portolan::PlayFabManager>();
    }
    return playFabManager_.Get();
}

AssetsLoaderManager* GameManager::AssetsLoader() {
    if (!assetsLoader_) assetsLoader_ = gameObject().AddComponent<AssetsLoaderManager>();
    return assetsLoader_.Get();
}

SoundLoaderManager* GameManager::SoundLoader() {
    if (!soundLoader_) {
        soundLoader_ = gameObject().GetComponent<SoundLoaderManager>();
        if (!soundLoader_) {
            // AllSounds goes onto the object before the loader, and one that is already there is
            // kept.
            if (!gameObject().GetComponent<AllSounds>()) gameObject().AddComponent<AllSounds>();
            soundLoader_ = gameObject().AddComponent<SoundLoaderManager>();
        }
    }
    return soundLoader_.Get();
}

Transform* GameManager::ListenerHolder() {
    // A child that is not found leaves the reference empty, so the next call searches again.
    if (!listenerHolder_) listenerHolder_ = transform().Find("AudioListener");
    return listenerHolder_.Get();
}

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // The lookup captures nothing and searches for the root at each call, so it holds no pointer
    // to a root that may be gone. Because it goes through GameStatus(), merely asking can create
    // the tracker, even before Start has loaded the saved record into it.
    RegisterPlayerStateLookup(PlayerStateSource::Root, []() -> GameStatusTracker* {
        GameManager* root = FindObjectOfType<GameManager>(true);
        return root ? root->GameStatus() : nullptr;
    });
}

namespace {

// Lines the game's own diagnostics promise to write every time; the log never folds them.
void KeepTheGamesOwnLogLines() {
    for (const char* line : {"NOT FIRST SCENE", "LOADING: ", "TAKE", "is playing", "ParentPopup is not a parent popup",
                             "An instance of ", "Error loading ", "SAVE ON CLOUD ", "LOAD FROM CLOUD ",
                             "No user data available", "APELEZ FUNCTIA", "Is game showing? "})
        Log::KeepEveryRepeat(line);
}

} // namespace

void GameManager::Start() {
    KeepTheGamesOwnLogLines();
    DontDestroyOnLoad(&gameObject());
    Engine::SetTargetFrameRate(60);
    Application::SetSleepTimeout(-1);
    gameObject().AddComponent<UserInputManager>();
    // Has to come before the steps below, since the settings and the entry count live in this
    // record. On failure Start returns with none of them run and LoadGraphics not scheduled, so no
    // screen opens before the quit.
    if (!GameStatus()->LoadGameStatus()) {
        // Starting over here would throw away progress that is only out of reach.
        std::fprintf(stderr, "portolan: %s\n", GameStatus()->LoadFailure().c_str());
        Engine::RequestQuit(1);
        return;
    }
    InitSocialGateway();
    InitAdvertising();
    LoginGameServices();
    InitSettings();
    InitSoundManager();
    TimeManagerWrapper(); // the screens' countdowns live on the root
    Invoke([this] { LoadGraphics(); }, kLoadGraphicsDelay, "LoadGraphics");
    // Written by the next save, not here.
    const int entries = GameStatus()->NumberOfGameEntries();
    // The count stops at the largest int instead of overflowing: 2147483646 becomes 2147483647 and
    // then stays there.
    GameStatus()->SetNumberOfGameEntries(entries < std::numeric_limits<int>::max() ? entries + 1 : entries);
    Log::Info("GameManager: game entry " + std::to_string(GameStatus()->NumberOfGameEntries()));
}

// Chooses the first screen from the root's fields, in this order: with showTitleScreen off nothing
// is loaded and only the loaded event follows; with runGameFromStart on the title opens over the
// harbor; otherwise whatToLoad is opened as typeToLoad says.
void GameManager::LoadGraphics() {
    if (!showTitleScreen) {
        Log::Info("NOT FIRST SCENE");
        Invoke([this] { StartFromAnotherScene(); }, 1.0f, "StartFromAnotherScene");
        return;
    }
    if (runGameFromStart) {
        AssetsLoader()->Load(std::string(ToString(SceneNames::Harbor)),
                             std::string(ToString(GUIInterfaceNames::TitleScreenInterface)),
                             InterfaceLoadingType::UseLoadingScreen);
        return;
    }
    Log::Info("LOADING: " + whatToLoad);
    switch (typeToLoad) {
    case LoadingType::Scene:
        // A scene that a player reaches with its interface (the sailing scene with its display)
        // gets it here too; otherwise that interface would never be announced and stay inert.
        if (std::string screen = InterfaceOfScene(whatToLoad); !screen.empty())
            AssetsLoader()->Load(whatToLoad, screen, InterfaceLoadingType::UseLoadingScreen);
        else
            AssetsLoader()->Load(whatToLoad, LoadingType::Scene, InterfaceLoadingType::UseLoadingScreen);
        break;
    case LoadingType::Popup:
        AssetsLoader()->Load(whatToLoad, nullptr);
        break;
    case LoadingType::Interface:
        // The shipyard's screens stand over the harbor stage: open them in its scene.
        if (IsHarborInterface(whatToLoad))
            AssetsLoader()->Load(std::string(ToString(SceneNames::Harbor)), whatToLoad,
                                 InterfaceLoadingType::UseLoadingScreen);
        else
            AssetsLoader()->Load(whatToLoad, LoadingType::Interface, InterfaceLoadingType::UseLoadingScreen);
        break;
    }
}

// Compares by exact member name. InGameInterface is the one full-screen interface left out,
// because it belongs to the sailing scene; see InterfaceOfScene.
bool GameManager::IsHarborInterface(const std::string& name) {
    for (GUIInterfaceNames screen :
         {GUIInterfaceNames::TitleScreenInterface, GUIInterfaceNames::HarborInterface,
          GUIInterfaceNames::BuyBoatInterface, GUIInterfaceNames::CustomizeInterface,
          GUIInterfaceNames::CustomizeTextInterface, GUIInterfaceNames::CustomizePaintInterface,
          GUIInterfaceNames::CustomizeFlagsInterface})
        if (name == ToString(screen)) return true;
    return false;
}

void GameManager::StartFromAnotherScene() {
    // Nothing went through the loader on this path, so the event is raised by hand.
    AssetsLoaderManager::TriggerInterfaceWasLoadedEvent();
}

void GameManager::GrantAllBoats() {
    BuyBoatManager()->GrantAllBoats();
}

// The callback is copied into the action, so it may outlive this call. It may be empty, and it is
// never called with false: a caller must not wait for a refusal.
void GameManager::Share(std::function<void(bool confirmed)> done) {
    // The gateway runs the action only for a confirmed share, which a desktop never reports.
    ::portolan::FbFunctions::Instance()->ShareOnFacebook([done] {
        if (done) done(true);
    });
}

void GameManager::SaveOnExit() {
    // Reads the field rather than GameStatus(), which would create an empty tracker here and then
    // save it.
    if (!gameStatus_) return;
    // At sea the ship's place and state go into the record first.
    if (LevelManager* level = LevelManager::Instance()) level->SaveCheckpoint();
    gameStatus_->SaveGameStatus(false);
    Log::Info("GameManager: progress saved on exit.");
}

void GameManager::SaveRunningGame() {
    if (GameManager* root = FindObjectOfType<GameManager>(true)) root->SaveOnExit();
}

std::string GameManager::InterfaceOfScene(const std::string& scene) {
    // The sailing scene is always entered with its display (from the title or the sea map).
    if (scene == std::string(ToString(SceneNames::Game)))
        return std::string(ToString(GUIInterfaceNames::InGameInterface));
    // Empty tells LoadGraphics to load the scene alone.
    return {};
}

void GameManager::InitSocialGateway() {
    FbFunctions()->CallFBInit();
    PlayFabManager();
}

void GameManager::InitAdvertising() {
    ADManager* ads = gameObject().GetComponent<ADManager>();
    if (!ads) ads = gameObject().AddComponent<ADManager>();
    ads->Init();
}

void GameManager::LoginGameServices() {
    Log::Info("GameManager: the game services (achievements, leaderboards) are not available yet; no login.");
}

void GameManager::InitSettings() {
    SettingsManager()->Init();
}

void GameManager::InitSoundManager() {
    // Runs after InitSettings because the starting volume comes from the settings.
    SoundLoader()->InitializeSoundManager(SettingsManager()->SoundVolume());
    // The loader is looked up for each sound rather than captured, so a sound asked for while
    // there is none is simply dropped.
    UiSounds::SetPlayer([](SoundNames sound) {
        if (SoundLoaderManager* loader = SoundLoaderManager::Current()) loader->AddFxSound(sound, false);
    });
}

} // namespace portolan
