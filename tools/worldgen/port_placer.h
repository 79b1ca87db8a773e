#pragma once
#include <string>
#include <utility>
#include <vector>

#include "harbour_sites.h"
#include "world/map/port_table.h"

namespace portolan {
class WorldMapData;
class WaterGrid;
} // namespace portolan

namespace portolan::worldgen {

/// Lays out the six spots of every port in water that the largest ship can use.
///
/// Every spot keeps kClearance units of open water around it (half the longest hull, 155, plus 70)
/// and lies in the sea region that routes reach. A city's berth is the nearest such point to its
/// real harbour, lying parallel to the shore; the service spots, rescue and start points follow a
/// fixed pattern off the berth and are pushed to the nearest usable water when the coast is in the
/// way. Oil rigs use a fixed pattern around the rig.
class PortPlacer {
public:
    static constexpr float kClearance = 225.0f;
    static constexpr float kSpacing = 260.0f;
    static constexpr float kRigKeepAway = 300.0f;
    static constexpr float kOpenRun = 1500.0f;
    /// The start spot's distance out from the berth, and how much nearer its own port than any
    /// other it must lie (a new game must begin at the port it names).
    static constexpr float kStartDistance = 1350.0f;
    static constexpr float kStartMargin = 150.0f;

    PortPlacer(const WorldMapData& map, const WaterGrid& grid, int seaRegion);

    /// The table in port order; one human-readable line per moved or notable spot goes to report.
    PortTable Place(const std::vector<HarbourSite>& sites, std::vector<std::string>& report) const;

private:
    struct KeepAway {
        Vector2 centre;
        float radius;
    };

    float LandDistance(Vector2 p) const;
    std::pair<int, int> SampleOf(Vector2 p) const;
    bool Usable(int i, int j) const;
    /// Sailing distances from one point (see SailingDistances).
    struct Sailing {
        Vector2 origin;
        std::vector<float> distances;
    };

    /// With `sailing`, only points that a ship reaches from its origin through usable water within
    /// 1.25 times the straight distance plus 100 units count, so no spot ends up behind a headland.
    Vector2 NearestUsable(Vector2 want, const std::vector<KeepAway>& keepAway, const Sailing* sailing) const;
    /// Sailing distance from `from` to every usable sample (through usable samples), INFINITY elsewhere.
    void SailingDistances(Vector2 from, float limit, std::vector<float>& out) const;
    Vector2 SeawardNormal(Vector2 p, float sharpness) const;
    float BerthYaw(Vector2 berth, float shoreYaw) const;
    Vector2 CoastPoint(Vector2 p) const;
    float FaceOpenWater(Vector2 p, float preferredYaw, bool& ok) const;
    Vector2 PortPosition(const HarbourSite& site) const;
    static bool NearestToOwnPort(Vector2 p, std::size_t own, const std::vector<Vector2>& ports);
    /// The start spot nearest `want` (out from `from`), pulled in and turned as far as it takes to
    /// lie nearer port `own` than any other.
    Vector2 PlaceStart(Vector2 from, Vector2 want, std::size_t own, const std::vector<Vector2>& ports,
                       const std::vector<KeepAway>& keepAway, const Sailing& sailing) const;

    const WorldMapData& map_;
    const WaterGrid& grid_;
    int seaRegion_;
    std::vector<float> landDistance_;
    std::vector<int> region_;
};

} // namespace portolan::worldgen
