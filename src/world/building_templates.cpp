/*
 * Builds the port scenery from meshes made in code and offers it as named templates. Register is
 * the entry point: it settles the structure layer, then gives Resources a builder for each name.
 * When a mesh builder runs, it sets the object's layer if the template is a prop, fetches the mesh
 * through CachedMesh, adds the renderer and runs an optional extra step for colliders or
 * decorators. Meshes and materials are shared between instances, so changing one of them changes
 * every object that uses it. Decorators must be installed before the instances that need them are
 * built.
 */
#include "world/building_templates.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "common/render_layers.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace portolan {

namespace {

// Palette: whitewashed and ochre walls, terracotta roofs, harbour concrete and steel.
constexpr Color kConcrete(0.66f, 0.64f, 0.60f);
constexpr Color kConcreteDark(0.48f, 0.47f, 0.45f);
constexpr Color kRock(0.47f, 0.44f, 0.40f);
constexpr Color kWhiteWall(0.93f, 0.91f, 0.86f);
constexpr Color kCream(0.90f, 0.84f, 0.70f);
constexpr Color kOchre(0.85f, 0.66f, 0.40f);
constexpr Color kPink(0.88f, 0.68f, 0.62f);
constexpr Color kTerracotta(0.72f, 0.32f, 0.20f);
constexpr Color kRoofGrey(0.40f, 0.44f, 0.50f);
constexpr Color kShed(0.70f, 0.72f, 0.70f);
constexpr Color kCraneRed(0.86f, 0.30f, 0.12f);
constexpr Color kSteel(0.55f, 0.58f, 0.62f);
constexpr Color kTankWhite(0.88f, 0.89f, 0.90f);
constexpr Color kGlass(0.36f, 0.48f, 0.60f);
constexpr Color kGreen(0.25f, 0.45f, 0.20f);
constexpr Color kTrunk(0.40f, 0.28f, 0.18f);
constexpr Color kRigYellow(0.92f, 0.74f, 0.15f);
constexpr Color kRigGrey(0.50f, 0.50f, 0.48f);
constexpr Color kDoor(0.30f, 0.30f, 0.32f);
constexpr Color kLantern(1.0f, 0.93f, 0.55f);
constexpr Color kFuel(0.95f, 0.50f, 0.08f);
constexpr Color kRepair(0.15f, 0.40f, 0.85f);
constexpr Color kMarker(1.0f, 0.85f, 0.10f);

// RegisterMeshTemplate looks its name up here to choose the render layer, so the spelling must
// match the registered name exactly. Find hands out pointers into this vector; they stay valid
// because it is const and never grows.
const std::vector<BuildingTemplateInfo> kCatalogue = {
    {"Quay", BuildingSite::Structure, {1, 1}, 1},
    {"Breakwater", BuildingSite::Structure, {1, 1}, 1},
    {"WarehouseLong", BuildingSite::Land, {35, 90}, 19},
    {"WarehouseSmall", BuildingSite::Land, {25, 45}, 13},
    {"Crane", BuildingSite::Land, {22, 18}, 56},
    {"TankFarm", BuildingSite::Land, {80, 80}, 17},
    {"Lighthouse", BuildingSite::Land, {10, 10}, 34},
    {"CityBlockA", BuildingSite::Land, {44, 44}, 14},
    {"CityBlockB", BuildingSite::Land, {44, 44}, 24},
    {"CityBlockC", BuildingSite::Land, {44, 44}, 38},
    {"Dome", BuildingSite::Land, {36, 36}, 34},
    {"OfficeTower", BuildingSite::Land, {24, 24}, 66},
    {"ContainerStack", BuildingSite::Land, {13, 11}, 8, PropSize::Large},
    {"ContainerYard", BuildingSite::Land, {44, 60}, 8, PropSize::Large},
    {"Tree", BuildingSite::Land, {9, 9}, 12, PropSize::Large},
    {"SmallBoat", BuildingSite::Water, {4, 11}, 4, PropSize::Large},
    {"FuelPoint", BuildingSite::Water, {8, 8}, 12, PropSize::Large},
    {"RepairPoint", BuildingSite::Water, {8, 8}, 12, PropSize::Large},
    {"OilRigPlatform", BuildingSite::Offshore, {100, 100}, 75},
    {"OilRigCrane", BuildingSite::Offshore, {10, 40}, 30},
    {"OilRigFlare", BuildingSite::Offshore, {8, 8}, 48},
    {"RigBuoy", BuildingSite::Water, {3, 3}, 4, PropSize::Medium},
};

// A small fixed sequence so every instance of a city block looks the same and blocks differ.
struct Lcg {
    uint32_t state;
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The top 24 bits fit a
    // float exactly, so the result is at least 0 and always below 1. With state 5 the first step
    // gives 1022226848, shifted to 3993073, which is about 0.238.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A function-local static, so it exists by the first call. It holds its own reference to each
// mesh, which keeps a mesh alive after the last instance using it has gone.
std::map<std::string, std::shared_ptr<Mesh>>& MeshCache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

// The name alone is the key: `build` runs on the first request and is ignored afterwards, so two
// different shapes must not share a name.
std::shared_ptr<Mesh> CachedMesh(const std::string& name, const std::function<void(MeshBuilder&)>& build) {
    auto& cache = MeshCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MeshBuilder shape;
    build(shape);
    auto mesh = shape.Build(name);
    cache.emplace(name, mesh);
    return mesh;
}

void AddMesh(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr) {
    // Read before the mesh pointer is moved away on the next line. Two submeshes mean that the
    // shape put something in part 1, its glowing windows or lamps.
    const bool lights = mesh->subMeshCount() == 2;
    go.AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = go.AddComponent<MeshRenderer>();
    // An explicit material wins over the submesh count. Otherwise the order of the pair matters:
    // the first material goes with part 0, the second with part 1.
    if (material)
        renderer->SetSharedMaterial(std::move(material));
    else if (lights)
        renderer->SetSharedMaterials(
            {BuildingTemplates::BuildingMaterial(), BuildingTemplates::BuildingLightsMaterial()});
    else
        renderer->SetSharedMaterial(BuildingTemplates::BuildingMaterial());
}

// The collider sits on a child of its own because a layer belongs to a whole object; this way it
// can be on `layer` while the parent keeps its own. The child also follows the parent's position
// and scale.
void AddBoxCollider(GameObject& parent, const std::string& name, const Vector3& center, const Vector3& size,
                    int layer) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(layer);
    go->transform().SetLocalPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
}

// --- Buildings -------------------------------------------------------------------------------

void BuildQuay(MeshBuilder& m) {
    // A unit cube centred on the origin. Placements scale it to its real size in metres, so these
    // dimensions have to stay 1.
    m.Box({0, 0, 0}, {1, 1, 1}, kConcrete);
}

void BuildBreakwater(MeshBuilder& m) {
    // Also a unit solid for scaling: 1 wide at the foot, 0.44 at the crest, 1 high and 1 long. Its
    // collider is a box and does not follow the slopes.
    m.Sweep({0, 0, 0}, {{-0.5f, -0.5f}, {-0.22f, 0.5f}, {0.22f, 0.5f}, {0.5f, -0.5f}}, 1.0f, kRock);
}

void BuildWarehouse(MeshBuilder& m, float w, float h, float d, const Color& wall, const Color& roof) {
    m.Box({0, h / 2, 0}, {w, h, d}, wall);
    // The roof overhangs the walls by half a metre on each side and rises by 0.16 of the width: a
    // 35 m wide, 14 m high shed gets a 5.6 m roof and tops out at 19.6 m.
    m.Gable({0, h, 0}, w + 1.0f, d + 1.0f, w * 0.16f, roof);
    for (int i = 0; i < 3; ++i) {
        // Three doors on each long side at -d/3, 0 and d/3; for d = 90 that is -30, 0 and 30. Each
        // door is sunk 0.1 m into the wall and stands 0.3 m proud, so that no two faces coincide
        // and flicker.
        const float z = -d / 3 + float(i) * d / 3;
        m.Box({w / 2 + 0.1f, h * 0.3f, z}, {0.4f, h * 0.6f, d / 7}, kDoor);
        m.Box({-w / 2 - 0.1f, h * 0.3f, z}, {0.4f, h * 0.6f, d / 7}, kDoor);
    }
}

void BuildCrane(MeshBuilder& m) {
    // A gantry crane straddling the quay edge; the boom reaches out over the water along +z.
    for (float x : {-9.0f, 9.0f})
        for (float z : {-7.0f, 7.0f})
            m.Box({x, 20, z}, {1.6f, 40, 1.6f}, kCraneRed);
    m.Box({0, 41, 0}, {20, 3, 16}, kCraneRed);
    // Spans z from -29 to 41, while the legs end near 8. The catalogue footprint is 18 m deep and
    // covers the legs, not the boom.
    m.Box({0, 44, 6}, {5, 3, 70}, kCraneRed);
    m.Box({0, 46, -6}, {10, 5, 8}, kWhiteWall);
    m.Box({0, 50, -2}, {1.2f, 12, 1.2f}, kCraneRed);
    m.Box({0, 12, 0}, {20, 1.5f, 1.5f}, kCraneRed);
}

void BuildTankFarm(MeshBuilder& m) {
    m.Box({0, 0.3f, 0}, {80, 0.6f, 80}, kConcreteDark);
    for (float x : {-20.0f, 20.0f})
        for (float z : {-20.0f, 20.0f}) {
            // The tanks stand on the slab's top at 0.6 and end at 15.6, where the conical roofs
            // begin. With radius 14 and centres 40 m apart they leave a 12 m lane, which the two
            // crossing pipes run through.
            m.Cylinder({x, 0.6f, z}, 14, 15, kTankWhite, 20);
            m.Frustum({x, 15.6f, z}, 14, 3, 1.6f, kSteel, 20);
        }
    m.Box({0, 2, 0}, {44, 1.2f, 1.2f}, kSteel);
    m.Box({0, 2, 0}, {1.2f, 1.2f, 44}, kSteel);
}

void BuildLighthouse(MeshBuilder& m) {
    m.Cylinder({0, 0, 0}, 5, 3, kConcreteDark, 16);
    const int bands = 5;
    const float bandHeight = 26.0f / bands;
    for (int i = 0; i < bands; ++i) {
        // Each band's upper radius is the next one's lower radius, so the tower tapers without
        // steps: the first goes from 3.6 to 3.38, the last from 2.72 to 2.5. Five bands of 5.2 m
        // on the 3 m base reach 29, where the gallery sits.
        const float r0 = 3.6f - 1.1f * float(i) / bands, r1 = 3.6f - 1.1f * float(i + 1) / bands;
        m.Frustum({0, 3 + bandHeight * float(i), 0}, r0, r1, bandHeight,
                  i % 2 ? Color(0.80f, 0.12f, 0.10f) : kWhiteWall, 16);
    }
    m.Cylinder({0, 29, 0}, 3.6f, 0.6f, kDoor, 16);
    // Part 1 makes the lamp glow and also gives the mesh its second submesh, which AddMesh looks
    // for. Without the return to part 0 the cap above would glow too.
    m.Part(1).Cylinder({0, 29.6f, 0}, 2.0f, 3.0f, kLantern, 12).Part(0);
    m.Frustum({0, 32.6f, 0}, 2.4f, 0.3f, 1.6f, Color(0.80f, 0.12f, 0.10f), 12);
}

// A block of houses round a courtyard; `seed` varies the layout, `style` the height and colours.
void BuildCityBlock(MeshBuilder& m, uint32_t seed, int style) {
    // Every house draws from one sequence, so adding, removing or reordering a draw changes all
    // the houses after it. Seed 11 starts with about 0.240, making the first house 9.96 m wide.
    Lcg rng{seed};
    const Color walls[] = {kWhiteWall, kCream, kOchre, kPink};
    const float cell = 14.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Skipped before any draw, so the courtyard uses up no random numbers.
            if (i == 1 && j == 1 && style == 0) continue; // courtyard
            // At most 13 m in a 14 m cell, which leaves at least 1 m between neighbours; the
            // widest roof, 13.6 m, still fits.
            const float w = rng.Range(9, 13), d = rng.Range(9, 13);
            float h = style == 0 ? rng.Range(5, 9) : style == 1 ? rng.Range(10, 20) : rng.Range(14, 34);
            const Vector3 c{(float(i) - 1) * cell, 0, (float(j) - 1) * cell};
            // Next stays below 1, so the product stays below 3.99 and the index is 0 to 3. The
            // same pattern with 2.99, 3.99 and 5.99 is used for container tiers and colours.
            const Color wall = walls[int(rng.Next() * 3.99f)];
            m.Box(c + Vector3(0, h / 2, 0), {w, h, d}, wall);
            if (style == 0) {
                m.Gable(c + Vector3(0, h, 0), w + 0.6f, d + 0.6f, 2.5f, kTerracotta, rng.Next() < 0.5f ? 0.0f : 90.0f);
            } else {
                m.Box(c + Vector3(0, h + 0.4f, 0), {w + 0.4f, 0.8f, d + 0.4f}, kConcreteDark);
                // The draw is made whether or not the rooftop hut is built. The hut starts at h +
                // 0.7, just inside the roof slab that ends at h + 0.8, so no gap shows.
                if (rng.Next() < 0.5f)
                    m.Box(c + Vector3(w * 0.2f, h + 1.8f, 0), {w * 0.3f, 2.2f, d * 0.3f}, kWhiteWall);
            }
            // Rows of windows on the two long sides.
            m.Part(1);
            // A row is added only while its centre is at least 1.5 m below the top of the wall. A
            // 9 m house gets rows at 2.5 and 6; the lowest possible house, 5 m, still gets one.
            for (float y = 2.5f; y + 1.5f < h; y += 3.5f) {
                m.Box(c + Vector3(0, y, d / 2 + 0.05f), {w * 0.8f, 1.2f, 0.15f}, kGlass);
                m.Box(c + Vector3(0, y, -d / 2 - 0.05f), {w * 0.8f, 1.2f, 0.15f}, kGlass);
            }
            // Back to the plain part, or the next house's walls would go into the glowing submesh.
            m.Part(0);
        }
}

void BuildDome(MeshBuilder& m) {
    m.Box({0, 7, 0}, {24, 14, 24}, kCream);
    m.Cylinder({0, 14, 0}, 9.5f, 2, kCream, 20);
    // Centred on the top of the drum at 16, so the upper half forms the dome, up to 25, and the
    // lower half is hidden in the drum and the hall.
    m.Sphere({0, 16, 0}, 9, Color(0.55f, 0.62f, 0.62f), 20, 12);
    // The slim tower stands free of the hall: its near side is at 12.4, the hall's wall at 12.
    m.Cylinder({14, 0, 14}, 1.6f, 30, kWhiteWall, 10);
    m.Frustum({14, 30, 14}, 1.9f, 0.2f, 4, Color(0.55f, 0.62f, 0.62f), 10);
}

void BuildOfficeTower(MeshBuilder& m) {
    m.Box({0, 30, 0}, {21.6f, 60, 21.6f}, kShed);
    m.Part(1);
    // Fourteen glass bands, with y running from 2 to 54. Each is 2.6 m high in a 4 m storey and
    // 0.2 m proud of the core, so 1.4 m of wall shows between them.
    for (float y = 2; y < 58; y += 4)
        m.Box({0, y + 1.5f, 0}, {22, 2.6f, 22}, kGlass);
    m.Part(0);
    m.Box({0, 62, 0}, {12, 4, 12}, kShed);
}

void BuildContainerStack(MeshBuilder& m) {
    const Color colours[] = {{0.75f, 0.15f, 0.12f}, {0.12f, 0.35f, 0.65f}, {0.15f, 0.55f, 0.30f},
                             {0.90f, 0.65f, 0.12f}, {0.55f, 0.55f, 0.58f}, {0.85f, 0.45f, 0.12f}};
    Lcg rng{77};
    for (int col = 0; col < 4; ++col) {
        // One to three tiers. Seed 77 first gives about 0.266, times 2.99 is 0.795, so the first
        // column is a single container.
        const int tiers = 1 + int(rng.Next() * 2.99f);
        // Tiers are 2.6 m apart and boxes 2.55 m high, so a thin gap separates them.
        for (int t = 0; t < tiers; ++t)
            m.Box({0, 1.3f + 2.6f * float(t), -3.9f + 2.6f * float(col)}, {12.2f, 2.55f, 2.45f},
                  colours[int(rng.Next() * 5.99f)]);
    }
}

// Rows of stacks with lanes between them, the yard's long side along z.
void BuildContainerYard(MeshBuilder& m, uint32_t seed) {
    const Color colours[] = {{0.75f, 0.15f, 0.12f}, {0.12f, 0.35f, 0.65f}, {0.15f, 0.55f, 0.30f},
                             {0.90f, 0.65f, 0.12f}, {0.55f, 0.55f, 0.58f}, {0.85f, 0.45f, 0.12f}};
    Lcg rng{seed};
    m.Box({0, 0.05f, 0}, {44, 0.1f, 60}, kConcreteDark);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // About one stack in seven is left out. Seed 5 first gives 0.238, so the first corner
            // is filled. A skipped stack uses only this one draw, and the later ones move up in
            // the sequence.
            if (rng.Next() < 0.15f) continue;
            // Rows lie 15 m apart and four lanes of boxes take 9.75 m, leaving 5.25 m to drive
            // between rows.
            const float x = -15.0f + 15.0f * float(row);
            const float z = -21.0f + 14.0f * float(col);
            for (int lane = 0; lane < 4; ++lane) {
                const int tiers = 1 + int(rng.Next() * 3.99f);
                for (int t = 0; t < tiers; ++t)
                    m.Box({x - 3.7f + 2.45f * float(lane), 1.3f + 2.6f * float(t), z}, {2.4f, 2.55f, 12.2f},
                          colours[int(rng.Next() * 5.99f)]);
            }
        }
}

void BuildTree(MeshBuilder& m) {
    // The trunk ends at 5, inside the crown, which starts at 3.3, so its flat top is hidden.
    m.Cylinder({0, 0, 0}, 0.6f, 5, kTrunk, 6);
    m.Sphere({0, 7.5f, 0}, 4.2f, Color(0.36f, 0.55f, 0.24f), 8, 6);
}

void BuildSmallBoat(MeshBuilder& m) {
    // The hull reaches from 0.4 m below the origin to the deck at 1.4, where the cabin's floor
    // rests.
    m.Sweep({0, 0.4f, 0}, {{-1.8f, 1.0f}, {1.8f, 1.0f}, {1.2f, -0.8f}, {-1.2f, -0.8f}}, 10, kWhiteWall);
    m.Box({0, 2.2f, -1}, {2.6f, 1.6f, 3.5f}, Color(0.20f, 0.32f, 0.55f));
}

void BuildServiceBuoy(MeshBuilder& m, const Color& colour) {
    m.Cylinder({0, -1.5f, 0}, 4, 2.5f, colour, 16);
    m.Cylinder({0, 1, 0}, 0.4f, 8, kSteel, 8);
    m.Box({0, 9, 0}, {5, 3.2f, 0.5f}, colour);
    // Only the +z face of the board carries the white stripe, so the buoy has a front.
    m.Box({0, 9, 0.3f}, {3.2f, 1.0f, 0.1f}, kWhiteWall);
}

void BuildOilRig(MeshBuilder& m) {
    // Four legs from the sea floor up through the water, braced, carrying two decks 22 and 30 m up.
    for (float x : {-24.0f, 24.0f})
        for (float z : {-24.0f, 24.0f}) {
            // From -40 to 22, ending inside the lower deck. The leg colliders in Register repeat
            // these positions and sizes and must change with them.
            m.Cylinder({x, -40, z}, 2.6f, 62, kRigYellow, 12);
            m.Cylinder({x, -1.5f, z}, 3.4f, 3, Color(0.20f, 0.20f, 0.22f), 12);
        }
    for (float y : {4.0f, 13.0f}) {
        m.Box({0, y, -24}, {48, 1.2f, 1.2f}, kRigYellow);
        m.Box({0, y, 24}, {48, 1.2f, 1.2f}, kRigYellow);
        m.Box({-24, y, 0}, {1.2f, 1.2f, 48}, kRigYellow);
        m.Box({24, y, 0}, {1.2f, 1.2f, 48}, kRigYellow);
    }
    m.Box({0, 22, 0}, {64, 4, 64}, kRigGrey);
    m.Box({0, 28, 4}, {56, 8, 50}, kSteel);
    m.Box({0, 32.5f, 0}, {60, 1, 60}, kRigGrey);
    // Living quarters, helideck and derrick.
    m.Box({-16, 39, 16}, {24, 12, 18}, kWhiteWall);
    // This glass stays in part 0, so it does not glow as the city windows do.
    m.Box({-16, 40, 25.2f}, {22, 1.2f, 0.2f}, kGlass);
    // The helideck hangs off one corner on a braced frame.
    m.Box({-33, 40, 29}, {8, 13, 8}, kRigGrey);
    // The helideck is layered upwards: this slab, the round deck from 46 to 46.8, then a thin
    // marking on top of it.
    m.Box({-38, 44.5f, 34}, {14, 1.4f, 14}, kRigYellow);
    m.Cylinder({-40, 46, 36}, 11, 0.8f, Color(0.22f, 0.45f, 0.30f), 20);
    m.Cylinder({-40, 46.8f, 36}, 5, 0.1f, kMarker, 20);
    m.Frustum({12, 33, -10}, 8, 1.6f, 40, Color(0.82f, 0.22f, 0.15f), 4);
    m.Box({12, 74, -10}, {4, 2, 4}, kWhiteWall);
    m.Box({18, 36, 20}, {12, 6, 10}, kRigYellow);
}

void BuildOilRigCrane(MeshBuilder& m) {
    m.Cylinder({0, 0, 0}, 2, 8, kRigYellow, 10);
    m.Box({0, 10, 0}, {4, 4, 6}, kRigYellow);
    m.Box({0, 14, 16}, {1.6f, 1.6f, 34}, kRigYellow);
}

void BuildOilRigFlare(MeshBuilder& m) {
    m.Frustum({0, 0, 0}, 3, 1, 40, kSteel, 4);
    m.Sphere({0, 42, 0}, 2.6f, Color(1.0f, 0.55f, 0.10f), 10, 8);
    m.Sphere({0, 44.5f, 0}, 1.8f, Color(1.0f, 0.85f, 0.30f), 10, 8);
}

void BuildRigBuoy(MeshBuilder& m) {
    m.Cylinder({0, -1, 0}, 1.5f, 2, kMarker, 12);
    m.Frustum({0, 1, 0}, 0.8f, 0.2f, 3, kMarker, 8);
}

// --- Markers ---------------------------------------------------------------------------------

constexpr float kBerthSlackLength = 1.25f; // the berth is this much longer and wider than the ship
constexpr float kBerthSlackBeam = 1.6f;

std::shared_ptr<Material> UnlitMaterial(const Color& c, bool transparent) {
    auto m = Material::Create(transparent ? "Portolan/Unlit Transparent" : "Portolan/Unlit");
    m->SetColor("_Color", c);
    return m;
}

void BuildParkingSpot(GameObject& root) {
    // At the marker's drawn size the berth is 10 long and 2.4 wide. ScaleParkingSpot multiplies
    // that, so the slack grows with the ship: a length of 80 gives a berth of 100.
    const float floorLength = BuildingTemplates::kMarkerLength * kBerthSlackLength;
    const float floorBeam = BuildingTemplates::kMarkerBeam * kBerthSlackBeam;
    const float wall = 0.12f;
    const int triggerLayer = 2; // "Ignore Raycast": the probes never see the berth

    // ScaleParkingSpot finds this holder and "GraphicHolder" by name and silently skips one it
    // cannot find, so the names must agree.
    GameObject* colliders = GameObject::Create("CollidersHolder", &root.transform());
    auto trigger = [&](const std::string& name, const Vector3& c, const Vector3& size) {
        GameObject* go = GameObject::Create(name, &colliders->transform());
        go->SetLayer(triggerLayer);
        go->transform().SetLocalPosition(c);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        // Triggers report what overlaps them and do not block it, so a ship can pass through the
        // walls.
        box->SetIsTrigger(true);
    };
    trigger("Floor", {0, 0, 0}, {floorBeam, 1, floorLength});
    // Shifted by half the wall's thickness so that the inner face lies on the floor's edge: 1.26
    // is the centre, 1.2 the face. The side walls are two thicknesses longer than the floor to
    // close the corners.
    trigger("WallLeft", {-(floorBeam + wall) / 2, 0, 0}, {wall, 1, floorLength + 2 * wall});
    trigger("WallRight", {(floorBeam + wall) / 2, 0, 0}, {wall, 1, floorLength + 2 * wall});
    trigger("WallFront", {0, 0, (floorLength + wall) / 2}, {floorBeam, 1, wall});
    trigger("WallBack", {0, 0, -(floorLength + wall) / 2}, {floorBeam, 1, wall});

    // The drawing is laid out with the ship's length along x; the holder's quarter turn puts it
    // along the berth.
    GameObject* graphic = GameObject::Create("GraphicHolder", &root.transform());
    graphic->transform().SetLocalEulerAngles({0, 270, 0});
    // The meshes and materials below are made for the first berth and shared by the later ones.
    // They are drawn at marker size; fitting a ship only scales the holder.
    static const auto floorMesh = [] {
        MeshBuilder m;
        m.Box({0, 0.5f, 0},
              {BuildingTemplates::kMarkerLength * kBerthSlackLength, 0.02f,
               BuildingTemplates::kMarkerBeam * kBerthSlackBeam},
              Color::White());
        return m.Build("ParkingSpotFloor");
    }();
    static const auto lineMesh = [] {
        const float l = BuildingTemplates::kMarkerLength * kBerthSlackLength;
        const float b = BuildingTemplates::kMarkerBeam * kBerthSlackBeam;
        const float t = 0.06f;
        MeshBuilder m;
        m.Box({0, 0.6f, b / 2}, {l, 0.1f, t}, Color::White());
        m.Box({0, 0.6f, -b / 2}, {l, 0.1f, t}, Color::White());
        m.Box({l / 2, 0.6f, 0}, {t, 0.1f, b}, Color::White());
        m.Box({-l / 2, 0.6f, 0}, {t, 0.1f, b}, Color::White());
        // Arrow toward the bow end.
        m.Prism({l * 0.28f, 0.55f, 0}, {{0, -b * 0.3f}, {l * 0.14f, 0}, {0, b * 0.3f}}, 0.1f, Color::White());
        // With l = 10 the shaft runs from 0.8 to 2.8, where the arrowhead begins; its tip is at
        // 4.2, short of the end line at 5.
        m.Box({l * 0.18f, 0.6f, 0}, {l * 0.2f, 0.1f, b * 0.2f}, Color::White());
        return m.Build("ParkingSpotLines");
    }();
    static const auto floorMaterial = UnlitMaterial(Color(0.2f, 0.9f, 0.4f, 0.35f), true);
    static const auto lineMaterial = UnlitMaterial(kMarker, false);
    GameObject* floor = GameObject::Create("Surface", &graphic->transform());
    AddMesh(*floor, floorMesh, floorMaterial);
    GameObject* lines = GameObject::Create("Lines", &graphic->transform());
    AddMesh(*lines, lineMesh, lineMaterial);
    // Runs last because the decorator needs the colliders above to exist. With none installed the
    // berth is only a drawing with triggers.
    if (BuildingTemplates::parkingSpotDecorator) BuildingTemplates::parkingSpotDecorator(root);
}

void BuildSelectMissionPoint(GameObject& root) {
    static const auto mesh = [] {
        MeshBuilder m;
        for (int i = 0; i < 16; ++i) {
            // Sixteen bars, 22.5 degrees apart, on a circle of radius 14. The sine and cosine take
            // radians, the box's turn takes degrees, hence the factor 57.29578.
            const float a = 2.0f * 3.14159265f * float(i) / 16.0f;
            m.Box({std::sin(a) * 14, 0.6f, std::cos(a) * 14}, {5.4f, 0.6f, 1.2f}, kMarker, a * 57.29578f + 90.0f);
        }
        m.Cylinder({0, 0, 0}, 0.6f, 16, Color::White(), 8);
        m.Box({0, 18, 0}, {9, 5.5f, 0.6f}, Color(0.12f, 0.35f, 0.80f));
        // This bar and the smaller box below it form an exclamation mark on the board's +z face.
        m.Box({0, 18.6f, 0.35f}, {1.0f, 3.0f, 0.1f}, Color::White());
        m.Box({0, 16.3f, 0.35f}, {1.0f, 0.9f, 0.1f}, Color::White());
        return m.Build("SelectMissionPoint");
    }();
    static const auto material = UnlitMaterial(Color::White(), false);
    AddMesh(root, mesh, material);
    if (BuildingTemplates::servicePointDecorator)
        BuildingTemplates::servicePointDecorator(root, BuildingTemplates::ServiceKind::SelectMission);
}

using MeshBuild = std::function<void(MeshBuilder&)>;

void RegisterMeshTemplate(const std::string& name, MeshBuild build, std::function<void(GameObject&)> extra = nullptr) {
    const BuildingTemplateInfo* info = BuildingTemplates::Find(name);
    // A name missing from the catalogue, or one that is no prop, gives -1, and the object then
    // keeps the layer it was created with.
    const int layer = info && info->propSize != PropSize::None ? RenderLayers::Props(info->propSize) : -1;
    // The captures are copies, because the builder runs long after this call has returned. The
    // mesh is made with the first instance, not at registration.
    Resources::RegisterTemplate("Buildings/" + name, [name, build, extra, layer](GameObject& go) {
        if (layer >= 0) go.SetLayer(layer);
        AddMesh(go, CachedMesh(name, build));
        // Runs after the layer and mesh are set, so an extra step may replace the layer, as the
        // quay's does.
        if (extra) extra(go);
    });
}

} // namespace

std::shared_ptr<Material> BuildingTemplates::BuildingMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Portolan/Lit");
        m->SetName("PortBuildings");
        m->SetColor("_Color", Color::White());
        m->SetColor("_EmisColor", Color::Black()); // at night only the faint glow of the walls
        return m;
    }();
    return material;
}

std::shared_ptr<Material> BuildingTemplates::BuildingLightsMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Portolan/Lit");
        m->SetName("PortBuildingLights");
        m->SetColor("_Color", Color::White());
        m->SetColor("_EmisColor", Color(1.0f, 0.80f, 0.45f));
        return m;
    }();
    return material;
}

// Safe to repeat: the first call names a free layer, and later calls find it by that name. If no
// layer is free it returns 0, so the result is always usable as a layer.
int BuildingTemplates::StructureLayer() {
    int layer = Physics::NameToLayer(kStructureLayer);
    if (layer >= 0) return layer;
    for (layer = 8; layer < Physics::LayerCount; ++layer)
        if (Physics::LayerToName(layer).empty()) {
            Physics::SetLayerName(layer, kStructureLayer);
            return layer;
        }
    Log::Error("BuildingTemplates: no free physics layer for the port structures; they stay on Default.");
    return 0;
}

const std::vector<BuildingTemplateInfo>& BuildingTemplates::Catalogue() {
    return kCatalogue;
}

const BuildingTemplateInfo* BuildingTemplates::Find(std::string_view name) {
    for (const auto& info : kCatalogue)
        if (info.name == name) return &info;
    return nullptr;
}

// `width` is the ship's length and `height` its beam. A ship of 24 by 3 gives l = 3 and b = 2, so
// the floor becomes 4.8 wide and 30 long. The scales are set, not multiplied, so a marker can be
// fitted again.
void BuildingTemplates::ScaleParkingSpot(GameObject& marker, float width, float height) {
    const float l = width / kMarkerLength;
    const float b = height / kMarkerBeam;
    if (Transform* c = marker.transform().Find("CollidersHolder")) c->SetLocalScale({b, 3, l});
    if (Transform* g = marker.transform().Find("GraphicHolder")) g->SetLocalScale({l, 1, b});
}

void BuildingTemplates::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Fetched first because the collider builders below capture the number.
    const int structures = StructureLayer();
    // The collider goes on the root itself, so the scale of the placement stretches it together
    // with the unit mesh.
    auto unitCollider = [structures](GameObject& go) {
        go.SetLayer(structures);
        go.AddComponent<BoxCollider>();
    };
    RegisterMeshTemplate("Quay", BuildQuay, unitCollider);
    RegisterMeshTemplate("Breakwater", BuildBreakwater, unitCollider);
    RegisterMeshTemplate("WarehouseLong", [](MeshBuilder& m) { BuildWarehouse(m, 35, 14, 90, kShed, kRoofGrey); });
    RegisterMeshTemplate("WarehouseSmall", [](MeshBuilder& m) { BuildWarehouse(m, 25, 10, 45, kCream, kTerracotta); });
    RegisterMeshTemplate("Crane", BuildCrane);
    RegisterMeshTemplate("TankFarm", BuildTankFarm);
    RegisterMeshTemplate("Lighthouse", BuildLighthouse);
    RegisterMeshTemplate("CityBlockA", [](MeshBuilder& m) { BuildCityBlock(m, 11, 0); });
    RegisterMeshTemplate("CityBlockB", [](MeshBuilder& m) { BuildCityBlock(m, 23, 1); });
    RegisterMeshTemplate("CityBlockC", [](MeshBuilder& m) { BuildCityBlock(m, 37, 2); });
    RegisterMeshTemplate("Dome", BuildDome);
    RegisterMeshTemplate("OfficeTower", BuildOfficeTower);
    RegisterMeshTemplate("ContainerStack", BuildContainerStack);
    RegisterMeshTemplate("ContainerYard", [](MeshBuilder& m) { BuildContainerYard(m, 5); });
    RegisterMeshTemplate("Tree", BuildTree);
    RegisterMeshTemplate("SmallBoat", BuildSmallBoat);
    RegisterMeshTemplate(
        "FuelPoint", [](MeshBuilder& m) { BuildServiceBuoy(m, kFuel); },
        [](GameObject& go) {
            // Looked up when the buoy is built, not when it is registered, so the decorator may be
            // installed after Register.
            if (servicePointDecorator) servicePointDecorator(go, ServiceKind::Refuel);
        });
    RegisterMeshTemplate(
        "RepairPoint", [](MeshBuilder& m) { BuildServiceBuoy(m, kRepair); },
        [](GameObject& go) {
            if (servicePointDecorator) servicePointDecorator(go, ServiceKind::Repair);
        });
    RegisterMeshTemplate("OilRigPlatform", BuildOilRig, [structures](GameObject& go) {
        for (float x : {-24.0f, 24.0f})
            for (float z : {-24.0f, 24.0f})
                AddBoxCollider(go, "Leg", {x, -9, z}, {5.2f, 62, 5.2f}, structures);
        // One box from 20 to 34 stands for both decks and the hall between them; the quarters,
        // helideck and derrick above have no collider.
        AddBoxCollider(go, "Deck", {0, 27, 0}, {64, 14, 64}, structures);
    });
    RegisterMeshTemplate("OilRigCrane", BuildOilRigCrane);
    RegisterMeshTemplate("OilRigFlare", BuildOilRigFlare);
    RegisterMeshTemplate("RigBuoy", BuildRigBuoy);
    // These two add their own objects and materials and lie outside "Buildings/", so they bypass
    // the mesh helper and have no catalogue entry.
    Resources::RegisterTemplate("ParkingSpaces/ParkingSpot", BuildParkingSpot);
    Resources::RegisterTemplate("Utils/SelectMissionPoint", BuildSelectMissionPoint);
}

} // namespace portolan
