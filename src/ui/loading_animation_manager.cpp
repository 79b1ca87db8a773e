/*
 * Hides the screen behind a cover, tells listeners when it is hidden, and later takes the cover
 * away again. StartInterfaceTransition covers, either through the outgoing interface's own hide
 * animation or by fading in an overlay, and the end of that raises onPositiveTransitionDone.
 * Nothing here goes on by itself from there: ContinueInterfaceTransition has to be called for the
 * second half, which ends with onNegativeTransitionDone. Between the two, useAnimation and
 * coveredWithoutOverlay_ remember that there is no overlay to fade out.
 */
#include "ui/loading_animation_manager.h"

#include <any>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "ui/animator_manager.h"
#include "ui/tween_manager.h"

namespace portolan {
namespace {

// The pointer form of any_cast gives null on a wrong type instead of throwing, so a float or
// double is read and everything else becomes 0; even an int 1 arrives as 0.
float AsFloat(const std::any& value) {
    if (auto* f = std::any_cast<float>(&value)) return *f;
    if (auto* d = std::any_cast<double>(&value)) return float(*d);
    return 0.0f;
}

} // namespace

void LoadingAnimationManager::Awake() {
    // The tweens name their callbacks by string, so these names must match the ones given to
    // ValueTo.
    RegisterMethod("UpdateAlpha", [this](const std::any& v) { UpdateAlpha(AsFloat(v)); });
    RegisterMethod("UpdateNegativeAlpha", [this](const std::any& v) { UpdateNegativeAlpha(AsFloat(v)); });
}

void LoadingAnimationManager::OnDestroy() {
    // The event is static and can outlive this component; destruction in the middle of a hide
    // animation would otherwise leave the subscription behind.
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &LoadingAnimationManager::ContinueAnimation);
}

void LoadingAnimationManager::StartInterfaceTransition(GameObject* interfaceToDestroy, InterfaceLoadingType kind,
                                                       const std::string& loadingPrefabName) {
    if (kind == InterfaceLoadingType::UseInterfaceAnimation) {
        useAnimation = true;
        if (!interfaceToDestroy) {
            TriggerPositiveTransitionDone();
            return;
        }
        Animator* animator = interfaceToDestroy->GetComponent<Animator>();
        if (!animator) {
            // Without a controller the hide animation can never report; count the screen as covered.
            Log::Warning("LoadingAnimationManager: interface \"" + interfaceToDestroy->name() +
                         "\" has no animator to hide with; changing at once.");
            TriggerPositiveTransitionDone();
            return;
        }
        interfaceAnimator = animator;
        animator->SetTrigger("Hide");
        AnimatorManager::onDoneAnimation.Subscribe(this, &LoadingAnimationManager::ContinueAnimation);
        return;
    }
    graphicForLoad = loadingPrefabName;
    ShowOverlay(loadingPrefabName);
}

void LoadingAnimationManager::ShowOverlay(const std::string& name) {
    const std::string path = kOverlayFolder + name;
    if (!Resources::HasTemplate(path)) {
        Log::Error("LoadingAnimationManager: no overlay template \"" + path + "\"; changing without a cover.");
        // Set before the event is raised, so a listener that answers at once with
        // ContinueInterfaceTransition already skips the fade.
        coveredWithoutOverlay_ = true;
        TriggerPositiveTransitionDone();
        return;
    }
    GameObject* overlay = Resources::Instantiate(path);
    loadingPrefab = overlay;
    if (GameObject* canvas = GameObject::Find("PopupCanvas")) {
        overlay->transform().SetParent(&canvas->transform(), false);
        // Always last, on top of every popup and background: an index taken from the canvas's own
        // place among its siblings could land the overlay beneath an open popup.
        overlay->transform().SetAsLastSibling();
    } else {
        Log::Warning("LoadingAnimationManager: no \"PopupCanvas\" in the scene; the overlay is not drawn.");
    }
    overlay->transform().SetLocalPosition(topPosition);
    popupCanvasGroup = overlay->GetComponent<CanvasGroup>();
    if (popupCanvasGroup) popupCanvasGroup->alpha = 0.0f;
    // Without a CanvasGroup the tween still runs, so the cover is reported after timeForTween all
    // the same.
    TweenManager().ValueTo(&gameObject(), 0.0f, 1.0f, timeForTween, "UpdateAlpha");
}

void LoadingAnimationManager::UpdateAlpha(float alpha) {
    if (popupCanvasGroup) popupCanvasGroup->alpha = alpha;
    // Only the exact end value counts: 0.99 is drawn but reports nothing.
    if (alpha == 1.0f) TriggerPositiveTransitionDone();
}

void LoadingAnimationManager::ContinueAnimation(const AnimatorStateInfo& stateInfo) {
    // A report of another state is ignored and the subscription kept, until the hide animation
    // itself is done.
    if (!stateInfo.IsName("HideInterfaceAnimation")) return;
    TriggerPositiveTransitionDone();
    AnimatorManager::onDoneAnimation.Unsubscribe(this, &LoadingAnimationManager::ContinueAnimation);
}

void LoadingAnimationManager::ContinueInterfaceTransition() {
    if (useAnimation || coveredWithoutOverlay_) {
        // Used up here, so the next overlay fades out normally.
        coveredWithoutOverlay_ = false;
        FinishUncovering();
        return;
    }
    // Runs even when the overlay went with a replaced scene, so the uncovering is still reported.
    TweenManager().ValueTo(&gameObject(), 1.0f, 0.0f, timeForTween, "UpdateNegativeAlpha");
}

void LoadingAnimationManager::UpdateNegativeAlpha(float alpha) {
    // The overlay may have gone with a scene that was replaced.
    if (popupCanvasGroup) popupCanvasGroup->alpha = alpha;
    // The tween's value decides the end, not the overlay, and again only an exact 0 counts.
    if (alpha == 0.0f) FinishUncovering();
}

void LoadingAnimationManager::FinishUncovering() {
    useAnimation = false;
    TriggerNegativeTransitionDone();
    if (loadingPrefab) Destroy(loadingPrefab.Get());
    loadingPrefab.Reset();
}

} // namespace portolan
