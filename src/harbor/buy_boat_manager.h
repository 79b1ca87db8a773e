#pragma once
#include "common/boat_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "state/upgrade_visual.h"

namespace portolan {

class BoatVisual;
class GameStatusTracker;

/// Makes the ownership records of ships: the ship's own paint, the "TOLVEK" lettering and the
/// Tolvek flag. Held by the application root; the player state asks it for the default ship when
/// no ship is recorded yet.
class BuyBoatManager : public Component {
public:
    /// The word every new hull carries.
    static constexpr const char* kDefaultWord = "TOLVEK";

    void Awake() override;
    /// Stores the ownership record of `boatName`, its look read from `boatVisual`. Without a visual
    /// the ship's model is built to read it, the ship becomes the selected one and the model goes.
    /// Saves.
    void BuyBoat(BoatName boatName, BoatVisual* boatVisual);
    /// Every ship of the catalogue the player does not own yet, in catalogue order (a new game):
    /// afterwards the last one granted is the selected ship.
    void GrantAllBoats();

    /// The look of a ship as it leaves the yard: one colour per body material, one lettering entry
    /// per lettering group in white (channels 0 ... 1), the Tolvek flag flown and owned.
    static UpgradeVisual NewLook(const BoatVisual& visual);

private:
    GameStatusTracker* GameStatus();
    Ref<GameStatusTracker> gameStatus;
};

} // namespace portolan
