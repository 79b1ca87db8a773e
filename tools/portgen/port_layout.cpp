/*
 * Lays out the structures, buildings and props of one port and sorts them into low, medium and
 * high lists. Build sends the port to BuildRig or BuildCity, then Check scans the finished lists
 * and gathers warnings without changing them. The city starts from the berth: the nearest shore
 * fixes a local frame, the quay is fitted into it, and everything later is placed around the quay.
 * Horizontal positions are stored relative to the port and heights relative to the sea. Choices
 * come from a generator seeded by the port index, so a layout is repeatable.
 */
#include "port_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

#include "platform/math/mathf.h"
#include "world/building_templates.h"

namespace portolan::portgen {

namespace {

constexpr float kApronTop = 2.5f;    // quay deck above the sea, metres
constexpr float kApronDepth = 10.5f; // from the deck down into the water
constexpr float kQuayEdge = 46.0f;   // from the berth's centre line to the quay face
// The starting value only; BuildCity shortens the apron in steps of 10, down to 110, when it
// crowds a spot.
constexpr float kApronHalfLength = 190.0f;
constexpr float kMaxApronWidth = 230.0f; // a farther shore is reached by a causeway
constexpr float kCausewayWidth = 36.0f;
constexpr float kSpotClearance = 190.0f; // water kept free of structures round every other spot
constexpr float kCell = 50.0f;           // land grid for houses and sheds
constexpr float kDryHeight = 1.2f;       // ground this far above the sea counts as building land
constexpr float kMaxSlope = 8.0f;        // metres of rise across a footprint

// A 32-bit xorshift generator. The state must start non-zero, because zero maps to itself and
// every draw would then be 0.
struct Rng {
    uint32_t state;
    // Keeps the low 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state & 0xFFFFFF) / float(0x1000000);
    }
    bool Chance(float p) { return Next() < p; }
};

// Yaw is measured from the second axis towards the first: (0, 1) gives 0, (1, 0) gives 90, and
// (-1, 0) gives -90, which is lifted to 270.
float YawOf(Vector2 d) {
    float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    return yaw < 0 ? yaw + 360.0f : yaw;
}

// The inverse of YawOf, giving a unit vector: 90 degrees becomes (1, 0).
Vector2 Dir(float yawDegrees) {
    const float a = yawDegrees * Mathf::Deg2Rad;
    return {std::sin(a), std::cos(a)};
}

// With a unit first argument, the size of the result is the distance of the second vector from
// that axis.
float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Distance from a point to an oriented rectangle (centre, unit axis along its length, half sizes).
float RectDistance(Vector2 p, Vector2 centre, Vector2 axis, float halfLength, float halfWidth) {
    const Vector2 d = p - centre;
    const float u = std::fabs(d.x * axis.x + d.y * axis.y) - halfLength;
    const float v = std::fabs(Cross2(axis, d)) - halfWidth;
    const float du = std::max(u, 0.0f), dv = std::max(v, 0.0f);
    // Outside, this is the distance to the nearest edge or corner; inside, it is minus the depth
    // below the nearest side. For half sizes 190 and 100, a point 200 along the axis gives 10 and
    // the centre gives -100.
    return std::sqrt(du * du + dv * dv) + std::min(std::max(u, v), 0.0f);
}

bool IsMarinaCountry(std::string_view country) {
    return country == "France" || country == "Spain" || country == "Italy";
}

bool IsBigCity(std::string_view name) {
    for (std::string_view city : {"Barcelona", "Istanbul", "TelAviv", "Beirut", "Athens", "Alexandria", "Valencia"})
        if (name == city) return true;
    return false;
}

} // namespace

// Check has to come last, since it looks for supporting structures in all the lists.
PortGraphics PortLayout::Build() {
    PortGraphics g;
    g.name = port_.name;
    // This is the absolute anchor; building positions in the lists are offsets from it.
    g.portPosition.position = Vector3(port_.position.x, WorldMapData::kSeaLevel, port_.position.y);
    if (port_.oilRig)
        BuildRig(g);
    else
        BuildCity(g);
    Check(g);
    return g;
}

void PortLayout::BuildCity(PortGraphics& g) {
    const Vector2 root = port_.position;
    const PortSpot& berth = port_.Spot(PortSpotKind::Parking);
    const Vector2 f = Dir(berth.yaw);
    const Vector2 right{f.y, -f.x};
    // Every draw advances the same sequence, so adding, removing or reordering a draw changes all
    // later choices in the port.
    Rng rng{0x9E3779B9u ^ uint32_t(port_.index * 2654435761u)};

    auto groundAt = [&](Vector2 w) { return ground_.SurfaceHeight(w.x, w.y) - WorldMapData::kSeaLevel; };
    auto local = [&](Vector2 w, float y) { return Vector3(w.x - root.x, y, w.y - root.y); };
    auto add = [&](std::vector<Building>& list, std::string_view prefab, Vector2 w, float y, float yaw,
                   Vector3 scale = {1, 1, 1}) {
        Building b;
        b.prefabName = std::string(prefab);
        b.transform.position = local(w, y);
        b.transform.rotation = Vector3(0, yaw, 0);
        b.transform.scale = scale;
        list.push_back(std::move(b));
    };

    // Which side of the berth the shore is on.
    float shore = 800.0f;
    // The right side is searched first and the left side only up to the distance already found, so
    // a tie goes right. With no land on either side, the shore stays at 800 and the direction
    // stays right.
    Vector2 w = right;
    for (float side : {1.0f, -1.0f})
        for (float t = 0; t < shore; t += 4.0f)
            if (map_.IsLand(berth.position.x + right.x * side * t, berth.position.y + right.y * side * t)) {
                shore = t;
                w = right * side;
                break;
            }
    // Local frame for the rest of the method: u runs along the berth, v from its centre line
    // towards the shore.
    auto at = [&](float u, float v) { return berth.position + f * u + w * v; };

    // Spots the structures must keep clear of: everything but the berth, which the quay serves.
    std::vector<Vector2> spots;
    for (int k = 0; k < kPortSpotKindCount; ++k)
        if (PortSpotKind(k) != PortSpotKind::Parking) spots.push_back(port_.spots[size_t(k)].position);

    // The quay apron: from the quay face to a little inland, shortened where it would crowd a spot.
    // The apron's back edge reaches the shore along its whole length where the coast bends away.
    float shoreFar = shore;
    for (float u : {-kApronHalfLength, kApronHalfLength})
        for (float t = 0; t < 800.0f; t += 4.0f) {
            // An end that meets no land within 800 units leaves the distance measured at the
            // middle unchanged.
            const Vector2 p = at(u, t);
            if (map_.IsLand(p.x, p.y)) {
                shoreFar = std::max(shoreFar, t);
                break;
            }
        }
    // A far shore at 120 puts the back edge at 145; one at 400 would give 425 but is capped at
    // 276, leaving the rest to the causeway.
    const float apronEnd = std::min(shoreFar + 25.0f, kQuayEdge + kMaxApronWidth);
    float halfLength = kApronHalfLength;
    // Tries the longest apron first and keeps the first that clears every spot. The loop ends at
    // 110, and that length is taken without a test.
    for (; halfLength > 110.0f; halfLength -= 10.0f) {
        const Vector2 centre = at(0, (kQuayEdge + apronEnd) / 2);
        bool clear = true;
        for (Vector2 s : spots)
            if (RectDistance(s, centre, f, halfLength, (apronEnd - kQuayEdge) / 2) < kSpotClearance) clear = false;
        if (clear) break;
    }
    const float apronWidth = apronEnd - kQuayEdge;
    const Vector2 apronCentre = at(0, (kQuayEdge + apronEnd) / 2);
    // A structure's scale holds its real size, width in x and length in z, and Check relies on
    // this. The height is that of the centre, which puts the deck at kApronTop.
    add(g.lowBuildings, "Quay", apronCentre, kApronTop - kApronDepth / 2, berth.yaw,
        {apronWidth, kApronDepth, halfLength * 2});
    // A causeway joins an apron that stops short of the shore to the land.
    const bool causeway = shore + 30.0f > apronEnd && shore < 780.0f;
    // The causeway overlaps the apron by 5 units and runs 35 past the shore. With the shore at 400
    // and the apron ending at 276, it is 164 long and spans 271 to 435. A shore left at 800 means
    // none was found, so none is built.
    const float causewayLength = causeway ? shore + 30.0f - apronEnd + 10.0f : 0.0f;
    const Vector2 causewayCentre = at(0, apronEnd - 5.0f + causewayLength / 2);
    if (causeway)
        add(g.lowBuildings, "Quay", causewayCentre, kApronTop - kApronDepth / 2, berth.yaw,
            {causewayLength, kApronDepth, kCausewayWidth});
    // The margin widens the rectangles on all sides. The causeway's sizes are swapped because its
    // long side runs towards the shore, across the berth's axis.
    auto onApron = [&](Vector2 p, float margin) {
        if (RectDistance(p, apronCentre, f, halfLength + margin, apronWidth / 2 + margin) <= 0) return true;
        return causeway &&
               RectDistance(p, causewayCentre, f, kCausewayWidth / 2 + margin, causewayLength / 2 + margin) <= 0;
    };

    // Gantry cranes along the quay face, booms over the berth.
    const float craneYaw = YawOf(w * -1.0f);
    // With a half length of 190 the cranes stand at -145, -65, 15 and 95; with 110 only -65 and 15
    // fit.
    for (float u = -halfLength + 45; u <= halfLength - 45; u += 80)
        add(g.mediumBuildings, "Crane", at(u, kQuayEdge + 12), kApronTop, craneYaw);
    // Container stacks behind the cranes.
    for (float v = kQuayEdge + 58; v + 24 <= std::min(apronEnd, kQuayEdge + 230); v += 52)
        for (float u = -halfLength + 34; u <= halfLength - 34; u += 66)
            if (rng.Chance(0.8f)) add(g.mediumProps, "ContainerYard", at(u, v), kApronTop, berth.yaw);

    // Service buoys at the refuelling and repair spots.
    add(g.lowProps, "FuelPoint", port_.Spot(PortSpotKind::Fuel).position, 0, port_.Spot(PortSpotKind::Fuel).yaw);
    add(g.lowProps, "RepairPoint", port_.Spot(PortSpotKind::Repair).position, 0, port_.Spot(PortSpotKind::Repair).yaw);

    // Breakwaters from the shore beyond the service spots, each with a lighthouse at its head.
    int lighthouses = 0;
    // Each side of the berth gets at most one breakwater: roots are tried from the nearest
    // outwards, and at each root the longest arm first.
    for (float side : {1.0f, -1.0f}) {
        bool placed = false;
        for (float u0 : {650.0f, 750.0f, 850.0f}) {
            if (placed) break;
            // Root the arm on the shore, found along the shoreward line.
            float v0 = -1;
            for (float v = -200; v < 900; v += 5)
                if (map_.IsLand(at(side * u0, v).x, at(side * u0, v).y)) {
                    v0 = v;
                    break;
                }
            // Negative covers both a line without land and one where land already begins on the
            // seaward side of the berth's centre line.
            if (v0 < 0) continue;
            // Starting 10 units past the first land sample ties the arm into the shore.
            const Vector2 start = at(side * u0, v0 + 10);
            // The arm points out to sea and leans about 19 degrees away from the berth.
            const Vector2 dir = ((w * -1.0f) + f * (side * 0.35f)).Normalized();
            for (float length : {320.0f, 240.0f, 170.0f}) {
                const Vector2 tip = start + dir * length;
                if (!map_.IsWater(tip.x, tip.y, 2.0f)) continue;
                bool clear = true;
                // The whole arm is sampled every 10 units, since its tip may be clear while its
                // middle crowds a spot or the berth. The extra 20 and 60 units leave room for the
                // arm's own width.
                for (float t = 0; t <= length && clear; t += 10) {
                    const Vector2 p = start + dir * t;
                    for (Vector2 s : spots)
                        if (Vector2::Distance(p, s) < kSpotClearance + 20) clear = false;
                    if (RectDistance(p, berth.position, f, kBerthKeepLength / 2 + 60, kBerthKeepBeam / 2 + 60) < 0)
                        clear = false;
                }
                if (!clear) continue;
                // Centred at -3 with a height of 12, the top is at 3, which is where the
                // lighthouse stands.
                add(g.lowBuildings, "Breakwater", start + dir * (length / 2), -3.0f, YawOf(dir), {24, 12, length});
                add(g.lowProps, "Lighthouse", tip - dir * 9, 3.0f, YawOf(dir));
                ++lighthouses;
                placed = true;
                break;
            }
        }
    }

    // Land: a grid of lots aligned with the berth, counted inland from the first dry lot of each column.
    const std::string_view country = port_.country;
    const bool bigCity = IsBigCity(port_.name);
    bool tankFarm = false;
    // Lots in use, as column and row indices. A tank farm reserves four at once, some of them
    // ahead of the loop.
    std::set<std::pair<int, int>> taken;
    int lowWarehouses = 0;
    Vector2 farthestShoreLot{};
    // Below zero means no shore lot has been seen, which also rules out the fallback lighthouse.
    float farthestShoreU = -1;
    // Samples the footprint's corners, edge middles and centre. The base sits 0.3 below the lowest
    // sample so that no side floats: ground from 2.0 to 9.5 passes with a base of 1.7, while 2.0
    // to 10.5 is too steep. The base is written even when the lot is refused.
    auto lotIsDry = [&](Vector2 centre, Vector2 footprint, float yaw, float& baseY) {
        const Vector2 a = Dir(yaw), b{a.y, -a.x};
        float lo = 1e9f, hi = -1e9f;
        for (float su : {-0.5f, 0.0f, 0.5f})
            for (float sv : {-0.5f, 0.0f, 0.5f}) {
                const Vector2 p = centre + a * (footprint.y * su) + b * (footprint.x * sv);
                const float h = groundAt(p);
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        baseY = lo - 0.3f;
        return lo >= kDryHeight && hi - lo <= kMaxSlope;
    };
    // 27 columns, from 650 units on one side of the berth to 650 on the other.
    for (int iu = -13; iu <= 13; ++iu) {
        const float u = float(iu) * kCell;
        // Rows inland from the column's first dry lot, or -1 before it. Later wet lots still
        // count, so a pond does not shift the zones behind it.
        int depth = -1;
        // Past two dry lots in a row that would not take a building the town ends: trees only.
        int dryFailures = 0;
        bool cityEnded = false;
        for (int iv = 0; iv < 22; ++iv) {
            const float v = float(iv) * kCell;
            const Vector2 c = at(u, v);
            if (depth < 0) {
                if (groundAt(c) < kDryHeight) continue;
                depth = 0;
            } else {
                ++depth;
            }
            if (depth > 9) break;
            // Depth has already advanced here, so a column whose shore lot lies under the quay
            // goes on with the next zone instead of moving its warehouses inland.
            if (onApron(c, 20) || taken.count({iu, iv})) continue;
            float y = 0;
            const float absU = std::fabs(u);
            // Places the building and reserves the lot only if the template exists, the ground
            // suits it and no spot lies within 60 units. A refusal changes neither list nor
            // reservations, so callers can try another template.
            auto tryPlace = [&](std::vector<Building>& list, std::string_view prefab, float yaw) {
                const BuildingTemplateInfo* info = BuildingTemplates::Find(prefab);
                if (!info || !lotIsDry(c, info->footprint, yaw, y)) return false;
                for (Vector2 s : spots)
                    if (Vector2::Distance(c, s) < 60) return false;
                add(list, prefab, c, y, yaw);
                taken.insert({iu, iv});
                return true;
            };
            bool placed = false;
            // Conditions are tested before the draw, so wet or deep lots use up no random numbers.
            if (cityEnded) {
                if (depth <= 6 && groundAt(c) >= kDryHeight && rng.Chance(0.5f))
                    add(g.highProps, "Tree", c, groundAt(c) - 0.3f, rng.Next() * 360);
                continue;
            }
            if (depth == 0) {
                // Remembers the shore lot farthest along the coast, in case no breakwater carries
                // a lighthouse.
                if (absU > farthestShoreU && groundAt(c) >= kDryHeight) {
                    farthestShoreU = absU;
                    farthestShoreLot = c;
                }
                // One tank farm per port, over two columns and two rows. The outward neighbour is
                // checked because columns run from negative to positive: on the negative side it
                // has already been filled.
                if (!tankFarm && absU >= 250 && absU <= 500 && !taken.count({iu + (iu > 0 ? 1 : -1), iv})) {
                    // The centre lies where the four lots meet: column 6 at 300 gives 325, and
                    // columns 6 and 7 are reserved in this row and the next.
                    const Vector2 centre2 = at(u + (iu > 0 ? 25.0f : -25.0f), v + 25.0f);
                    const BuildingTemplateInfo* info = BuildingTemplates::Find("TankFarm");
                    if (lotIsDry(centre2, info->footprint, berth.yaw, y) && !onApron(centre2, 50)) {
                        add(g.mediumBuildings, "TankFarm", centre2, y, berth.yaw);
                        for (int du = 0; du <= 1; ++du)
                            for (int dv = 0; dv <= 1; ++dv)
                                taken.insert({iu + (iu > 0 ? du : -du), iv + dv});
                        tankFarm = true;
                        continue;
                    }
                }
                // The first five warehouses near the berth go into the low list; later or farther
                // ones go into the medium list.
                const bool near = absU <= 260 && lowWarehouses < 5;
                std::vector<Building>& list = near ? g.lowBuildings : g.mediumBuildings;
                // If the long warehouse does not fit, the small one gets a second chance on the
                // same lot.
                placed = tryPlace(list, rng.Chance(0.5f) ? "WarehouseLong" : "WarehouseSmall", berth.yaw) ||
                         tryPlace(list, "WarehouseSmall", berth.yaw);
                if (placed && near) ++lowWarehouses;
            } else if (depth == 1 && absU <= 400) {
                placed = tryPlace(g.mediumBuildings, rng.Chance(0.5f) ? "WarehouseSmall" : "CityBlockA", berth.yaw);
            } else {
                const bool inner = depth <= 3 && absU <= 350;
                std::vector<Building>& list = inner ? g.mediumBuildings : g.highBuildings;
                std::string_view prefab = "CityBlockA";
                // One draw is compared with rising limits, so order matters. In a Greek town 0.1
                // gives a dome, 0.3 CityBlockA and 0.6 CityBlockB, but in a big city's centre 0.1
                // is already taken by the office tower.
                const float r = rng.Next();
                if (bigCity && depth >= 2 && depth <= 5 && absU <= 200 && r < 0.35f)
                    prefab = "OfficeTower";
                else if ((country == "Oriental" || country == "Greece") && r < 0.12f)
                    prefab = "Dome";
                else if (r < 0.45f)
                    prefab = "CityBlockA";
                else if (r < 0.8f)
                    prefab = "CityBlockB";
                else
                    prefab = bigCity || depth <= 4 ? "CityBlockC" : "CityBlockB";
                // Half the blocks are turned a quarter for variety, which also swaps the footprint
                // sides; the fallback goes back to the berth's own yaw.
                const float yaw = berth.yaw + (rng.Chance(0.5f) ? 0.0f : 90.0f);
                placed = tryPlace(list, prefab, yaw) || tryPlace(list, "CityBlockA", berth.yaw);
            }
            // Wet lots, skipped lots and failures in the shore row leave the count as it is, so
            // only a placed building resets it.
            if (placed)
                dryFailures = 0;
            else if (depth >= 1 && groundAt(c) >= kDryHeight && ++dryFailures >= 2)
                cityEnded = true;
            // Lots too steep for a building get trees.
            if (!placed && groundAt(c) >= kDryHeight && depth <= 6)
                for (int t = 0; t < 2; ++t) {
                    // Trees scatter up to 20 units from the lot's centre, so the ground is tested
                    // again at the tree itself.
                    const Vector2 p = c + Vector2(rng.Next() - 0.5f, rng.Next() - 0.5f) * (kCell * 0.8f);
                    if (groundAt(p) >= kDryHeight) add(g.highProps, "Tree", p, groundAt(p) - 0.3f, rng.Next() * 360);
                }
            else if (placed && depth >= 2 && rng.Chance(0.2f)) {
                // Set 22.5 units along both axes, near the lot's corner, to stay off the middle of
                // the building.
                const Vector2 p = c + f * (kCell * 0.45f) + w * (kCell * 0.45f);
                if (groundAt(p) >= kDryHeight) add(g.highProps, "Tree", p, groundAt(p) - 0.3f, rng.Next() * 360);
            }
        }
    }
    // Gives a port without breakwaters a light of its own, provided some column had a usable shore
    // lot.
    if (lighthouses == 0 && farthestShoreU >= 0)
        add(g.lowProps, "Lighthouse", farthestShoreLot, groundAt(farthestShoreLot) - 0.3f, 0);

    // Small boats moored off the apron's ends where the water is free.
    if (IsMarinaCountry(country) || bigCity)
        for (float side : {1.0f, -1.0f})
            for (float v = kQuayEdge + 30; v <= std::min(apronEnd - 15, kQuayEdge + 120); v += 18) {
                // Nine units beyond the end of the apron as finally shortened, so the boats follow
                // its real length.
                const Vector2 p = at(side * (halfLength + 9), v);
                if (!map_.IsWater(p.x, p.y, 1.0f)) continue;
                bool clear = true;
                for (Vector2 s : spots)
                    if (Vector2::Distance(p, s) < 120) clear = false;
                if (clear) add(g.mediumProps, "SmallBoat", p, 0, berth.yaw + 90);
            }
}

// Uses neither the map nor random numbers. Offsets are already relative to the port, so nothing is
// subtracted from them except where a spot's world position is used.
void PortLayout::BuildRig(PortGraphics& g) {
    const Vector2 root = port_.position;
    const PortSpot& berth = port_.Spot(PortSpotKind::Parking);
    const Vector2 f = Dir(berth.yaw);
    const Vector2 right{f.y, -f.x};
    auto add = [&](std::vector<Building>& list, std::string_view prefab, Vector2 offset, float y, float yaw,
                   float scale = 1.0f) {
        Building b;
        b.prefabName = std::string(prefab);
        b.transform.position = Vector3(offset.x, y, offset.y);
        b.transform.rotation = Vector3(0, yaw, 0);
        b.transform.scale = Vector3(scale, scale, scale);
        list.push_back(std::move(b));
    };
    // The rig is built half as large again as its template, so it reads beside a 300 m tanker.
    constexpr float k = 1.5f;
    // Deck offsets grow with the model: (26, 26) becomes 39 units each way, and the deck height of
    // 33 becomes 49.5.
    auto deck = [&](float x, float z) { return (right * x + f * z) * k; };
    add(g.lowBuildings, "OilRigPlatform", {0, 0}, 0, berth.yaw, k);
    // The two cranes stand on opposite corners and are turned 180 degrees from each other.
    add(g.mediumBuildings, "OilRigCrane", deck(26, 26), 33 * k, berth.yaw + 45, k);
    add(g.mediumBuildings, "OilRigCrane", deck(-26, -26), 33 * k, berth.yaw + 225, k);
    add(g.highBuildings, "OilRigFlare", deck(28, -28), 33 * k, berth.yaw, k);
    add(g.lowProps, "FuelPoint", port_.Spot(PortSpotKind::Fuel).position - root, 0, port_.Spot(PortSpotKind::Fuel).yaw);
    add(g.lowProps, "RepairPoint", port_.Spot(PortSpotKind::Repair).position - root, 0,
        port_.Spot(PortSpotKind::Repair).yaw);
    // Buoys mark the corners of the berth's water.
    const Vector2 b = berth.position - root;
    // The four buoys outline a rectangle 460 long and 140 wide around the berth.
    for (float along : {-230.0f, 230.0f})
        for (float across : {-70.0f, 70.0f})
            add(g.lowProps, "RigBuoy", b + f * along + right * across, 0, 0);
    // A supply boat waits on the far side of the rig.
    const Vector2 away = (b * -1.0f).Normalized();
    add(g.mediumProps, "SmallBoat", away * 80 + right * 20, 0, berth.yaw);
    add(g.highProps, "RigBuoy", away * 140, 0, 0);
}

// Only reports: the port is still written, but a single warning makes the generator exit with an
// error code.
void PortLayout::Check(const PortGraphics& g) {
    const PortSpot& berth = port_.Spot(PortSpotKind::Parking);
    const Vector2 f = Dir(berth.yaw);
    const Vector2 root = port_.position;
    const auto lists = {&g.lowBuildings, &g.mediumBuildings, &g.highBuildings,
                        &g.lowProps,     &g.mediumProps,     &g.highProps};
    // Quays and breakwaters carry cranes, stacks and lighthouses: their tops count as ground.
    auto onStructure = [&](Vector2 p) {
        for (const auto* list : lists)
            for (const Building& s : *list) {
                const BuildingTemplateInfo* info = BuildingTemplates::Find(s.prefabName);
                if (!info || info->site != BuildingSite::Structure) continue;
                // Stored positions are relative to the port, while the distance test and the map
                // need world coordinates.
                const Vector2 c{s.transform.position.x + root.x, s.transform.position.z + root.y};
                if (RectDistance(p, c, Dir(s.transform.rotation.y), s.transform.scale.z / 2, s.transform.scale.x / 2) <=
                    0)
                    return true;
            }
        return false;
    };
    for (const auto* list : lists)
        for (const Building& b : *list) {
            const BuildingTemplateInfo* info = BuildingTemplates::Find(b.prefabName);
            if (!info) {
                warnings_.push_back(port_.name + ": unknown template " + b.prefabName);
                continue;
            }
            const Vector2 p{b.transform.position.x + root.x, b.transform.position.z + root.y};
            // Half the longer side serves as a radius whatever the yaw, so a long building may be
            // reported a little early.
            float reach = std::max(info->footprint.x, info->footprint.y) / 2;
            // Structures are measured by scale instead. A breakwater 24 wide and 320 long gets a
            // reach of 12; half its length would raise a warning from 160 units away.
            if (info->site == BuildingSite::Structure)
                reach = std::min(b.transform.scale.x, b.transform.scale.z) / 2; // the apron's short side
            // The quay is exempt because it is meant to lie alongside the berth.
            if (b.prefabName != "Quay" &&
                RectDistance(p, berth.position, f, kBerthKeepLength / 2, kBerthKeepBeam / 2) < reach)
                warnings_.push_back(port_.name + ": " + b.prefabName + " stands in the berth's water");
            // Only the centre is tested, and against the height map rather than the land mesh used
            // for placing. Land templates over water are accepted when a quay or breakwater
            // carries them.
            if (info->site == BuildingSite::Land && map_.HeightAt(p.x, p.y) < WorldMapData::kSeaLevel &&
                !onStructure(p))
                warnings_.push_back(port_.name + ": " + b.prefabName + " stands in the sea");
        }
}

} // namespace portolan::portgen
