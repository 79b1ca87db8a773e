/*
 * Gives the world tests the shipped map and port table, each loaded on first use and then shared
 * read-only.
 */
#pragma once
#include <string>

#include "world/map/port_table.h"
#include "world/map/world_map_data.h"

namespace portolan::test {

inline std::string WorldContentPath(const std::string& file) {
    return std::string(PORTOLAN_CONTENT_DIR) + "/world/" + file;
}

/// The committed height grid, loaded once per test binary.
inline const WorldMapData& ContentMap() {
    static const WorldMapData map = [] {
        WorldMapData m;
        m.Load(WorldContentPath("heightmap.bin"));
        return m;
    }();
    return map;
}

// The result of Load is not passed on, so tests check the table's contents themselves.
inline const PortTable& ContentPorts() {
    static const PortTable table = [] {
        PortTable t;
        t.Load(WorldContentPath("ports.txt"));
        return t;
    }();
    return table;
}

} // namespace portolan::test
