#pragma once
#include <string>

#include "common/screen_names.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace portolan {

class Animator;
class CanvasGroup;
class GameObject;

/// Covers the screen while an interface or a scene is swapped and uncovers it afterwards, either
/// by fading in the overlay "Loading/<name>" or by letting the outgoing interface play its hide
/// animation. Lives on the loader's object. The fades run in real time.
class LoadingAnimationManager : public Component {
public:
    /// The screen is covered.
    static inline Event<> onPositiveTransitionDone;
    /// The screen is uncovered again.
    static inline Event<> onNegativeTransitionDone;

    Ref<GameObject> loadingPrefab;
    Ref<Animator> interfaceAnimator;
    float timeForTween = 0.2f;
    Vector3 topPosition{0, 0, 0};
    bool useAnimation = false;
    std::string graphicForLoad;
    Ref<CanvasGroup> popupCanvasGroup;

    void Awake() override;
    void OnDestroy() override;

    void StartInterfaceTransition(GameObject* interfaceToDestroy, InterfaceLoadingType kind,
                                  const std::string& loadingPrefabName);
    void ContinueInterfaceTransition();
    void UpdateAlpha(float alpha);
    void UpdateNegativeAlpha(float alpha);
    void ContinueAnimation(const AnimatorStateInfo& stateInfo);

    static void TriggerPositiveTransitionDone() { onPositiveTransitionDone.Raise(); }
    static void TriggerNegativeTransitionDone() { onNegativeTransitionDone.Raise(); }

    static constexpr const char* kOverlayFolder = "Loading/";

private:
    void ShowOverlay(const std::string& name);
    void FinishUncovering();

    bool coveredWithoutOverlay_ = false;
};

} // namespace portolan
