#pragma once
#include "platform/core/event.h"

namespace portolan {

struct AnimatorStateInfo;
class GameStatusTracker;
class LevelManager;

/// Hands the sailing scene over to the shipyard (the hidden "Harbor" scene shown over it) and
/// back, at the middle of the screen framework's transitions, while the screen is covered. Each
/// wait for a transition is one subscription held here, so leaving the scene drops them all.
class HarborHandOver {
public:
    explicit HarborHandOver(LevelManager& level) : level_(level) {}

    /// The harbor interface is on its way in: the sailing world hides behind the cover.
    void Open();
    void Activate();
    /// The harbor interface is being left: the sailing world returns behind the cover.
    void Close();
    void Deactivate();
    void InterfaceAnimationDone(const AnimatorStateInfo& state);
    /// Photo mode: the sailing world returns under the photo overlays.
    void StartPhotoMode();
    void DeactivateForScreenshot();
    void PauseForScreenshot();
    /// After the shipyard: swaps in the selected ship when it changed and settles its job.
    void ChangeBoat();
    /// Stops waiting for any transition.
    void Drop();

private:
    /// Hides or shows the voyage's own water and ship model.
    void ShowSailingShip(bool show);
    /// Puts the shutter overlay and the (hidden) share screen under the sailing display.
    void BuildPhotoOverlays();
    /// The job that waited for this ship's category is taken with it, as at the job board.
    void TakeWaitingJob(GameStatusTracker& status);
    void DropWaitingJob(GameStatusTracker& status);

    LevelManager& level_;
    ScopedSubscription<> activate_, deactivate_, screenshot_, interfaceLoaded_;
    ScopedSubscription<const AnimatorStateInfo&> animationDone_;
};

} // namespace portolan
