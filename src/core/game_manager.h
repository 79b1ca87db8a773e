#pragma once
#include <string>

#include "common/screen_names.h"
#include "common/singleton.h"
#include "platform/core/object.h"
#include "ui/front/front_end_root.h"
#include "ui/screen_root.h"

namespace portolan {

class SoundLoaderManager;

class AssetsLoaderManager;
class BuyBoatManager;
class FbFunctions;
class PlayFabManager;
class GameStatusTracker;
class SettingsManager;
class TimeManagerWrapper;
class Transform;

/// The root of the running game: created with "MainScene", survives every scene change and
/// carries the shared managers as components on its own object, each created on first use.
class GameManager : public Singleton<GameManager>, public IScreenRoot, public IFrontEndRoot {
public:
    // Start switches. The normal start loads the title; a run started on another screen
    // (the command line's --start) loads whatToLoad as typeToLoad instead.
    bool showTitleScreen = true;
    LoadingType typeToLoad = LoadingType::Scene;
    std::string whatToLoad;
    bool runGameFromStart = true;

    GameStatusTracker* GameStatus();
    /// Makes the ships' ownership records (created with the player state, which asks it for the
    /// default ship).
    ::portolan::BuyBoatManager* BuyBoatManager();
    AssetsLoaderManager* AssetsLoader() override;
    /// The player's settings (created on first use).
    ::portolan::SettingsManager* SettingsManager();
    /// The sound manager (created on first use; silent until the start-up initialises it).
    SoundLoaderManager* SoundLoader();
    /// The child "AudioListener" of the root object; looked up again while missing.
    Transform* ListenerHolder();
    /// The factory of named wall-clock countdowns (created on first use).
    ::portolan::TimeManagerWrapper* TimeManagerWrapper();
    /// The root's own social gateway (created on first use).
    ::portolan::FbFunctions* FbFunctions();
    /// The cloud save (created on first use).
    ::portolan::PlayFabManager* PlayFabManager();

    /// Registers the root as the place where the lower modules find the player state.
    void Awake() override;
    void Start() override;
    /// Loads the first screen; runs once, one second after start-up.
    void LoadGraphics();
    /// Lets a screen that is already in place start as if the framework had just loaded it.
    void StartFromAnotherScene();
    // What the title needs from the shipyard, the social gateway and the countdowns.
    void GrantAllBoats() override;
    void Share(std::function<void(bool confirmed)> done) override;
    ::portolan::TimeManagerWrapper* Countdowns() override { return TimeManagerWrapper(); }

    /// Leaving the game, however it ends: the voyage's checkpoint and the player's progress are
    /// written so that Continue finds the ship where it was.
    void SaveOnExit();
    /// The running root's SaveOnExit, when there is a root.
    static void SaveRunningGame();

    /// The interface a scene is entered with in play ("InGameInterface" for "Game"), or empty.
    static std::string InterfaceOfScene(const std::string& scene);
    /// Whether the interface is one of those shown over the harbor stage.
    static bool IsHarborInterface(const std::string& name);

    /// Seconds from start-up to LoadGraphics.
    static constexpr float kLoadGraphicsDelay = 1.0f;

private:
    // Start-up steps whose managers arrive with later work; each logs that it is not there yet.
    void InitSocialGateway();
    void InitAdvertising();
    void LoginGameServices();
    void InitSettings();
    void InitSoundManager();

    Ref<GameStatusTracker> gameStatus_;
    Ref<::portolan::BuyBoatManager> buyBoatManager_;
    Ref<AssetsLoaderManager> assetsLoader_;
    Ref<::portolan::SettingsManager> settingsManager_;
    Ref<Transform> listenerHolder_;
    Ref<SoundLoaderManager> soundLoader_;
    Ref<::portolan::TimeManagerWrapper> timeManagerWrapper_;
    Ref<::portolan::FbFunctions> fbFunctions_;
    Ref<::portolan::PlayFabManager> playFabManager_;
};

} // namespace portolan
