/*
 * Loads each ship's graphics template and checks that its BoatVisual refers to the parts a sailing
 * ship needs and that the hull matches the catalogue. Two further tests work across ships: one
 * compares the designs so that no two have the same shape, the other loads one ship twice to see
 * which materials the copies share.
 */
#include <gtest/gtest.h>

#include <set>

#include "harbor/ship_models/ship_design.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "ship/anchor_animation_trigger.h"
#include "state/boat_characteristic.h"
#include "visual_fixture.h"

namespace portolan::testing {
namespace {

class ShipModelTest : public VisualTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShipModelTest, ModelHasEveryPartAtTheCatalogueLength) {
    const BoatName boat = BoatName(GetParam());
    const std::string name(ToString(boat));
    BoatVisual* v = Load(name.c_str());
    ASSERT_NE(v, nullptr);
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    // The body spans the catalogue's length (the raked stem adds nothing beyond it).
    const BoundingBox& b = v->bodyColor->GetRenderMesh()->bounds();
    // The tolerance grows with the ship: 2 m for a hull of 100 m.
    EXPECT_NEAR(b.size().z, float(row->length), float(row->length) * 0.02f) << name;
    EXPECT_EQ(v->bodyColor->sharedMaterials().size(), 5u);
    // More than four means at least five submeshes, enough for each of the five materials above to
    // have one.
    EXPECT_GT(v->bodyColor->GetRenderMesh()->subMeshCount(), 4);
    // A few thousand triangles per ship.
    EXPECT_GT(ShipModelTriangleCount(boat), 500);
    EXPECT_LT(ShipModelTriangleCount(boat), 9000) << name;
    EXPECT_TRUE(v->boatGraphic);
    EXPECT_TRUE(v->steeringWheel);
    EXPECT_TRUE(v->instinatiatePosition);
    EXPECT_FALSE(v->smokeParticleSystem.empty());
    EXPECT_TRUE(v->trailMainParticleSystem && v->trailParticleSystem && v->smokeDamageParticleSystem &&
                v->sparkleParticle);
    EXPECT_EQ(v->sideParticles.size(), 2u);
    EXPECT_EQ(v->flagRenderer.size(), 2u);
    EXPECT_TRUE(v->lightsCommon && v->lightsLow && v->lightsHigh);
    EXPECT_FALSE(v->interiorMaterials.empty());
    EXPECT_EQ(v->anchorPointsLeft.size(), 4u);
    EXPECT_EQ(v->anchorPointsRight.size(), 4u);
    EXPECT_TRUE(v->anchorChainLeft && v->anchorChainRight && v->anchorCamera);
    EXPECT_EQ(v->anchorSplashParticle.size(), 2u);
    // Has to stop the test on failure, because the next line dereferences the animator.
    ASSERT_TRUE(v->anchorAnimator);
    EXPECT_NE(v->anchorAnimator->gameObject().GetComponent<AnchorAnimationTrigger>(), nullptr);
    EXPECT_EQ(v->boatCameras.size(), 5u);
    // A camera is held as a template name, so a misspelt one would show up only on loading; here
    // it is looked up without being instantiated.
    for (const BoatCamera& c : v->boatCameras)
        EXPECT_TRUE(Resources::HasTemplate(c.camera)) << c.camera;
    ASSERT_EQ(v->bodyTextComponents.size(), 1u);
    EXPECT_FALSE(v->bodyTextComponents[0].texts.empty());
    // Only container ships carry containers as their cargo.
    EXPECT_EQ(bool(v->cargoObject), row->boatCategory == BoatCategory::Container) << name;
}

// The end of the range is excluded, so the ships are 0 to 10. GoogleTest needs a distinct name for
// each, made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryShip, ShipModelTest, ::testing::Range(0, 11), [](const ::testing::TestParamInfo<int>& p) {
    return std::string(ToString(BoatName(p.param)));
});

TEST_F(VisualTest, SiblingsDifferInShape) {
    // Heights, decks, funnels or cargo set each ship apart from the others of its kind.
    std::set<std::tuple<int, int, int, bool, bool>> shapes;
    for (int i = 0; i < kShipCount; ++i) {
        const ShipDesign& d = ShipDesignOf(BoatName(i));
        // Funnels and container tiers share one number: 2 funnels and 3 tiers give 23. This stays
        // unambiguous while there are fewer than 10 tiers.
        shapes.insert(
            {int(d.category), d.houseTiers, d.funnels * 10 + d.containerTiers, d.deckCranes, d.bridgeForward});
    }
    // Equal tuples collapse in the set, so eleven entries mean that no two ships agree in all five
    // values. A further ship changes this count and the parameter range above.
    EXPECT_EQ(shapes.size(), 11u);
}

TEST_F(VisualTest, ModelsShareTheirUnpaintedMaterialsButNotThePaint) {
    BoatVisual* a = Load("Tanker_Ship_0");
    BoatVisual* b = Load("Tanker_Ship_0");
    auto details = [](BoatVisual* v) {
        return v->boatGraphic->Find("Details")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    };
    // Compares the material objects, not their looks: two ships with one paint object would change
    // colour together.
    EXPECT_EQ(details(a), details(b));
    EXPECT_NE(a->bodyColor->sharedMaterials()[0], b->bodyColor->sharedMaterials()[0]);
}

} // namespace
} // namespace portolan::testing
