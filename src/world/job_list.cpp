/*
 * Makes up the list of jobs offered at a port. Build creates one offer for each destination in
 * range, relabels some for the two other ship categories, sorts each group by distance, trims it
 * at random and joins the groups. Random picks come from the caller's generator.
 */
#include "world/job_list.h"

#include <algorithm>

#include "state/boat_characteristic.h"
#include "world/prize_manager.h"

namespace portolan {

namespace {

void SortByDistance(std::vector<MissionInfo>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const MissionInfo& a, const MissionInfo& b) { return a.distance < b.distance; });
}

/// Removes random offers until at most `keep` remain; the order of the rest stays.
void CutRandomly(std::vector<MissionInfo>& list, int keep, std::mt19937& rng) {
    if (keep < 0) keep = 0;
    // The range shrinks with the list, so each remaining offer is equally likely to go.
    while (int(list.size()) > keep) {
        std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
        list.erase(list.begin() + std::ptrdiff_t(pick(rng)));
    }
}

} // namespace

int JobList::MaxNumberOfMissions(int level) {
    if (level <= 4) return 5;
    if (level <= 10) return 8;
    return 12;
}

BoatCategory JobList::NextCategory(BoatCategory c) {
    return BoatCategory((int(c) + 1) % 3);
}

BoatCategory JobList::PreviousCategory(BoatCategory c) {
    // Adding 2 is one step back in a cycle of three and avoids a negative remainder: 0 becomes 2.
    return BoatCategory((int(c) + 2) % 3);
}

int JobList::RandomCargo(BoatCategory category, std::mt19937& rng) {
    const int lo = BoatCharacteristicList::GetMinCapacity(category);
    const int hi = BoatCharacteristicList::GetMaxCapacity(category);
    int cargo = lo;
    // The upper bound is left out, and an empty range falls back to `lo`. The result is rounded
    // down to hundreds, so 2350 becomes 2300.
    if (hi > lo) cargo = std::uniform_int_distribution<int>(lo, hi - 1)(rng);
    return cargo / 100 * 100;
}

std::vector<MissionInfo> JobList::Build(const JobListRequest& request, std::mt19937& rng) {
    auto price = request.price ? request.price : [](float d, bool fake) { return PrizeManager::GetPrize(d, fake); };
    std::vector<MissionInfo> offers;
    offers.reserve(request.destinations.size());
    for (const JobDestination& port : request.destinations) {
        if (port.port == request.currentPort) continue;
        MissionInfo info;
        info.distance = Vector3::Distance(request.shipPosition, port.position) / 10.0f;
        if (info.distance > kMaxDistance) continue;
        info.portName = port.port;
        info.prize = price(info.distance, false);
        info.category = request.shipCategory;
        info.isOilRig = port.isOilRig;
        info.cargo = RandomCargo(info.category, rng);
        offers.push_back(info);
    }
    const int max = request.maxNumberOfMission;
    if (request.tutorial) {
        SortByDistance(offers);
        if (int(offers.size()) > max) offers.resize(size_t(max));
        return offers;
    }
    // Cargo and prize depend on the category, so both are worked out again with the new label.
    auto relabel = [&](MissionInfo& info, int group, BoatCategory category) {
        info.sortOrder = group;
        info.category = category;
        info.cargo = RandomCargo(category, rng);
        info.prize = price(info.distance, true);
    };
    int n = 0;
    if (request.currentIsOilRig) {
        for (MissionInfo& info : offers)
            relabel(info, 0, BoatCategory::Tanker);
    } else {
        // With max 8 and 25 percent, n is 2: two offers go to the next category, two to the
        // previous one, and four places remain for the ship's own.
        n = max * request.percentToChangeMission / 100;
        const BoatCategory next = NextCategory(request.shipCategory);
        const BoatCategory previous = PreviousCategory(request.shipCategory);
        int taken = 0;
        for (MissionInfo& info : offers) {
            if (info.isOilRig) continue;
            if (taken < n)
                relabel(info, 1, next);
            else if (taken < 2 * n)
                relabel(info, 2, previous);
            else
                break;
            ++taken;
        }
        // Oil rigs take only tanker jobs, so they join whichever group holds tankers, group 0 if
        // the ship is one.
        const int tankerGroup = next == BoatCategory::Tanker ? 1 : previous == BoatCategory::Tanker ? 2 : 0;
        for (MissionInfo& info : offers)
            if (info.isOilRig) relabel(info, tankerGroup, BoatCategory::Tanker);
    }
    std::vector<MissionInfo> groups[3];
    for (MissionInfo& info : offers)
        groups[std::clamp(info.sortOrder, 0, 2)].push_back(info);
    for (auto& g : groups)
        SortByDistance(g);
    std::vector<MissionInfo> list;
    list.reserve(size_t(max));
    // The two nearest offers of the ship's own category are kept out of the random cut.
    const size_t nearest = std::min<size_t>(2, groups[0].size());
    list.insert(list.end(), groups[0].begin(), groups[0].begin() + std::ptrdiff_t(nearest));
    std::vector<MissionInfo> rest(groups[0].begin() + std::ptrdiff_t(nearest), groups[0].end());
    // A negative count is treated as zero, which drops the rest but keeps the nearest two.
    CutRandomly(rest, max - 2 * n - 2, rng);
    list.insert(list.end(), rest.begin(), rest.end());
    for (int g = 1; g <= 2; ++g) {
        // Oil rigs may have pushed a group beyond n, so it is cut back here.
        CutRandomly(groups[g], n, rng);
        list.insert(list.end(), groups[g].begin(), groups[g].end());
    }
    return list;
}

} // namespace portolan
