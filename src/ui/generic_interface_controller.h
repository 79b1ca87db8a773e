#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class AssetsLoaderManager;
class CanvasGroup;
class GameObject;
class GameStatusTracker;
class GenericPopup;

/// Base of every full-screen interface. An interface is created hidden and inert, waits for the
/// loader's middle-of-transition event, then for the interface-was-loaded event, and only then
/// listens to button clicks and the back key. While a popup it opened is open it is disabled.
/// Derived interfaces call the base first and then act on the clicked button's object name.
class GenericInterfaceController : public Component {
public:
    bool buttonsAreEnabled = false;
    bool popUpIsActive = false;
    bool backButtonPressed = false;

    /// Creation hook: waits for the middle of the transition.
    void Awake() override;
    void Start() override {}
    virtual void ListenForMiddleTransitionReachedEvent();
    virtual void ContinueTransition();
    virtual void ListenForInterfaceWasLoadedEvent();
    virtual void AllWasLoaded();
    virtual void EnableButtons();
    virtual void DisableButtons();
    virtual void PopupIsActive(GenericPopup* popup);
    virtual void PopupWasClosed(std::string name);
    virtual void PerformClickActions(GameObject* button, int id);
    virtual void TapButtonSound();
    /// Nothing raises it; kept for interfaces that want a double-click reaction.
    virtual void DoubleClickAction(GameObject* /*button*/) {}
    void OnDestroy() override;
    virtual void BackButtonPresssed() {}

    AssetsLoaderManager* AssetsLoader();
    GameStatusTracker* GameStatus();
    CanvasGroup* ParentCanvasGroup();
    /// Acts on the back key at most once per interface object.
    void PerformBackButtonAction();

private:
    Ref<AssetsLoaderManager> assetsLoader_;
    Ref<GameStatusTracker> gameStatus_;
    Ref<CanvasGroup> parentCanvasGroup_;
};

} // namespace portolan
