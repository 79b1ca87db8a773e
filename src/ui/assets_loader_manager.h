#pragma once
#include <string>
#include <vector>

#include "common/screen_names.h"
#include "common/singleton.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace portolan {

struct AnimatorStateInfo;
class GameObject;
class GenericInterfaceController;
class GenericPopup;
class LoadingAnimationManager;
class Scene;
class Transform;
enum class LoadSceneMode;

/// Loads scenes, interfaces ("Interfaces/" + name) and popups ("Popups/" + name), covers every
/// change with a transition, keeps the current interface and popup and the chain of popups that
/// replaced one another, and announces each stage through four class-wide events. Lives on the
/// root object (GameManager::AssetsLoader).
class AssetsLoaderManager : public Singleton<AssetsLoaderManager> {
public:
    /// The screen is covered and the new content exists.
    static inline Event<> onMiddleTransitionReached;
    /// The new interface has finished appearing.
    static inline Event<> onInterfaceWasLoaded;
    /// A popup closed and handed control back to its interface; argument: the popup's name.
    static inline Event<std::string> onPopupWasClosed;
    /// A popup request was handled; argument: the name of the current popup.
    static inline Event<std::string> onPopupWasOpened;
    /// Names of popups replaced by another popup, oldest first.
    static inline std::vector<std::string> previosPopup;
    static inline Ref<GameObject> currentPopup;
    /// The next interface that finishes loading skips its show animation.
    static inline bool stopAnimation = false;

    std::string sceneToLoad;
    std::string interfaceToLoad;
    bool loadInterfaceInNewScene = false;

    /// Scene: load that scene alone. Interface: replace the current interface. Popup: ignored.
    void Load(const std::string& whatToLoad, LoadingType type, InterfaceLoadingType interfaceLoadingType);
    /// Loads the scene and then the interface into it.
    void Load(const std::string& sceneName, const std::string& interfaceName,
              InterfaceLoadingType interfaceLoadingType);
    /// Opens a popup; `parent` is the interface that opens it, or nullptr.
    void Load(const std::string& popupName, GenericInterfaceController* parent);

    /// Called by a new interface once it has seen onMiddleTransitionReached: uncovers the screen.
    void ContinueInterfaceTransition();
    /// After a scene load: loads the pending interface, or uncovers the screen.
    void ContinueLevelTransition();

    static GameObject* CurrentPopUp() { return currentPopup.Get(); }
    GameObject* GetCurrentInterface() const { return currentInterface_.Get(); }
    void SetCurrentInterface(GameObject* newInterface) { currentInterface_ = newInterface; }
    /// Removes one occurrence of `name` from the popup history.
    static void RemoveParentPopup(const std::string& name);

    Transform* InterfaceCanvas();
    Transform* PopupCanvas();
    LoadingAnimationManager* LoadingAnimation();

    static void TriggerMiddleTransitionReachedEvent() { onMiddleTransitionReached.Raise(); }
    static void TriggerInterfaceWasLoadedEvent() { onInterfaceWasLoaded.Raise(); }
    static void TriggerPopupWasOpenedEvent(const std::string& name) { onPopupWasOpened.Raise(name); }
    static void TriggerPopupWasClosedEvent(const std::string& name);

    /// Forgets the class-wide popup state and subscribers (tests start from a clean process state).
    static void ResetClassState();

    void OnDestroy() override;

    /// Resource path prefixes of screens.
    static constexpr const char* kInterfacesPath = "Interfaces/";
    static constexpr const char* kPopupsPath = "Popups/";
    static constexpr const char* kOverlayName = "LoadingPrefab";

private:
    void InterfaceCovered();
    void CreateInterface(const std::string& name);
    void InterfaceUncovered();
    void ShowAnimationDone(const AnimatorStateInfo& stateInfo);
    void SceneCovered();
    void SceneLoaded(Scene& scene, LoadSceneMode mode);
    void DestroyCurrentScreens();
    /// The replacing popup of a chain, created when the closing one is destroyed.
    void CreateReplacingPopup(const std::string& popupName, GenericPopup* closingPopup);
    /// Creates a popup under the popup canvas, off-screen, renamed and non-interactive.
    GameObject* CreatePopup(const std::string& popupName);
    void DropTransitionSubscriptions();

    Ref<Transform> interfaceCanvas_;
    Ref<Transform> popupCanvas_;
    Ref<LoadingAnimationManager> loadingAnimation_;
    Ref<GameObject> currentInterface_;
};

} // namespace portolan
