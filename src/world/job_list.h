#pragma once
#include <functional>
#include <random>
#include <vector>

#include "common/boat_types.h"
#include "common/state_enums.h"
#include "platform/math/vector.h"
#include "state/mission_info.h"

namespace portolan {

/// A port or rig a job can go to.
struct JobDestination {
    AllPorts port = AllPorts::Alexandria;
    Vector3 position;
    bool isOilRig = false;
};

/// What the job list of a port is built from.
struct JobListRequest {
    std::vector<JobDestination> destinations;
    Vector3 shipPosition;
    AllPorts currentPort = AllPorts::Athens;
    bool currentIsOilRig = false;
    BoatCategory shipCategory = BoatCategory::Tanker;
    bool tutorial = false;
    int maxNumberOfMission = 5;
    int percentToChangeMission = 20;
    /// Coins of a job (distance, fake); PrizeManager::GetPrize when empty.
    std::function<int(float, bool)> price;
};

/// The offers of a job board: own-category jobs nearest first, then jobs relabelled for the
/// neighbouring categories, oil-rig jobs always for tankers.
class JobList {
public:
    /// Offers by level: 5 up to level 4, 8 up to level 10, 12 above.
    static int MaxNumberOfMissions(int level);
    static BoatCategory NextCategory(BoatCategory c);
    static BoatCategory PreviousCategory(BoatCategory c);
    /// A cargo of the category, a whole hundred from its smallest capacity up to its largest.
    static int RandomCargo(BoatCategory category, std::mt19937& rng);
    static std::vector<MissionInfo> Build(const JobListRequest& request, std::mt19937& rng);

    /// Jobs farther than this (world units / 10) are not offered.
    static constexpr float kMaxDistance = 1000000;
};

} // namespace portolan
