/*
 * Runs a popup's life as a sequence driven by animation-done events. Start fades in the background
 * and triggers the opening state, whose end enables input; ClosePopup takes input away and
 * triggers the closing state, whose end destroys the popup. The event is static rather than tied
 * to one popup, so each handler checks the state name and unsubscribes once it has matched.
 * Without a usable animator the same handlers are called directly with a hand-made state, so both
 * paths meet in EnablePopup and DestroyPopup.
 */
#include "ui/generic_popup.h"

#include <any>

#include "common/player_state_lookup.h"
#include "input/user_input_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "state/game_status_tracker.h"
#include "ui/animator_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_interface_controller.h"
#include "ui/screen_root.h"
#include "ui/tween_manager.h"
#include "ui/ui_sounds.h"

namespace portolan {

void GenericPopup::Awake() {
    // The tweens name their target method by string, so UpdateAlpha is registered here, before
    // Start begins the first one. A value that is not a float is dropped.
    RegisterMethod("UpdateAlpha", [this](const std::any& v) {
        if (auto* f = std::any_cast<float>(&v)) UpdateAlpha(*f);
    });
}

void GenericPopup::Start() {
    if (Resources::HasTemplate(kBackgroundTemplate)) {
        GameObject* bg = Resources::Instantiate(kBackgroundTemplate);
        PopupBg = bg;
        if (GameObject* canvas = GameObject::Find("PopupCanvas"))
            bg->transform().SetParent(&canvas->transform(), false);
        // Taking the popup's index pushes the popup up by one: the background lies directly beneath it.
        if (bg->transform().parent() == transform().parent())
            bg->transform().SetSiblingIndex(transform().GetSiblingIndex());
        popupCanvasGroup = bg->GetComponent<CanvasGroup>();
        // Starts transparent so that the background does not show at its template's opacity before
        // the tween's first step.
        if (popupCanvasGroup) popupCanvasGroup->alpha = 0.0f;
    } else {
        Log::Error(std::string("GenericPopup: no background template \"") + kBackgroundTemplate + "\".");
    }
    canvasGroup = gameObject().GetComponent<CanvasGroup>();
    OpenPopupSound();
    // The fade runs for timeForTween, independently of the opening state, so input can open before
    // or after the background reaches its full 0.7.
    TweenManager().ValueTo(&gameObject(), 0.0f, kBackgroundAlpha, timeForTween, "UpdateAlpha");
    // Subscribed before the trigger is set, so the end of even a very short opening state is
    // heard.
    AnimatorManager::onDoneAnimation.Subscribe(this, &GenericPopup::LoadingAnimationDone);
    if (Animator* animator = gameObject().GetComponent<Animator>()) {
        animator->SetEnabled(true);
        animator->SetTrigger("StartAnimation");
    } else {
        Log::Warning("GenericPopup: popup \"" + gameObject().name() + "\" has no animator; it opens at once.");
        AnimatorStateInfo opened;
        opened.name = "StartAnimation";
        LoadingAnimationDone(opened);
    }
}

void GenericPopup::LoadingAnimationDone(const AnimatorStateInfo& stateInfo) {
    if (!stateInfo.IsName("StartAnimation")) return;
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &GenericPopup::LoadingAnimationDone);
    EnablePopup();
}

void GenericPopup::UpdateAlpha(float alpha) {
    if (popupCanvasGroup) popupCanvasGroup->alpha = alpha;
}

void GenericPopup::EnablePopup() {
    if (buttonsAreEnabled) return;
    buttonsAreEnabled = true;
    UserInputManager::onButtonClick.Subscribe(this, &GenericPopup::PerformClickActionsPopup);
    UserInputManager::onBackButtonPressed.Subscribe(this, &GenericPopup::PerformBackButtonAction);
    if (canvasGroup) canvasGroup->interactable = true;
}

void GenericPopup::DisablePopup() {
    if (!buttonsAreEnabled) return;
    buttonsAreEnabled = false;
    UserInputManager::onButtonClick.Unsubscribe(this, &GenericPopup::PerformClickActionsPopup);
    UserInputManager::onBackButtonPressed.Unsubscribe(this, &GenericPopup::PerformBackButtonAction);
    if (canvasGroup) canvasGroup->interactable = false;
}

void GenericPopup::OnDestroy() {
    // The background is an object of its own beside the popup, not a child of it, so it has to be
    // destroyed separately. This covers a popup that is removed without going through
    // DestroyPopup.
    if (PopupBg) Destroy(PopupBg.Get());
    DisablePopup();
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &GenericPopup::EndAnimationDone);
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &GenericPopup::LoadingAnimationDone);
}

void GenericPopup::PerformClickActionsPopup(GameObject* /*button*/, int /*id*/) {
    TapButtonSound();
}

void GenericPopup::ClosePopup(bool enable, std::function<void()> action) {
    // An empty action leaves the stored one in place, so a value put in actionOnDestroy earlier
    // survives a plain ClosePopup(true).
    if (action) actionOnDestroy = std::move(action);
    // Closing during the opening animation: its end must not make the popup interactive again.
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &GenericPopup::LoadingAnimationDone);
    DisablePopup();
    // Kept until DestroyPopup, because the parent screen is told only after the closing animation
    // has ended.
    enableInterface = enable;
    TweenManager().ValueTo(&gameObject(), kBackgroundAlpha, 0.0f, timeForTween, "UpdateAlpha");
    AnimatorManager::onDoneAnimation.Subscribe(this, &GenericPopup::EndAnimationDone);
    // The flag keeps a repeated close from playing the sound again, and setting it beforehand
    // makes the popup close silently.
    if (!closeSoundHasPlay) ClosePopupSound();
    Animator* animator = gameObject().GetComponent<Animator>();
    // With no enabled animator no closing state would ever end, so the end is reported by hand and
    // DestroyPopup runs within this call.
    if (animator && animator->enabled()) {
        animator->SetTrigger("EndAnimation");
    } else if (!destroyed_) {
        AnimatorStateInfo closed;
        closed.name = "EndAnimation";
        EndAnimationDone(closed);
    }
}

void GenericPopup::OpenPopupSound() {
    UiSounds::Play(SoundNames::PopupOpen);
}

void GenericPopup::ClosePopupSound() {
    closeSoundHasPlay = true;
    UiSounds::Play(SoundNames::PopupClose);
}

void GenericPopup::TapButtonSound() {
    UiSounds::Play(SoundNames::ButtonGenericTap);
}

void GenericPopup::EndAnimationDone(const AnimatorStateInfo& stateInfo) {
    if (!stateInfo.IsName("EndAnimation")) return;
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &GenericPopup::EndAnimationDone);
    DestroyPopup();
}

void GenericPopup::DestroyPopup() {
    // A popup goes once, even if another "EndAnimation" exit arrives before the end of the frame.
    if (destroyed_) return;
    destroyed_ = true;
    if (actionOnDestroy) {
        // Moved out and cleared before the call, so the action runs once even if it leads back
        // into this popup. It runs while the popup and its background still exist, and before the
        // close event goes out.
        auto action = std::move(actionOnDestroy);
        actionOnDestroy = nullptr;
        action();
    }
    if (PopupBg) Destroy(PopupBg.Get());
    Destroy(&gameObject());
    // The object's name is still read after Destroy, which relies on destruction being put off
    // until the end of the frame.
    if (enableInterface) AssetsLoaderManager::TriggerPopupWasClosedEvent(gameObject().name());
}

void GenericPopup::BackButtonPresssed() {
    ClosePopup(true);
}

AssetsLoaderManager* GenericPopup::AssetsLoader() {
    if (!assetsLoader_)
        if (IScreenRoot* root = IScreenRoot::Find()) assetsLoader_ = root->AssetsLoader();
    return assetsLoader_.Get();
}

GameStatusTracker* GenericPopup::GameStatus() {
    if (!gameStatus_) gameStatus_ = FindPlayerState();
    return gameStatus_.Get();
}

void GenericPopup::SetParent(GenericInterfaceController* newParent) {
    parent = newParent;
}

// Only the first back press reaches BackButtonPresssed, even when an override decides to keep the
// popup open.
void GenericPopup::PerformBackButtonAction() {
    if (!backButtonPressed) BackButtonPresssed();
    backButtonPressed = true;
}

} // namespace portolan
