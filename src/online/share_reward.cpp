/*
 * Gives a one-time ship reward for a share, through the caller's purchase callback or as a
 * directly built boat record.
 */
#include "online/share_reward.h"

#include "common/player_state_lookup.h"
#include "platform/core/log.h"
#include "state/game_status_tracker.h"

namespace portolan {

bool ShareReward::Grant(GameStatusTracker& status, const Purchaser& purchase) {
    constexpr BoatName gift = BoatName::Cruise_Ship_2;
    // An owned ship ends the call before anything changes, so a repeated share neither sets the
    // mark nor saves.
    if (status.OwnedBoat(gift)) return false;
    status.SetShareOnFacebook(true);
    if (purchase) {
        purchase(gift);
    } else {
        UpgradeVisual visual;
        visual.currentFlag = FlagsEnum::Tolvek;
        visual.ownedFlags = {FlagsEnum::Tolvek};
        status.BuyBoat(MyBoat(gift, visual, GameStatusTracker::maxFuel, GameStatusTracker::maxLife));
    }
    // Saving comes last so that it covers both the share mark and the new ship.
    status.SaveGameStatus(false);
    Log::Info("ShareReward: Cruise_Ship_2 given for the share.");
    return true;
}

bool ShareReward::GrantToCurrentPlayer() {
    GameStatusTracker* status = FindPlayerState();
    if (!status) {
        Log::Warning("ShareReward: no player state to reward.");
        return false;
    }
    return Grant(*status);
}

} // namespace portolan
