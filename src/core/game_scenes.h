#pragma once
#include <functional>
#include <optional>
#include <string>

#include "common/screen_names.h"

namespace portolan {

class GameManager;
class Scene;

/// The game's scenes and the start switches of the root object.
///
/// | scene | holds |
/// |---|---|
/// | "Intro" (the first scene) | IntroPopup and its title animation, which loads "MainScene" |
/// | "MainScene" | the root object "GameManager" with its child "AudioListener" |
/// | "Harbor" | the harbor stage; the title or shipyard interfaces are shown over it |
/// | "Game" | the sailing world |
///
/// Every scene after the intro gets the two screen canvases "InterfaceCanvas" and
/// "PopupCanvas"; other parts of the game add their objects with AddSceneContent.
class GameScenes {
public:
    using Content = std::function<void(Scene&)>;

    static constexpr const char* kIntroScene = "Intro";

    /// Registers the four scenes and the framework's templates. Safe to call again.
    static void RegisterAll();
    /// Adds objects to every later build of the named scene, after the canvases, in call order.
    static void AddSceneContent(const std::string& sceneName, Content content);
    /// Creates "InterfaceCanvas" and "PopupCanvas" in the active scene (when missing).
    static void BuildScreenCanvases();

    /// The start switches the root object takes when "MainScene" is built.
    struct StartSwitches {
        bool showTitleScreen = true;
        bool runGameFromStart = true;
        LoadingType typeToLoad = LoadingType::Scene;
        std::string whatToLoad;
    };
    static void SetStartSwitches(const StartSwitches& switches);
    static const StartSwitches& GetStartSwitches();
    static void ApplyStartSwitches(GameManager& manager);

    /// Reads "NAME" or "Scene:NAME" / "Interface:NAME" / "Popup:NAME". A bare name is looked up as
    /// a registered scene, then an interface template, then a popup template, then as a member of
    /// the screen enumerations; nullopt when it is none of them.
    static std::optional<StartSwitches> ResolveStartTarget(const std::string& target);
};

} // namespace portolan
