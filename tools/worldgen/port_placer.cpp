/*
 * Finds positions and headings for the spots of each port by searching the height grid's samples.
 * The constructor precomputes every sample's distance to land and its water region, and all later
 * searches read those two arrays. Place first fixes the positions of all ports, then lays out a
 * wish list per port and moves each wish to the nearest sample that is usable, clear of the spots
 * already placed and a short sail from the port's first spot. Start spots get extra checks against
 * neighbouring ports and for open water ahead. Wishes that cannot be met are relaxed and logged or
 * reported, so a table always comes back.
 */
#include "port_placer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>

#include "platform/core/log.h"
#include "world/map/distance_field.h"
#include "world/map/map_projection.h"
#include "world/map/water_grid.h"
#include "world/map/world_map_data.h"

namespace portolan::worldgen {
namespace {

float YawOf(Vector2 direction) {
    // The arguments are swapped against the usual atan2(y, x), so yaw 0 points north (+z) and
    // grows clockwise: (1, 0) gives 90, and (-1, 0) gives -90, which is returned as 270.
    float yaw = std::atan2(direction.x, direction.y) * 180.0f / 3.14159265f;
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

Vector2 DirectionOf(float yaw) {
    float r = yaw * 3.14159265f / 180.0f;
    return {std::sin(r), std::cos(r)};
}

std::string Fixed(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", double(v));
    return buffer;
}

std::string Point(Vector2 p) {
    return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ")";
}

} // namespace

PortPlacer::PortPlacer(const WorldMapData& map, const WaterGrid& grid, int seaRegion)
    : map_(map), grid_(grid), seaRegion_(seaRegion) {
    const int w = map.Width(), h = map.Height();
    std::vector<std::uint8_t> land(std::size_t(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            land[std::size_t(j) * w + i] = map.SampleHeight(i, j) >= WorldMapData::kSeaLevel;
    std::vector<float> cells = DistanceField::Compute(land, w, h);
    landDistance_.resize(cells.size());
    region_.resize(cells.size());
    // The shore lies anywhere between a land sample and its sea neighbour, so one cell is taken off.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            std::size_t k = std::size_t(j) * w + i;
            // A sea sample 5 cells from the nearest land sample counts as 4 cells clear, the
            // cautious end of the range. Land samples come out negative, so they fail any
            // clearance test.
            landDistance_[k] = (cells[k] - 1.0f) * map.CellSize();
            region_[k] = grid.RegionAt(map.SamplePosition(i, j));
        }
}

float PortPlacer::LandDistance(Vector2 p) const {
    // Floor rather than a plain cast, because a cast rounds towards zero and would let points just
    // west or south of the grid pass as column or row 0.
    int i = int(std::floor((p.x - map_.OriginX()) / map_.CellSize()));
    int j = int(std::floor((p.y - map_.OriginZ()) / map_.CellSize()));
    // Outside the grid counts as touching land, so a search or a run of open water cannot leave
    // the map.
    if (i < 0 || j < 0 || i >= map_.Width() || j >= map_.Height()) return 0.0f;
    return landDistance_[std::size_t(j) * map_.Width() + i];
}

// Does no bounds check: callers must keep i and j inside the grid, as NearestUsable does by
// clamping its window.
bool PortPlacer::Usable(int i, int j) const {
    std::size_t k = std::size_t(j) * map_.Width() + i;
    return landDistance_[k] >= kClearance && region_[k] == seaRegion_;
}

std::pair<int, int> PortPlacer::SampleOf(Vector2 p) const {
    return {int(std::floor((p.x - map_.OriginX()) / map_.CellSize())),
            int(std::floor((p.y - map_.OriginZ()) / map_.CellSize()))};
}

// Dijkstra's search over the eight neighbours of each sample, with costs in world units. Samples
// that are not reached keep INFINITY, which NearestUsable reads as too far to sail.
void PortPlacer::SailingDistances(Vector2 from, float limit, std::vector<float>& out) const {
    const int w = map_.Width(), h = map_.Height();
    const float cell = map_.CellSize();
    out.assign(std::size_t(w) * h, INFINITY);
    auto [si, sj] = SampleOf(from);
    // Ships pass through water narrower than a spot needs, so the sail runs over all navigable sea.
    auto navigable = [&](int i, int j) { return region_[std::size_t(j) * w + i] == seaRegion_; };
    // With a start on land, in another region or off the grid, everything stays INFINITY, and
    // NearestUsable then falls back to a search without the sailing check.
    if (si < 0 || sj < 0 || si >= w || sj >= h || !navigable(si, sj)) return;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    out[std::size_t(sj) * w + si] = 0.0f;
    open.push({0.0f, sj * w + si});
    while (!open.empty()) {
        auto [d, k] = open.top();
        open.pop();
        // The queue has no way to lower an entry, so a sample is pushed again when a shorter way
        // turns up and the outdated entry is dropped here. Samples beyond the limit are not
        // expanded, so values may pass it by one step at most.
        if (d > out[std::size_t(k)] || d > limit) continue;
        int i = k % w, j = k / w;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                int ni = i + di, nj = j + dj;
                if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= w || nj >= h || !navigable(ni, nj)) continue;
                float nd = d + cell * ((di != 0 && dj != 0) ? 1.41421356f : 1.0f);
                float& slot = out[std::size_t(nj) * w + ni];
                if (nd < slot) {
                    slot = nd;
                    open.push({nd, nj * w + ni});
                }
            }
    }
}

Vector2 PortPlacer::NearestUsable(Vector2 want, const std::vector<KeepAway>& keepAway, const Sailing* sailing) const {
    const float cell = map_.CellSize();
    int ci = int(std::floor((want.x - map_.OriginX()) / cell));
    int cj = int(std::floor((want.y - map_.OriginZ()) / cell));
    // Grow a square window until the best point found lies within its inscribed circle, which makes
    // it the nearest overall.
    for (int radius = 32;; radius *= 2) {
        float best = INFINITY;
        Vector2 bestPoint = want;
        int i0 = std::max(0, ci - radius), i1 = std::min(map_.Width() - 1, ci + radius);
        int j0 = std::max(0, cj - radius), j1 = std::min(map_.Height() - 1, cj + radius);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                if (!Usable(i, j)) continue;
                Vector2 p = map_.SamplePosition(i, j);
                float d = Vector2::Distance(p, want);
                // The cheap distance test comes first, so the sailing and spacing checks run just
                // for samples that would beat the best so far. On a tie the earlier sample in row
                // order stays.
                if (d >= best) continue;
                if (sailing) {
                    float sail = sailing->distances[std::size_t(j) * map_.Width() + i];
                    // For a point 800 units from the origin a sail of up to 1.25 * 800 + 100 =
                    // 1100 passes. The slack has to cover the grid itself, as paths made of
                    // straight and diagonal steps can be about 8% longer than the true line.
                    // INFINITY fails the test.
                    if (!(sail <= 1.25f * Vector2::Distance(p, sailing->origin) + 100.0f)) continue;
                }
                bool clear = true;
                for (const KeepAway& k : keepAway)
                    if (Vector2::Distance(p, k.centre) < k.radius) clear = false;
                if (!clear) continue;
                best = d;
                bestPoint = p;
            }
        bool whole = i0 == 0 && j0 == 0 && i1 == map_.Width() - 1 && j1 == map_.Height() - 1;
        // At radius 32 a find 40 cells away in a corner is not accepted yet, since a point 33
        // cells due east would be nearer and still lies outside the window. Once the window covers
        // the whole grid, any find is final.
        if (best <= float(radius) * cell || (whole && std::isfinite(best))) return bestPoint;
        if (whole) break;
    }
    // Nothing met every wish: drop the sailing check, then the spacing, rather than leave a spot on land.
    if (sailing) {
        Log::Warning("worldgen: no spot near " + Point(want) + " within a short sail; taking the nearest usable water");
        return NearestUsable(want, keepAway, nullptr);
    }
    if (!keepAway.empty()) {
        Log::Warning("worldgen: no spot near " + Point(want) + " clear of the other spots");
        return NearestUsable(want, {}, nullptr);
    }
    Log::Error("worldgen: no usable water anywhere for a spot near " + Point(want));
    // The wish comes back unchanged, so a caller cannot tell this case from a spot that was
    // already in place; the log is the one sign of it.
    return want;
}

Vector2 PortPlacer::SeawardNormal(Vector2 p, float sharpness) const {
    // Away from the land close by, each land sample weighted by (nearest / its distance)^sharpness:
    // a high sharpness looks only at the nearest shore (shores about as near share the say), a low
    // one at the whole coast around, which points out of a bay.
    const float cell = map_.CellSize();
    int ci = int(std::floor((p.x - map_.OriginX()) / cell));
    int cj = int(std::floor((p.y - map_.OriginZ()) / cell));
    // Reaching 250 units past the nearest shore brings in a stretch of coast rather than a single
    // sample, so one jagged cell does not decide the direction.
    const float radius = LandDistance(p) + 250.0f;
    const int reach = int(std::ceil(radius / cell));
    std::vector<Vector2> land;
    float nearest = INFINITY;
    for (int j = cj - reach; j <= cj + reach; ++j)
        for (int i = ci - reach; i <= ci + reach; ++i) {
            if (map_.SampleHeight(i, j) < WorldMapData::kSeaLevel) continue;
            Vector2 away = p - map_.SamplePosition(i, j);
            float d = away.Magnitude();
            if (d > radius || d < 1e-3f) continue;
            land.push_back(away);
            nearest = std::min(nearest, d);
        }
    Vector2 push(0.0f, 0.0f);
    for (const Vector2& away : land) {
        float d = away.Magnitude();
        // Dividing by d makes each vector unit length before it is weighted. With the nearest land
        // at 250 units, land at 500 weighs 0.5^3 = 0.125 at sharpness 3 but only about 0.00000006
        // at sharpness 24.
        push += away * (std::pow(nearest / d, sharpness) / d);
    }
    float strength = push.Magnitude();
    // Without land in range, or with shores that cancel each other out, there is no direction to
    // normalise; due south stands in, so callers still get a unit vector.
    if (!(strength > 1e-12f)) return {0.0f, -1.0f};
    return push / strength;
}

// Returns the nearest land sample that has sea on one of its four sides, within a square reaching
// about 500 units each way. If there is none, p comes back as it was.
Vector2 PortPlacer::CoastPoint(Vector2 p) const {
    const float cell = map_.CellSize();
    int ci = int(std::floor((p.x - map_.OriginX()) / cell));
    int cj = int(std::floor((p.y - map_.OriginZ()) / cell));
    const int reach = int(500.0f / cell);
    const float sea = WorldMapData::kSeaLevel;
    float best = INFINITY;
    Vector2 bestPoint = p;
    for (int j = cj - reach; j <= cj + reach; ++j)
        for (int i = ci - reach; i <= ci + reach; ++i) {
            if (map_.SampleHeight(i, j) < sea) continue;
            bool shore = map_.SampleHeight(i + 1, j) < sea || map_.SampleHeight(i - 1, j) < sea ||
                         map_.SampleHeight(i, j + 1) < sea || map_.SampleHeight(i, j - 1) < sea;
            if (!shore) continue;
            Vector2 q = map_.SamplePosition(i, j);
            float d = Vector2::Distance(p, q);
            if (d < best) {
                best = d;
                bestPoint = q;
            }
        }
    return bestPoint;
}

float PortPlacer::FaceOpenWater(Vector2 p, float preferredYaw, bool& ok) const {
    auto run = [&](float yaw) {
        Vector2 direction = DirectionOf(yaw);
        float s = 0.0f;
        // A run that meets no obstacle leaves the loop with s = 1520, past kOpenRun, while a
        // blocked one stops at 1500 or less. That is how the caller's r > kOpenRun tells them
        // apart.
        for (; s <= kOpenRun; s += 20.0f) {
            Vector2 q = p + direction * s;
            if (!MapProjection::InsideWorld(q) || LandDistance(q) < 100.0f) break;
        }
        return s;
    };
    float bestYaw = preferredYaw, bestRun = -1.0f;
    for (int k = 0; k <= 72; ++k) {
        // Tries headings in order of growing turn: 0, +5, -5, +10, -10 and so on up to 180 either
        // way. The first open one is therefore the smallest turn that works, and among blocked
        // ones of equal run the earlier wins.
        float offset = float((k + 1) / 2) * 5.0f * (k % 2 ? 1.0f : -1.0f);
        float yaw = std::fmod(preferredYaw + offset + 360.0f, 360.0f);
        float r = run(yaw);
        if (r > kOpenRun) {
            ok = true;
            return yaw;
        }
        if (r > bestRun) {
            bestRun = r;
            bestYaw = yaw;
        }
    }
    ok = false;
    return bestYaw;
}

float PortPlacer::BerthYaw(Vector2 berth, float shoreYaw) const {
    // The keel goes where the water runs longest both ways (capped, so along an open shore every
    // heading near the shore line ties and the one closest to it wins).
    auto clear = [&](float yaw) {
        Vector2 direction = DirectionOf(yaw);
        float s = 0.0f;
        while (s < 1500.0f && !map_.IsLand(berth.x + direction.x * s, berth.y + direction.y * s))
            s += 5.0f;
        return s;
    };
    float bestYaw = shoreYaw, bestScore = -1.0f, bestTurn = 1e9f;
    // Half a circle is enough, because each heading is scored together with its opposite.
    for (int k = 0; k < 180; ++k) {
        float yaw = std::fmod(shoreYaw + float(k) + 360.0f, 360.0f);
        // The shorter of the two ways counts, so a heading with open water ahead but a quay close
        // astern scores low.
        float score = std::min(clear(yaw), clear(yaw + 180.0f));
        // Measures the turn of the keel line, not of the bow: k = 170 counts as 10 degrees. The
        // yaw returned may thus point nearly opposite to shoreYaw while the ship still lies along
        // the shore.
        float turn = std::fabs(std::remainder(float(k), 180.0f));
        if (score > bestScore + 1e-3f || (std::fabs(score - bestScore) <= 1e-3f && turn < bestTurn)) {
            bestScore = score;
            bestYaw = yaw;
            bestTurn = turn;
        }
    }
    return bestYaw;
}

Vector2 PortPlacer::PortPosition(const HarbourSite& site) const {
    Vector2 real = MapProjection::ToWorld(site.longitude, site.latitude);
    return site.oilRig ? real : CoastPoint(real);
}

// With the own port 1000 units away, every other port must be at least 1150 away. Two ports at the
// same position can never pass, and a lone port always does.
bool PortPlacer::NearestToOwnPort(Vector2 p, std::size_t own, const std::vector<Vector2>& ports) {
    const float mine = Vector2::Distance(p, ports[own]);
    for (std::size_t k = 0; k < ports.size(); ++k)
        if (k != own && Vector2::Distance(p, ports[k]) < mine + kStartMargin) return false;
    return true;
}

Vector2 PortPlacer::PlaceStart(Vector2 from, Vector2 want, std::size_t own, const std::vector<Vector2>& ports,
                               const std::vector<KeepAway>& keepAway, const Sailing& sailing) const {
    // The pattern's point first; then nearer in and turned away from the pattern's heading step by
    // step, until the spot lies closer to its own port than to any neighbour.
    Vector2 first = NearestUsable(want, keepAway, &sailing);
    if (NearestToOwnPort(first, own, ports)) return first;
    const float outYaw = YawOf(want - from);
    // All nine turns are tried at one distance before moving 150 units closer, so distance is
    // given up last. For a rig the pattern starts at 850 units, giving rounds at 850, 700 and 550.
    // If nothing passes, the first choice is returned and Place reports it.
    for (float distance = Vector2::Distance(want, from); distance >= 450.0f; distance -= 150.0f)
        for (float turn : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 120.0f, -120.0f}) {
            Vector2 placed = NearestUsable(from + DirectionOf(outYaw + turn) * distance, keepAway, &sailing);
            if (NearestToOwnPort(placed, own, ports)) return placed;
        }
    return first;
}

PortTable PortPlacer::Place(const std::vector<HarbourSite>& sites, std::vector<std::string>& report) const {
    PortTable table;
    // Filled for all ports before any spot is placed, because the start spot of an early port is
    // also compared with ports later in the list.
    std::vector<Vector2> portPositions;
    for (const HarbourSite& site : sites)
        portPositions.push_back(PortPosition(site));
    int index = 0;
    for (const HarbourSite& site : sites) {
        PortRecord port;
        port.index = index++;
        port.name = std::string(site.name);
        port.country = std::string(site.country);
        port.oilRig = site.oilRig;
        Vector2 real = MapProjection::ToWorld(site.longitude, site.latitude);

        struct Want {
            PortSpotKind kind;
            Vector2 position;
            float yaw;
        };
        std::vector<Want> wants;
        std::vector<KeepAway> keepAway;
        port.position = portPositions[std::size_t(port.index)];
        if (site.oilRig) {
            if (LandDistance(real) < 1000.0f)
                report.push_back(port.name + ": rig site only " + Fixed(LandDistance(real)) + " units from land");
            // Goes in before the spots, so none of them is put on the rig; the parking wish, 350
            // units south, lies just outside this circle.
            keepAway.push_back({real, kRigKeepAway});
            wants = {{PortSpotKind::Parking, real + Vector2(0, -350), 90.0f},
                     {PortSpotKind::Fuel, real + Vector2(-450, 150), 0.0f},
                     {PortSpotKind::Repair, real + Vector2(450, 150), 0.0f},
                     {PortSpotKind::SelectMission, real + Vector2(0, 450), 90.0f},
                     {PortSpotKind::Sos, real + Vector2(0, -800), 180.0f},
                     {PortSpotKind::Start, real + Vector2(0, -1200), 180.0f}};
        } else {
            Vector2 berth = NearestUsable(real, {}, nullptr);
            // The berth lies along its nearest shore; the other spots head out of the bay.
            Vector2 shore = SeawardNormal(berth, 24.0f);
            Vector2 n = SeawardNormal(berth, 3.0f);
            // Turns the seaward normal a quarter clockwise to run along the shore: a normal
            // pointing north (0, 1) becomes (1, 0), yaw 90.
            float berthYaw = BerthYaw(berth, YawOf(Vector2(shore.y, -shore.x))), outYaw = YawOf(n);
            Vector2 t = DirectionOf(berthYaw);
            report.push_back(port.name + ": berth " + Fixed(Vector2::Distance(berth, real)) +
                             " units from the harbour (" + std::string(site.note) + "), " +
                             Fixed(Vector2::Distance(berth, real) - kClearance) + " beyond the clearance");
            wants = {{PortSpotKind::Parking, berth, berthYaw},
                     {PortSpotKind::Fuel, berth + t * 450.0f, berthYaw},
                     {PortSpotKind::Repair, berth - t * 450.0f, berthYaw},
                     {PortSpotKind::SelectMission, berth + n * 450.0f, berthYaw},
                     {PortSpotKind::Sos, berth + n * 900.0f, outYaw},
                     {PortSpotKind::Start, berth + n * kStartDistance, outYaw}};
        }
        // Sailing distances from the port's first spot: the berth, or the rig's berth pattern point.
        Sailing sailing;
        // Searched while keepAway holds at most the rig, so it matches where the first spot will
        // go. Starting from usable water matters, as a pattern point on land would leave every
        // distance at INFINITY.
        sailing.origin = NearestUsable(wants.front().position, keepAway, nullptr);
        SailingDistances(sailing.origin, 8000.0f, sailing.distances);
        for (const Want& want : wants) {
            Vector2 placed = NearestUsable(want.position, keepAway, &sailing);
            float yaw = want.yaw;
            if (want.kind == PortSpotKind::Start) {
                placed = PlaceStart(wants.front().position, want.position, std::size_t(port.index), portPositions,
                                    keepAway, sailing);
                if (!NearestToOwnPort(placed, std::size_t(port.index), portPositions))
                    report.push_back(port.name + ": start spot lies nearer another port");
                bool open = false;
                yaw = FaceOpenWater(placed, want.yaw, open);
                if (!open)
                    report.push_back(port.name + ": start spot has no " + Fixed(kOpenRun) +
                                     " units of open water ahead");
                if (std::fabs(yaw - want.yaw) > 0.5f)
                    report.push_back(port.name + " Start: turned from " + Fixed(want.yaw) + " to " + Fixed(yaw) +
                                     " degrees to face open water");
            }
            float moved = Vector2::Distance(placed, want.position);
            // Spots snap to grid samples, so a shift of up to one cell is normal and not worth a
            // line.
            if (moved > map_.CellSize())
                report.push_back(port.name + " " + std::string(ToString(want.kind)) + ": moved " + Fixed(moved) +
                                 " units, " + Point(want.position) + " -> " + Point(placed));
            port.Spot(want.kind) = {placed, yaw};
            // Later spots keep clear of this one, which makes the order of wants a ranking:
            // parking gets first pick and the start spot takes what is left.
            keepAway.push_back({placed, kSpacing});
        }
        table.Add(port);
    }
    return table;
}

} // namespace portolan::worldgen
