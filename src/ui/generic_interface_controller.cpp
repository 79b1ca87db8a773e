/*
 * Brings a screen from inert to interactive through one-shot subscriptions to the loader's static
 * events. Awake waits for the middle of the transition, ContinueTransition swaps that wait for the
 * loaded event and tells the loader to go on, and AllWasLoaded ends the wait and enables the
 * buttons. A popup runs the same switch the other way: PopupIsActive disables the screen and
 * PopupWasClosed enables it again. OnDestroy drops these subscriptions at whatever stage the
 * screen has reached.
 */
#include "ui/generic_interface_controller.h"

#include "common/player_state_lookup.h"
#include "input/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/screen_root.h"
#include "ui/ui_sounds.h"

namespace portolan {

void GenericInterfaceController::Awake() {
    ListenForMiddleTransitionReachedEvent();
}

void GenericInterfaceController::ListenForMiddleTransitionReachedEvent() {
    AssetsLoaderManager::onMiddleTransitionReached.Subscribe(this, &GenericInterfaceController::ContinueTransition);
}

void GenericInterfaceController::ContinueTransition() {
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &GenericInterfaceController::ContinueTransition);
    // Subscribed before the loader is told to go on, so the loaded event is heard even if the
    // loader raises it within that call.
    ListenForInterfaceWasLoadedEvent();
    if (AssetsLoaderManager* loader = AssetsLoader()) loader->ContinueInterfaceTransition();
}

void GenericInterfaceController::ListenForInterfaceWasLoadedEvent() {
    AssetsLoaderManager::onInterfaceWasLoaded.Subscribe(this, &GenericInterfaceController::AllWasLoaded);
}

void GenericInterfaceController::AllWasLoaded() {
    AssetsLoaderManager::onInterfaceWasLoaded.Unsubscribe(this, &GenericInterfaceController::AllWasLoaded);
    EnableButtons();
}

void GenericInterfaceController::EnableButtons() {
    // Both the end of loading and a closed popup lead here, so the flag keeps the click and
    // back-key subscriptions paired with their removal in DisableButtons.
    if (buttonsAreEnabled) return;
    buttonsAreEnabled = true;
    if (CanvasGroup* group = ParentCanvasGroup()) group->interactable = true;
    UserInputManager::onButtonClick.Subscribe(this, &GenericInterfaceController::PerformClickActions);
    UserInputManager::onBackButtonPressed.Subscribe(this, &GenericInterfaceController::PerformBackButtonAction);
}

void GenericInterfaceController::DisableButtons() {
    if (!buttonsAreEnabled) return;
    buttonsAreEnabled = false;
    if (CanvasGroup* group = ParentCanvasGroup()) group->interactable = false;
    UserInputManager::onButtonClick.Unsubscribe(this, &GenericInterfaceController::PerformClickActions);
    UserInputManager::onBackButtonPressed.Unsubscribe(this, &GenericInterfaceController::PerformBackButtonAction);
}

void GenericInterfaceController::PopupIsActive(GenericPopup* /*popup*/) {
    // Disabling comes before the early return: a second popup still leaves the screen inert, while
    // the close event is subscribed only once.
    DisableButtons();
    if (popUpIsActive) return;
    AssetsLoaderManager::onPopupWasClosed.Subscribe(this, &GenericInterfaceController::PopupWasClosed);
    popUpIsActive = true;
}

// The name is ignored here, so the first close event heard brings the screen back. GenericPopup
// raises that event only when closed with enable set to true; otherwise the screen stays disabled
// and keeps waiting.
void GenericInterfaceController::PopupWasClosed(std::string /*name*/) {
    AssetsLoaderManager::onPopupWasClosed.Unsubscribe(this, &GenericInterfaceController::PopupWasClosed);
    popUpIsActive = false;
    EnableButtons();
}

void GenericInterfaceController::PerformClickActions(GameObject* /*button*/, int /*id*/) {
    TapButtonSound();
}

void GenericInterfaceController::TapButtonSound() {
    UiSounds::Play(SoundNames::ButtonGenericTap);
}

void GenericInterfaceController::OnDestroy() {
    AssetsLoaderManager::onPopupWasClosed.Unsubscribe(this, &GenericInterfaceController::PopupWasClosed);
    AssetsLoaderManager::onMiddleTransitionReached.Unsubscribe(this, &GenericInterfaceController::ContinueTransition);
    AssetsLoaderManager::onInterfaceWasLoaded.Unsubscribe(this, &GenericInterfaceController::AllWasLoaded);
    popUpIsActive = false;
    DisableButtons();
}

AssetsLoaderManager* GenericInterfaceController::AssetsLoader() {
    // Looked up on first use and then cached. The result is null while there is no screen root,
    // and a failed lookup is tried again on the next call.
    if (!assetsLoader_)
        if (IScreenRoot* root = IScreenRoot::Find()) assetsLoader_ = root->AssetsLoader();
    return assetsLoader_.Get();
}

GameStatusTracker* GenericInterfaceController::GameStatus() {
    if (!gameStatus_) gameStatus_ = FindPlayerState();
    return gameStatus_.Get();
}

CanvasGroup* GenericInterfaceController::ParentCanvasGroup() {
    if (!parentCanvasGroup_) parentCanvasGroup_ = gameObject().GetComponent<CanvasGroup>();
    return parentCanvasGroup_.Get();
}

void GenericInterfaceController::PerformBackButtonAction() {
    if (backButtonPressed) return;
    // Raised before the handler runs, so a back press that arrives from inside the handler is
    // ignored as well.
    backButtonPressed = true;
    BackButtonPresssed();
}

} // namespace portolan
