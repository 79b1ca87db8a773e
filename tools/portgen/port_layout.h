#pragma once
#include <string>
#include <vector>

#include "world/map/land_mesh_builder.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"
#include "world/port_graphics.h"

namespace portolan::portgen {

/// Lays out one port's buildings and props for the three quality levels from the height grid:
/// a quay apron beside the berth with cranes and container stacks, breakwaters with a lighthouse
/// where they leave the spots clear, warehouses and tank farms along the shore and city blocks
/// behind them; an oil rig gets its platform, deck cranes, flare and buoys. What stands on the
/// ground stands on the land mesh's surface, which near the shore is not the grid's.
class PortLayout {
public:
    PortLayout(const WorldMapData& map, const LandMeshBuilder& ground, const PortRecord& port)
        : map_(map), ground_(ground), port_(port) {}
    PortGraphics Build();
    /// Problems found while checking the result (empty when the layout is sound).
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    void BuildCity(PortGraphics& g);
    void BuildRig(PortGraphics& g);
    void Check(const PortGraphics& g);

    const WorldMapData& map_;
    const LandMeshBuilder& ground_;
    const PortRecord& port_;
    std::vector<std::string> warnings_;
};

/// The berth's water that no port object may enter: a rectangle about the berth, metres.
inline constexpr float kBerthKeepLength = 420.0f;
inline constexpr float kBerthKeepBeam = 70.0f;

} // namespace portolan::portgen
