#pragma once
#include <string>
#include <vector>

#include "state/serializable_transform.h"
#include "world/building.h"

namespace portolan {

/// The building lists of one port, the record stored in "PortFiles/" + port name. Buildings are the
/// structures and houses; props are the small things. Each quality level adds its own two lists.
struct PortGraphics {
    std::string name;
    SerializableTransform portPosition;
    std::vector<Building> lowBuildings;
    std::vector<Building> mediumBuildings;
    std::vector<Building> highBuildings;
    std::vector<Building> lowProps;
    std::vector<Building> mediumProps;
    std::vector<Building> highProps;

    template <class V> void Visit(V& v) {
        v("name", name);
        v("portPosition", portPosition);
        v("lowBuildings", lowBuildings);
        v("mediumBuildings", mediumBuildings);
        v("highBuildings", highBuildings);
        v("lowProps", lowProps);
        v("mediumProps", mediumProps);
        v("highProps", highProps);
    }

    static constexpr const char* kResourceFolder = "PortFiles/";
};

} // namespace portolan
