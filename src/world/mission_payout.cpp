/*
 * Works out what a finished job pays, adds it to the player state and reports the resulting
 * progress to the game services. Compute only fills a record, Apply adds that record to the
 * running totals, and the achievement and score code reads those totals. Apply therefore has to
 * come before SubmitToGameServices, or the job just finished is left out of the counts and scores.
 */
#include "world/mission_payout.h"

#include <cstdint>

#include "platform/services/game_services.h"
#include "state/game_status_tracker.h"
#include "world/xp_manager.h"

namespace portolan {

// With a prize of 1200, 5 credits and five stars, the record holds 1200 coins, 5 credits, 2 bonus
// credits and a starResult of 4. Zero stars give -1, the same as the field's default.
MissionPayout MissionPayoutRules::Compute(int prize, int credits, const XPManager& xp, DockingMode mode, float hour,
                                          int stars) {
    MissionPayout payout;
    payout.coins = prize;
    payout.credits = credits;
    payout.xp = xp.PayoutXP(mode, hour);
    payout.starResult = stars - 1;
    payout.bonusCredits = stars == 5 ? kCreditsBonusForParking : 0;
    return payout;
}

// The amounts are added to whatever is there, so a second call with the same payout books the job
// twice.
void MissionPayoutRules::Apply(GameStatusTracker& status, const MissionPayout& payout) {
    if (payout.bonusCredits > 0) {
        status.SetTotalCredits(status.TotalCredits() + payout.bonusCredits);
        status.SetAllTimeCredits(status.AllTimeCredits() + payout.bonusCredits);
    }
    status.SetTotalCoins(status.TotalCoins() + payout.coins);
    status.SetAllTimeCoins(status.AllTimeCoins() + payout.coins);
    status.SetTotalCredits(status.TotalCredits() + payout.credits);
    status.SetAllTimeCredits(status.AllTimeCredits() + payout.credits);
    status.SetTotalXP(status.TotalXP() + payout.xp);
    status.SetJobsDone(status.JobsDone() + 1);
    // The distance is read from the current job, so this has to stay ahead of the SaveMission call
    // that ends it.
    status.SetDistanceTraveled(status.DistanceTraveled() + status.GetCurrentMissionDistance());
    status.SaveMission(false, AllPorts::Alexandria, 0, 0);
    status.SetDockingMode(DockingMode::None);
}

std::vector<AchievementNames> MissionPayoutRules::EarnedAchievements(const GameStatusTracker& status) {
    std::vector<AchievementNames> earned;
    // Job counts must match exactly: 10 jobs yield SecondOfficer, 11 yield nothing here. The
    // distance and level tests below pass again on each call while their threshold is met.
    switch (status.JobsDone()) {
    case 3:
        earned.push_back(AchievementNames::Trainee);
        break;
    case 10:
        earned.push_back(AchievementNames::SecondOfficer);
        break;
    case 20:
        earned.push_back(AchievementNames::SeniorFirstOfficer);
        break;
    case 50:
        earned.push_back(AchievementNames::Dedicated);
        break;
    case 100:
        earned.push_back(AchievementNames::ILiveToSail);
        break;
    default:
        break;
    }
    if (status.DistanceTraveled() >= 1000000) earned.push_back(AchievementNames::SeniorCaptain);
    // Level 10 passes this test and the next, so both achievements are returned.
    if (status.GetUserXPLevel() > 4) earned.push_back(AchievementNames::FirstMate);
    if (status.GetUserXPLevel() > 9) earned.push_back(AchievementNames::ShipCaptain);
    return earned;
}

void MissionPayoutRules::SubmitToGameServices(const GameStatusTracker& status) {
    GameServices& services = GameServices::Local();
    for (AchievementNames a : EarnedAchievements(status))
        services.UnlockAchievement(std::string(ToString(a)));
    services.SubmitScore(std::string(ToString(LeaderboardNames::AllTimeEarnings)), status.AllTimeCoins());
    services.SubmitScore(std::string(ToString(LeaderboardNames::OverallDistanceSailed)),
                         std::int64_t(status.DistanceTraveled()));
    services.SubmitScore(std::string(ToString(LeaderboardNames::LevelReached)), status.GetUserXPLevel());
}

} // namespace portolan
