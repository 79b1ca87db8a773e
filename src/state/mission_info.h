#pragma once
#include "common/boat_types.h"
#include "common/state_enums.h"

namespace portolan {

/// One job on offer or under way.
struct MissionInfo {
    AllPorts portName = AllPorts::Alexandria;
    BoatCategory category = BoatCategory::Tanker;
    /// Straight-line distance from the ship to the port in world units / 10.
    float distance = 0;
    int prize = 0;
    /// A multiple of 100.
    int cargo = 0;
    bool isOilRig = false;
    int sortOrder = 0;

    template <class V> void Visit(V& v) {
        v("portName", portName);
        v("category", category);
        v("distance", distance);
        v("prize", prize);
        v("cargo", cargo);
        v("isOilRig", isOilRig);
        v("sortOrder", sortOrder);
    }
};

} // namespace portolan
