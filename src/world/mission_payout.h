#pragma once
#include <string>
#include <vector>

#include "common/game_service_names.h"
#include "common/state_enums.h"

namespace portolan {

class GameStatusTracker;
class XPManager;

/// What a completed job pays.
struct MissionPayout {
    int coins = 0;
    int credits = 0;
    int xp = 0;
    /// Stars minus one; -1 for none.
    int starResult = -1;
    /// Credits paid on top for a five-star berth (0 otherwise).
    int bonusCredits = 0;
};

/// The pay of a job at the end of its voyage, booked into the player state.
class MissionPayoutRules {
public:
    static constexpr int kCreditsBonusForParking = 2;
    static constexpr int kMinCredits = 4;
    static constexpr int kMaxCredits = 6;

    /// The amounts for a job of `prize` coins, `credits` drawn from 4 ... 6, berthed with
    /// `stars` in `mode` at `hour` o'clock.
    static MissionPayout Compute(int prize, int credits, const XPManager& xp, DockingMode mode, float hour, int stars);
    /// Books the payout: money, experience, jobs done and distance; then ends the job.
    static void Apply(GameStatusTracker& status, const MissionPayout& payout);
    /// Achievements earned by the state after a payout, in the order they are checked.
    static std::vector<AchievementNames> EarnedAchievements(const GameStatusTracker& status);
    /// Sends the earned achievements and the leaderboard scores to the game services.
    static void SubmitToGameServices(const GameStatusTracker& status);
};

} // namespace portolan
