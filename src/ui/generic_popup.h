#pragma once
#include <functional>
#include <string>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class AssetsLoaderManager;
class CanvasGroup;
class GameObject;
class GameStatusTracker;
class GenericInterfaceController;

/// Base of every popup. A popup is created off-screen and inert; on its first frame its dimming
/// background "Loading/PopupBg" fades in and the "StartAnimation" state plays; when that state
/// ends it hears clicks and the back key. ClosePopup plays "EndAnimation" and then destroys it.
/// Derived popups call the base click handler first and then compare button object names.
class GenericPopup : public Component {
public:
    float timeForTween = 0.5f;
    bool backButtonPressed = false;
    bool buttonsAreEnabled = false;
    Ref<CanvasGroup> canvasGroup;
    Ref<CanvasGroup> popupCanvasGroup;
    std::function<void()> actionOnDestroy;
    Ref<GameObject> PopupBg;
    bool enableInterface = false;
    Ref<GenericInterfaceController> parent;
    bool closeSoundHasPlay = false;

    /// Opacity of the dimming background while the popup is shown.
    static constexpr float kBackgroundAlpha = 0.7f;
    static constexpr const char* kBackgroundTemplate = "Loading/PopupBg";

    void Awake() override;
    /// First frame: the opening sequence.
    void Start() override;
    virtual void LoadingAnimationDone(const AnimatorStateInfo& stateInfo);
    virtual void UpdateAlpha(float alpha);
    virtual void EnablePopup();
    virtual void DisablePopup();
    void OnDestroy() override;
    virtual void PerformClickActionsPopup(GameObject* button, int id);
    /// Closing sequence; `action` (when given) runs once the popup is destroyed.
    virtual void ClosePopup(bool enableInterface, std::function<void()> action = nullptr);
    virtual void OpenPopupSound();
    virtual void ClosePopupSound();
    virtual void TapButtonSound();
    virtual void DestroyPopup();
    virtual void BackButtonPresssed();

    AssetsLoaderManager* AssetsLoader();
    GameStatusTracker* GameStatus();
    void SetParent(GenericInterfaceController* newParent);
    void EndAnimationDone(const AnimatorStateInfo& stateInfo);
    void PerformBackButtonAction();

private:
    Ref<AssetsLoaderManager> assetsLoader_;
    Ref<GameStatusTracker> gameStatus_;
    bool destroyed_ = false;
};

} // namespace portolan
