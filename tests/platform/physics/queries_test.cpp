/*
 * Checks raycasts and overlap queries against height fields, meshes, boxes and spheres, covering
 * distance limits, layer masks, triggers, moved or scaled objects and bad input. Shapes sit at
 * positions that allow the expected distance to be worked out by hand. Queries run directly from
 * the test body, often with no step after a change, so they also show that colliders follow their
 * transforms without waiting for the simulation. Where a table of cases is used, misses are listed
 * beside hits so that a filter which lets everything through fails too.
 */
#include <algorithm>
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/mesh_collider.h"

namespace portolan::testing {
namespace {

class QueriesTest : public PhysicsTest {};

// A 6 x 4 grid, 10 m cells, heights on the plane y = 0.1 x + 0.2 z (local metres), placed at (100, 0, 50).
HeightFieldCollider* SlopedField(int layer) {
    GameObject* go = GameObject::Create("Land");
    go->SetLayer(layer);
    go->transform().SetPosition({100, 0, 50});
    std::vector<float> heights;
    // Row by row with x fastest: sample (2, 3) has index 3 * 6 + 2 = 20 and height 2 + 6 = 8. Six
    // by four samples make five by three cells, so the field covers x = 100 to 150 and z = 50 to
    // 80.
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 6; ++x)
            heights.push_back(0.1f * float(x) * 10.0f + 0.2f * float(z) * 10.0f);
    auto* field = go->AddComponent<HeightFieldCollider>();
    EXPECT_TRUE(field->SetHeights(6, 4, heights, 10.0f));
    return field;
}

TEST_F(QueriesTest, RaycastOnHeightFieldFindsTheSurfaceWithinDistanceAndMask) {
    HeightFieldCollider* field = SlopedField(Physics::NameToLayer("Map"));
    const int map = Physics::GetMask({"Map"});
    const int bot = Physics::GetMask({"Bot"});
    struct Case {
        Vector3 origin;
        float maxDistance;
        int mask;
        bool hits;
        // Taken from the plane in local coordinates: world (115, 75) is local (15, 25), giving 1.5
        // + 5 = 6.5. With the axes swapped it would be 2.5 + 3 = 5.5.
        float height; // expected world y of the hit
    };
    // Sample points chosen off the grid lines; x and z weigh differently, so a swapped grid shows.
    const Case cases[] = {
        {{115, 50, 75}, 100, map, true, 6.5f},
        {{142, 50, 53}, 100, Physics::AllLayers, true, 4.8f},
        {{115, 50, 75}, 40, map, false, 0},  // the surface is 43.5 m below
        {{115, 50, 75}, 100, bot, false, 0}, // wrong layer
        {{99, 50, 75}, 100, map, false, 0},  // just outside the grid
        {{115, 50, 75}, 100, Physics::DefaultRaycastLayers, true, 6.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, Vector3::Down(), hit, c.maxDistance, c.mask);
        // Checked before the details, because a miss leaves nothing meaningful in hit to compare.
        ASSERT_EQ(got, c.hits) << c.origin.x << "," << c.origin.z << " max " << c.maxDistance;
        if (!got) continue;
        EXPECT_EQ(hit.collider.Get(), field);
        EXPECT_NEAR(hit.point.y, c.height, 1e-3f);
        EXPECT_NEAR(hit.distance, c.origin.y - c.height, 1e-3f);
        // For y = 0.1 x + 0.2 z the upward normal is (-0.1, 1, -0.2), scaled to unit length. A dot
        // product near 1 means the two directions agree.
        Vector3 expectedNormal = Vector3(-0.1f, 1.0f, -0.2f).Normalized();
        EXPECT_NEAR(Vector3::Dot(hit.normal, expectedNormal), 1.0f, 1e-4f);
    }
}

TEST_F(QueriesTest, RaycastOnMeshAndBoxHonoursMaskAndDistance) {
    // A 10 x 10 wall in the mesh's local xy plane, turned 90 degrees so it faces -x at x = 0.
    GameObject* wallObject = GameObject::Create("Wall");
    wallObject->SetLayer(Physics::NameToLayer("Map"));
    wallObject->transform().SetPosition({0, 0, 30});
    // A yaw of 90 degrees lays the mesh's local x along world z, so the wall covers z = 25 to 35
    // and y = 0 to 10.
    wallObject->transform().SetEulerAngles({0, 90, 0});
    auto* wall = wallObject->AddComponent<MeshCollider>();
    ASSERT_TRUE(wall->SetMesh({{-5, 0, 0}, {5, 0, 0}, {5, 10, 0}, {-5, 10, 0}}, {0, 1, 2, 0, 2, 3}));
    GameObject* crate = Box("Crate", {-10, 5, 30}, {2, 2, 2}, Physics::NameToLayer("Bot"));

    struct Case {
        Vector3 origin;
        int mask;
        float maxDistance;
        GameObject* expected;
        // The crate's near face is at x = -11, 9 m from the origin of the ray, and the wall is 20
        // m away. A Map mask looks through the crate, a limit of 19.5 stops just short of the
        // wall, and the ray at y = 9, z = 27 passes outside the crate.
        float distance;
    };
    const Case cases[] = {
        {{-20, 5, 30}, Physics::AllLayers, 100, crate, 9},
        {{-20, 5, 30}, Physics::GetMask({"Map"}), 100, wallObject, 20},
        {{-20, 5, 30}, Physics::GetMask({"Map"}), 19.5f, nullptr, 0},
        {{-20, 5, 40}, Physics::AllLayers, 100, nullptr, 0}, // beside the wall
        {{-20, 9, 27}, Physics::GetMask({"Map", "Bot"}), 100, wallObject, 20},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, {1, 0, 0}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.expected != nullptr) << c.origin.y << "," << c.origin.z;
        if (!got) continue;
        EXPECT_EQ(&hit.collider->gameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }

    // The direction has length 2, and the hits must still lie at their true places. Results are
    // expected nearest first, crate before wall.
    auto all = Physics::RaycastAll({-20, 5, 30}, {2, 0, 0}, 100, Physics::AllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->gameObject(), crate);
    EXPECT_EQ(all[1].collider.Get(), wall);
    EXPECT_NEAR(all[1].point.x, 0.0f, 1e-3f);
}

TEST_F(QueriesTest, TriggersAreSkippedUnlessAsked) {
    GameObject* volume = Box("Volume", {0, 0, 10}, {4, 4, 4});
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* wall = Box("Wall", {0, 0, 20}, {4, 4, 1});
    RaycastHit hit;
    // The volume's face at z = 8 is nearer than the wall's at 19.5, so reaching the wall proves
    // the trigger was skipped.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_EQ(&hit.collider->gameObject(), wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit, 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->gameObject(), volume);
    // The probe sits right at the volume's centre, yet the default setting returns nothing.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(QueriesTest, OverlapSphereFiltersByLayerAndFindsBodyParts) {
    const int map = Physics::NameToLayer("Map"), bot = Physics::NameToLayer("Bot");
    GameObject* block = Box("Block", {0, 0, 0}, {1, 1, 1}, map);
    GameObject* buoy = Ball("Buoy", {3, 0, 0}, 0.5f, bot);
    Box("Far", {10, 0, 0}, {1, 1, 1}, bot);
    // A body made of two parts on child objects; only the right-hand one is near the probe.
    GameObject* ship = GameObject::Create("Ship");
    ship->transform().SetPosition({20, 0, 0});
    Body(ship);
    Box("Port", {18, 0, 0}, {1, 1, 1}, bot, &ship->transform());
    GameObject* starboard = Box("Starboard", {22, 0, 0}, {1, 1, 1}, bot, &ship->transform());

    // Sorts the names, so the comparison does not depend on the order in which the query returns
    // colliders.
    auto names = [](const std::vector<Ref<Collider>>& found) {
        std::vector<std::string> out;
        for (const auto& c : found)
            out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // Block ends at x = 0.5 and Buoy begins at 2.5, both 1 m from the probe's centre: a radius of
    // 1.2 reaches them, 0.9 reaches neither.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f)), (Names{"Block", "Buoy"}));
    // Masks hold one bit per layer, so a layer number has to be shifted before it is passed.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f, 1 << bot)), (Names{"Buoy"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f)), Names{});
    // The probe reaches back to x = 22.2 and Starboard ends at 22.5. Port ends at 18.5, so parts
    // of one body are found separately.
    EXPECT_EQ(names(Physics::OverlapSphere({23, 0, 0}, 0.8f, 1 << bot)), (Names{"Starboard"}));
    EXPECT_TRUE(Physics::CheckSphere({3, 0, 0}, 0.1f, 1 << bot));
    EXPECT_FALSE(Physics::CheckSphere({3, 0, 0}, 0.1f, 1 << map));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({22, 10, 0}, Vector3::Down(), hit, 20, 1 << bot));
    EXPECT_EQ(&hit.collider->gameObject(), starboard);
    // The collider sits on a child, but the hit reports the body on its parent.
    EXPECT_EQ(hit.rigidbody(), ship->GetComponent<Rigidbody>());
    (void)block;
    (void)buoy;
}

TEST_F(QueriesTest, ColliderMovedByCodeIsFoundWhereItNowIs) {
    // The world map slides under the ship: a static collider and a child of a moved parent.
    GameObject* map = GameObject::Create("WorldMap");
    GameObject* rock = Box("Rock", {0, 0, 10}, {2, 2, 2}, 0, &map->transform());
    GameObject* reef = Box("Reef", {30, 0, 0}, {2, 2, 2});
    // One step with the colliders at their first positions, so the queries after the move would
    // expose a stale place.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    // Only the parent is moved; the rock follows to z = 50 and its near face to 49. No step runs
    // before the next ray.
    map->transform().SetPosition({0, 0, 40});
    reef->transform().SetPosition({-30, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_EQ(&hit.collider->gameObject(), rock);
    EXPECT_NEAR(hit.distance, 49.0f, 1e-3f);
    // The reef must be gone from its old side as well as present on the new one.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Right(), 100));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Left(), 100));

    // Moving every frame from a component: the query in the same frame sees the new place.
    map->transform().SetPosition({0, 0, 0});
    for (int frame = 1; frame <= 5; ++frame) {
        // The rock advances 3 m per pass from z = 10, so after pass 5 its face is at 9 + 15 = 24.
        map->transform().Translate({0, 0, 3}, false);
        Steps(1);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
        EXPECT_NEAR(hit.distance, 9.0f + 3.0f * float(frame), 1e-3f) << frame;
    }
}

TEST_F(QueriesTest, ScaleOfTheObjectAndItsParentsScalesTheShape) {
    GameObject* world = GameObject::Create("World");
    world->transform().SetLocalScale({2, 2, 2});
    GameObject* crate = Box("Crate", {0, 0, 10}, {1, 1, 1}, 0, &world->transform());
    // Multiplied with the parent's scale this gives (2, 2, 6) in the world.
    crate->transform().SetLocalScale({1, 1, 3}); // 1 x 1 x 1 box, 6 m deep in the world
    crate->GetComponent<BoxCollider>()->SetCenter({0, 0, 0.25f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    // The centre offset is scaled too: 0.25 * 6 = 1.5 moves the middle to 11.5, and half the depth
    // brings the near face to 8.5.
    EXPECT_NEAR(hit.distance, 10.0f + 0.25f * 6.0f - 3.0f, 1e-3f);
    // Coming from behind finds the far face at 14.5, so depth and offset are tested separately.
    ASSERT_TRUE(Physics::Raycast({0, 0, 100}, Vector3::Back(), hit));
    EXPECT_NEAR(hit.point.z, 10.0f + 0.25f * 6.0f + 3.0f, 1e-3f);
    crate->transform().SetLocalScale({1, 1, 1}); // scale changes are noticed too
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    // World depth is now 2, so the middle is at 10.5 and the near face at 9.5.
    EXPECT_NEAR(hit.distance, 10.0f + 0.25f * 2.0f - 1.0f, 1e-3f);
}

TEST_F(QueriesTest, BadInputHitsNothingAndLogs) {
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Zero(), 100));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, NAN}, 100));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), -1));
    // Infinity is a valid limit, unlike the negative one above, and finds the wall.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), INFINITY));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, NAN).empty());

    // Captures from here on, so the messages checked below come from the mask, mesh and field
    // calls.
    LogCapture log;
    // An unknown name adds no bit, while the known one keeps its own.
    EXPECT_EQ(Physics::GetMask({"Map", "NoSuchLayer"}), 1 << 8);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    GameObject* go = GameObject::Create("Broken");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Index 2 points past the two vertices given.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    auto* field = go->AddComponent<HeightFieldCollider>();
    // A 3 x 3 grid needs nine heights, and three are given.
    EXPECT_FALSE(field->SetHeights(3, 3, {1, 2, 3}, 1));
    EXPECT_TRUE(log.Contains("out of range"));
    EXPECT_TRUE(log.Contains("does not match"));
    Steps(2); // colliders without shapes stay out of the scene
    EXPECT_FALSE(Physics::Raycast({0.5f, 5, 0.5f}, Vector3::Down(), 10));
}

} // namespace
} // namespace portolan::testing
