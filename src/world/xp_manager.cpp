/*
 * Splits a job's distance into two equal experience shares and totals the payout; 1234 units store
 * 123 as the bonus.
 */
#include "world/xp_manager.h"

namespace portolan {

void XPManager::SetFromDistance(float distance) {
    const int share = int(distance / 10);
    SetBonusXP(share);
    SetMissionXP(share);
}

int XPManager::PayoutXP(DockingMode mode, float hour) const {
    int xp = MissionXP() + BonusXP() + GetDockingBonus(mode);
    if (hour < 7 || hour > 21) xp += BonusXPNightParking();
    return xp;
}

} // namespace portolan
