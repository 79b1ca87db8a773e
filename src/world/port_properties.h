#pragma once
#include <string>
#include <vector>

#include "world/port_settings.h"

namespace portolan {

class PortTable;

/// The placement asset of every port ("PortProperties" in the content folder), one entry per port
/// in the port enumeration's order.
struct PortProperties {
    std::vector<PortSettings> portList;

    template <class V> void Visit(V& v) { v("portList", portList); }

    static constexpr const char* kResourcePath = "PortProperties";

    /// Reads the asset through the save package (plain, from the content folder). When the asset is
    /// missing or unreadable it logs why and builds the same placements from the port table
    /// "world/ports.txt", so a sailing scene still has its ports.
    static PortProperties Load();
    /// Placements from the world map's port table: roots relative to the map node at local height
    /// 128 (sea level), spots relative to their root at height 0.
    static PortProperties FromPortTable(const PortTable& table);
};

} // namespace portolan
