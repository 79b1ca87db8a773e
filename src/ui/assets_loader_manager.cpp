/*
 * Switches the game's interfaces, scenes and popups. An interface or scene change runs in stages
 * driven by events: Load checks the name, remembers it and starts the covering transition; the
 * covered handler swaps the screens or loads the scene; once ContinueInterfaceTransition is
 * called, the cover lifts and the new screen is announced. Each handler unsubscribes itself,
 * because the events are shared and would otherwise run it again on the next change. Popups need
 * no cover: they replace one another through a close callback, and previosPopup remembers the way
 * back.
 */
#include "ui/assets_loader_manager.h"

#include <algorithm>

#include "input/user_input_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/animator_manager.h"
#include "ui/generic_interface_controller.h"
#include "ui/generic_popup.h"
#include "ui/loading_animation_manager.h"

namespace portolan {
namespace {

// New screens start far outside the view, so they are not seen before they are put in place.
const Vector3 kInterfaceSpawnPosition{0, 10000, 0};
const Vector3 kPopupSpawnPosition{0, 5000, 0};

// Switches off input through the CanvasGroup; a screen without one is left as it is.
void MakeNonInteractive(GameObject& screen) {
    if (auto* group = screen.GetComponent<CanvasGroup>()) group->interactable = false;
}

} // namespace

// --- Interfaces -------------------------------------------------------------------------------

void AssetsLoaderManager::Load(const std::string& whatToLoad, LoadingType type,
                               InterfaceLoadingType interfaceLoadingType) {
    switch (type) {
    case LoadingType::Popup:
        return; // popups open through Load(popupName, parent)
    case LoadingType::Scene:
        // Checked before the cover starts: a failure found later would leave the player behind a
        // covered screen.
        if (!SceneManager::HasScene(whatToLoad)) {
            Log::Error("AssetsLoaderManager: there is no scene \"" + whatToLoad + "\"; the screen stays as it is.");
            return;
        }
        // The covered handler takes no arguments, so the name waits in a member until the cover is
        // complete.
        sceneToLoad = whatToLoad;
        // Subscribed before the transition starts, so its end cannot be missed.
        LoadingAnimationManager::onPositiveTransitionDone.Subscribe(this, &AssetsLoaderManager::SceneCovered);
        LoadingAnimation()->StartInterfaceTransition(nullptr, interfaceLoadingType, kOverlayName);
        return;
    case LoadingType::Interface:
        if (!Resources::HasTemplate(kInterfacesPath + whatToLoad)) {
            Log::Error("AssetsLoaderManager: there is no interface template \"" + std::string(kInterfacesPath) +
                       whatToLoad + "\"; the screen stays as it is.");
            return;
        }
        interfaceToLoad = whatToLoad;
        LoadingAnimationManager::onPositiveTransitionDone.Subscribe(this, &AssetsLoaderManager::InterfaceCovered);
        // Unlike a scene load, this hands the current interface to the transition player.
        LoadingAnimation()->StartInterfaceTransition(currentInterface_.Get(), interfaceLoadingType, kOverlayName);
        return;
    }
}

void AssetsLoaderManager::InterfaceCovered() {
    LoadingAnimationManager::onPositiveTransitionDone.Unsubscribe(this, &AssetsLoaderManager::InterfaceCovered);
    CreateInterface(interfaceToLoad);
}

// Clears the way for a new interface or scene: the buttons and the popup stop responding first,
// then the objects are queued for destruction. The references and the popup history are emptied at
// once, so nothing that follows in this frame finds the old screens.
void AssetsLoaderManager::DestroyCurrentScreens() {
    // Destruction completes at the end of the frame; the old screens stop listening now.
    if (GameObject* screen = currentInterface_.Get()) {
        if (auto* controller = screen->GetComponent<GenericInterfaceController>()) controller->DisableButtons();
        Destroy(screen);
    }
    if (GameObject* popup = currentPopup.Get()) {
        if (auto* generic = popup->GetComponent<GenericPopup>()) generic->DisablePopup();
        Destroy(popup);
    }
    currentInterface_.Reset();
    previosPopup.clear();
    currentPopup.Reset();
}

// Replaces the current screens while the cover is closed. After a success it raises the middle
// event and stops there, with the cover still on; ContinueInterfaceTransition has to be called to
// lift it. If the template is missing, it makes that call itself.
void AssetsLoaderManager::CreateInterface(const std::string& name) {
    DestroyCurrentScreens();
    const std::string path = kInterfacesPath + name;
    GameObject* screen = Resources::HasTemplate(path) ? Resources::Instantiate(path) : nullptr;
    if (!screen) {
        // Only reachable after a scene load (plain interface loads are checked up front): show the
        // new scene without an interface rather than leaving it covered.
        Log::Error("AssetsLoaderManager: there is no interface template \"" + path + "\"; no interface is shown.");
        TriggerMiddleTransitionReachedEvent();
        ContinueInterfaceTransition();
        return;
    }
    screen->transform().SetPosition(kInterfaceSpawnPosition);
    screen->transform().SetRotation(Quaternion::Identity());
    currentInterface_ = screen;
    if (Transform* canvas = InterfaceCanvas())
        screen->transform().SetParent(canvas, false);
    else
        Log::Warning("AssetsLoaderManager: no \"InterfaceCanvas\" in the scene for " + name + ".");
    screen->SetName(name);
    // The first sibling draws beneath the canvas's other children.
    screen->transform().SetAsFirstSibling();
    // Input stays off while the cover is up; this class does not turn it back on.
    MakeNonInteractive(*screen);
    TriggerMiddleTransitionReachedEvent();
}

// Second half of the change: lifts the cover and arranges for InterfaceUncovered to hear when that
// is done.
void AssetsLoaderManager::ContinueInterfaceTransition() {
    LoadingAnimationManager::onNegativeTransitionDone.Subscribe(this, &AssetsLoaderManager::InterfaceUncovered);
    LoadingAnimation()->ContinueInterfaceTransition();
}

void AssetsLoaderManager::InterfaceUncovered() {
    LoadingAnimationManager::onNegativeTransitionDone.Unsubscribe(this, &AssetsLoaderManager::InterfaceUncovered);
    GameObject* screen = currentInterface_.Get();
    Animator* animator = screen ? screen->GetComponent<Animator>() : nullptr;
    // With an animator, the loaded event waits until the show animation ends; otherwise it follows
    // at once. stopAnimation skips the animation for one such screen and is then cleared below.
    if (animator && !stopAnimation) {
        animator->SetTrigger("Show");
        AnimatorManager::onDoneAnimation.Subscribe(this, &AssetsLoaderManager::ShowAnimationDone);
        return;
    }
    if (animator) stopAnimation = false;
    TriggerInterfaceWasLoadedEvent();
}

void AssetsLoaderManager::ShowAnimationDone(const AnimatorStateInfo& stateInfo) {
    // The event reports state exits of many animators, so other states are ignored and the
    // subscription stays until the right one arrives.
    if (!stateInfo.IsName("ShowInterfaceAnimation")) return;
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &AssetsLoaderManager::ShowAnimationDone);
    TriggerInterfaceWasLoadedEvent();
}

// --- Scenes -----------------------------------------------------------------------------------

void AssetsLoaderManager::Load(const std::string& sceneName, const std::string& interfaceName,
                               InterfaceLoadingType interfaceLoadingType) {
    // Only the scene is checked up front; the interface is looked up by CreateInterface once the
    // scene is there.
    if (!SceneManager::HasScene(sceneName)) {
        Log::Error("AssetsLoaderManager: there is no scene \"" + sceneName + "\"; the screen stays as it is.");
        return;
    }
    sceneToLoad = sceneName;
    interfaceToLoad = interfaceName;
    // Tells SceneLoaded to build the interface as well; a load of a scene alone goes straight to
    // the middle event.
    loadInterfaceInNewScene = true;
    LoadingAnimationManager::onPositiveTransitionDone.Subscribe(this, &AssetsLoaderManager::SceneCovered);
    LoadingAnimation()->StartInterfaceTransition(nullptr, interfaceLoadingType, kOverlayName);
}

void AssetsLoaderManager::SceneCovered() {
    DestroyCurrentScreens();
    // Subscribed before the load is requested, so the report arrives even if loading finishes
    // within the call.
    SceneManager::sceneLoaded().Subscribe(this, &AssetsLoaderManager::SceneLoaded);
    SceneManager::LoadScene(sceneToLoad, LoadSceneMode::Single);
    LoadingAnimationManager::onPositiveTransitionDone.Unsubscribe(this, &AssetsLoaderManager::SceneCovered);
}

void AssetsLoaderManager::SceneLoaded(Scene& scene, LoadSceneMode /*mode*/) {
    // Scenes loaded additively while the new one starts up are not ours.
    if (scene.name() != sceneToLoad) return;
    // Unsubscribed only after the name has matched, so that other scenes do not end the wait.
    SceneManager::sceneLoaded().Unsubscribe(this, &AssetsLoaderManager::SceneLoaded);
    if (loadInterfaceInNewScene)
        ContinueLevelTransition();
    else
        TriggerMiddleTransitionReachedEvent();
}

// Works in two steps. After a scene load with an interface, the first call clears the flag and
// creates the interface; a later call finds the flag off and lifts the cover.
void AssetsLoaderManager::ContinueLevelTransition() {
    if (loadInterfaceInNewScene) {
        loadInterfaceInNewScene = false;
        CreateInterface(interfaceToLoad);
        return;
    }
    ContinueInterfaceTransition();
}

// --- Popups -----------------------------------------------------------------------------------

GameObject* AssetsLoaderManager::CreatePopup(const std::string& popupName) {
    const std::string path = kPopupsPath + popupName;
    if (!Resources::HasTemplate(path)) return nullptr;
    GameObject* popup = Resources::Instantiate(path);
    if (!popup) return nullptr;
    if (Transform* canvas = PopupCanvas())
        popup->transform().SetParent(canvas, false);
    else
        Log::Warning("AssetsLoaderManager: no \"PopupCanvas\" in the scene for " + popupName + ".");
    // Off-screen and still: the popup's opening animation brings it into view on its first frame.
    if (auto* animator = popup->GetComponent<Animator>()) animator->SetEnabled(false);
    // The local position is followed by the anchored one for popups with a RectTransform, so that
    // both place it at the same spot.
    popup->transform().SetLocalPosition(kPopupSpawnPosition);
    popup->transform().SetLocalRotation(Quaternion::Identity());
    if (auto* rect = popup->GetComponent<RectTransform>())
        rect->SetAnchoredPosition({kPopupSpawnPosition.x, kPopupSpawnPosition.y});
    popup->SetName(popupName);
    MakeNonInteractive(*popup);
    currentPopup = popup;
    return popup;
}

// With a parent, or with no popup open, the new popup is created at once. Without a parent, an
// open popup closes first and the new one is created from its close callback. Example: with A
// open, loading B leaves the history [A], and loading C makes it [A, B]; "ParentPopup" then
// reopens B and leaves [A].
void AssetsLoaderManager::Load(const std::string& popupName, GenericInterfaceController* parent) {
    GenericPopup* open = currentPopup ? currentPopup->GetComponent<GenericPopup>() : nullptr;
    if (!parent && open && !open->IsDestroyPending()) {
        // The open popup makes way: it closes first, then the new one is created.
        std::string next = popupName;
        // "ParentPopup" is a request to go back, not a template of its own. With an empty history
        // the name is passed on unchanged, and CreateReplacingPopup closes the popup for good if
        // no template answers to it.
        if (next == "ParentPopup") {
            if (!previosPopup.empty()) {
                next = previosPopup.back();
                previosPopup.pop_back();
            }
        } else if (std::find(previosPopup.begin(), previosPopup.end(), currentPopup->name()) == previosPopup.end()) {
            // Added only when absent, so moving back and forth between popups does not make the
            // history grow.
            previosPopup.push_back(currentPopup->name());
        }
        // Closing may end later, so the callback holds a reference it can test and creates nothing
        // if the popup has gone by then.
        Ref<GenericPopup> closing(open);
        open->ClosePopup(false, [this, next, closing] {
            if (closing) CreateReplacingPopup(next, closing.Get());
        });
        TriggerPopupWasOpenedEvent(currentPopup ? currentPopup->name() : std::string());
        return;
    }
    if (!Resources::HasTemplate(kPopupsPath + popupName)) {
        Log::Error("AssetsLoaderManager: there is no popup template \"" + std::string(kPopupsPath) + popupName +
                   "\"; the screen stays as it is.");
        return;
    }
    GameObject* popup = CreatePopup(popupName);
    if (parent) {
        GenericPopup* generic = popup->GetComponent<GenericPopup>();
        // The popup learns its parent and the parent learns of the popup, so the two can reach
        // each other when it closes.
        if (generic) generic->SetParent(parent);
        parent->PopupIsActive(generic);
    }
    TriggerPopupWasOpenedEvent(popup->name());
}

// Second half of a replacement, run from the close callback of the old popup. If the new one
// cannot be created, the old one is closed again with true, which gives control back to the
// interface.
void AssetsLoaderManager::CreateReplacingPopup(const std::string& popupName, GenericPopup* closingPopup) {
    GameObject* popup = CreatePopup(popupName);
    if (!popup) {
        Log::Info(popupName + " is not a parent popup -> Close Popup and eneble interface");
        closingPopup->ClosePopup(true);
        return;
    }
    // The new popup inherits the parent, so the link to the interface survives a chain of
    // replacements.
    if (auto* generic = popup->GetComponent<GenericPopup>()) generic->SetParent(closingPopup->parent.Get());
}

void AssetsLoaderManager::RemoveParentPopup(const std::string& name) {
    // Removing one match is enough, because Load does not store a name twice. An unknown name
    // changes nothing.
    auto it = std::find(previosPopup.begin(), previosPopup.end(), name);
    if (it != previosPopup.end()) previosPopup.erase(it);
}

void AssetsLoaderManager::TriggerPopupWasClosedEvent(const std::string& name) {
    // The state is cleared before the event is raised, so a listener may open a new popup without
    // having it forgotten afterwards.
    currentPopup.Reset();
    previosPopup.clear();
    onPopupWasClosed.Raise(name);
}

// --- Canvases and the transition player --------------------------------------------------------

Transform* AssetsLoaderManager::InterfaceCanvas() {
    // Looked up by name and kept; the search runs again only when the reference is empty, as after
    // a scene change has removed the canvas.
    if (!interfaceCanvas_)
        if (GameObject* canvas = GameObject::Find("InterfaceCanvas")) interfaceCanvas_ = &canvas->transform();
    return interfaceCanvas_.Get();
}

Transform* AssetsLoaderManager::PopupCanvas() {
    if (!popupCanvas_)
        if (GameObject* canvas = GameObject::Find("PopupCanvas")) popupCanvas_ = &canvas->transform();
    return popupCanvas_.Get();
}

LoadingAnimationManager* AssetsLoaderManager::LoadingAnimation() {
    // Added to this object on first use, so callers can use the result without testing it.
    if (!loadingAnimation_) loadingAnimation_ = gameObject().AddComponent<LoadingAnimationManager>();
    return loadingAnimation_.Get();
}

// A change can be cut short at any stage, so the handlers of all the stages are removed, not just
// the one expected next.
void AssetsLoaderManager::DropTransitionSubscriptions() {
    LoadingAnimationManager::onPositiveTransitionDone.Unsubscribe(this, &AssetsLoaderManager::InterfaceCovered);
    LoadingAnimationManager::onPositiveTransitionDone.Unsubscribe(this, &AssetsLoaderManager::SceneCovered);
    LoadingAnimationManager::onNegativeTransitionDone.Unsubscribe(this, &AssetsLoaderManager::InterfaceUncovered);
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &AssetsLoaderManager::ShowAnimationDone);
    SceneManager::sceneLoaded().Unsubscribe(this, &AssetsLoaderManager::SceneLoaded);
}

void AssetsLoaderManager::OnDestroy() {
    // The events outlive this object and would otherwise go on calling it.
    DropTransitionSubscriptions();
}

// Resets the shared state for a fresh start. Clear drops every subscriber, including those of
// other classes, so whatever still needs these events has to subscribe again afterwards.
void AssetsLoaderManager::ResetClassState() {
    onMiddleTransitionReached.Clear();
    onInterfaceWasLoaded.Clear();
    onPopupWasClosed.Clear();
    onPopupWasOpened.Clear();
    previosPopup.clear();
    currentPopup.Reset();
    stopAnimation = false;
    LoadingAnimationManager::onPositiveTransitionDone.Clear();
    LoadingAnimationManager::onNegativeTransitionDone.Clear();
    AnimatorManager::onDoneAnimation.Clear();
    UserInputManager::onButtonDown.Clear();
    UserInputManager::onButtonUp.Clear();
    UserInputManager::onButtonClick.Clear();
    UserInputManager::onBackButtonPressed.Clear();
}

} // namespace portolan
