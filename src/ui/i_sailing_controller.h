#pragma once
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class IUserInput;
class SpeedBoostManager;

/// The sailing scene as its screens see it: what the display's buttons and the popups ask of it,
/// and the few flags they share with it. The sailing controller, which is built above the
/// screens, implements it and registers itself as the current one while its scene runs.
class ISailingController : public Component {
public:
    /// The running controller, or nullptr outside the sailing scene.
    static ISailingController* Current() { return current_.Get(); }

    virtual void GamePause() = 0;
    virtual void GameResume() = 0;
    virtual void DropTheAnchor() = 0;
    virtual void ChangeCamera() = 0;
    virtual void SetCameraNumberOnScreenshot(int nr) = 0;
    /// The active camera rig's number as the display shows it, from 1; 0 before the rigs exist.
    virtual int CameraNumber() const = 0;
    virtual void BoatHorn() = 0;
    virtual void OpenHarbor() = 0;
    /// Leaves the harbor opened from the voyage: the sailing world returns behind the cover.
    virtual void DisableHarbor() = 0;
    /// Photo mode from the harbor: the sailing world returns under the photo overlays.
    virtual void StartTakingPicture() = 0;
    /// Hour of the voyage's game clock, 0 ... 24.
    virtual float HourOfDay() const = 0;
    /// The paid or watched rescue: tow the ship to safety and tell the harbor screen.
    virtual void RescueShip() = 0;
    /// The tilt calibration's origin for the next tilt scheme.
    virtual void UpdateOrigin(float value) = 0;
    /// Puts the ship beside its destination berth, stopped (the first voyage's fast forward).
    virtual void SkipToDestination() = 0;
    /// The end of the job: the first time the licence, after it the result popup.
    virtual void LevelComplete() = 0;
    virtual SpeedBoostManager* GetSpeedBoostManager() const = 0;
    virtual IUserInput* GetUserInput() const = 0;

    // Shared with the display; the controller owns them.
    /// The display already showed that a speed boost can be used.
    bool CanUseSpeedBoostMessageShow = false;
    /// The first-berth tutorial is running.
    bool tutorialIsActive = false;
    /// The docking help chosen for the current approach.
    DockingMode dockingMode = DockingMode::None;
    /// Photo mode: pause and resume are ignored.
    bool doNotResume = false;
    /// The tilt was calibrated since this sailing scene started.
    bool tiltCalibrated = false;
    /// A rescue was called from the harbor: the harbor screen returns to sea once its popup closes.
    bool SOS = false;

protected:
    static inline Ref<ISailingController> current_;
};

} // namespace portolan
