#pragma once
#include "common/singleton.h"
#include "common/state_enums.h"

namespace portolan {

/// The experience the active job pays: a fixed share, the distance share and the bonuses for
/// berthing by hand and at night. One per sailing scene, set from the player state at its start.
class XPManager : public Singleton<XPManager> {
public:
    int constantXP = 1000;
    int parkingOnNightXP = 200;
    static inline int parkingWithoutHelpXP = 500;
    int missionXP = 0;
    int bonusXP = 0;

    void Initialize(int mission, int bonus) {
        missionXP = mission;
        bonusXP = bonus;
    }
    int MissionXP() const { return missionXP; }
    /// Stores `value` plus the fixed share every job pays.
    void SetMissionXP(int value) { missionXP = value + constantXP; }
    /// A negative bonus counts as none.
    int BonusXP() const { return bonusXP < 0 ? 0 : bonusXP; }
    void SetBonusXP(int value) { bonusXP = value; }
    int BonusXPNightParking() const { return parkingOnNightXP; }
    static int GetDockingBonus(DockingMode type) { return type == DockingMode::Captain ? parkingWithoutHelpXP : 0; }

    /// Sets both shares for a job just taken, from its distance (world units / 10).
    void SetFromDistance(float distance);
    /// Experience of the payout: job, bonus, docking bonus and, before 7 or after 21 o'clock, the night bonus.
    int PayoutXP(DockingMode mode, float hour) const;
};

} // namespace portolan
