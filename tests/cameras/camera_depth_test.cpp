#include <gtest/gtest.h>

#include <string>

#include "cameras/drop_camera.h"
#include "cameras/exterior_camera.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "rig_fixture.h"
#include "ship/ship_engine_templates.h"

namespace portolan::testing {
namespace {

// How far apart two depths `distance` away must be for a 24-bit depth buffer to tell them apart.
float DepthStep(const Camera& camera, float distance) {
    const float n = camera.nearClipPlane, f = camera.farClipPlane;
    return distance * distance * (f - n) / (f * n * float(1 << 24));
}

// The ship models keep faces of different looks 2 cm apart; a step of a quarter of that leaves
// them a few depth values apart at the far end of the ship.
constexpr float kLargestStep = 0.005f;

class CameraDepthTest : public RigTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RigTest::SetUp();
        RegisterShipGraphicsTemplates();
        boat = BoatName(GetParam());
        length = ShipEngineTuningOf(boat).length;
        beam = ShipEngineTuningOf(boat).beam;
    }
    template <class Rig> Rig* FromTemplate(const char* kind) {
        GameObject* root = Resources::Instantiate(ShipCameraTemplatePath(boat, kind));
        Rig* rig = root ? root->GetComponent<Rig>() : nullptr;
        if (rig)
            rig->InitializeCamera(&watch->transform(), QualityLevel::High, nullptr, ShipCameraProperties(boat), length,
                                  beam, -length * 0.3f, length * 0.3f);
        return rig;
    }
    Vector3 Bow() const { return watch->transform().position() + ship->transform().forward() * (length / 2); }
    Vector3 Stern() const { return watch->transform().position() - ship->transform().forward() * (length / 2); }

    BoatName boat = BoatName::Tanker_Ship_0;
    float length = 0, beam = 0;
};

TEST_P(CameraDepthTest, OutsideRigsTellTheShipsDetailsApartAtTheirFarthest) {
    // The orbit zoomed right out, astern: the bow is the farthest part of the ship.
    auto* orbit = FromTemplate<ExteriorCamera>("Exterior");
    ASSERT_NE(orbit, nullptr);
    for (int i = 0; i < 100; ++i)
        orbit->ZoomCamera(1);
    orbit->SetCameraAtStart(90);
    for (int i = 0; i < 50; ++i) {
        Frames(1, kStep);
        orbit->Follow({}, {}, 0);
    }
    const Camera& orbitCamera = *orbit->myCamera;
    const float toBow = Vector3::Distance(orbitCamera.transform().position(), Bow());
    EXPECT_LE(DepthStep(orbitCamera, toBow), kLargestStep) << "orbit " << toBow << " m from the bow";
    // Nothing of the ship comes inside the near plane.
    EXPECT_LT(orbitCamera.nearClipPlane, toBow - length);

    // The drop camera just before it jumps ahead again, the ship past it: the stern is farthest.
    auto* drop = FromTemplate<DropCamera>("Drop");
    ASSERT_NE(drop, nullptr);
    const Vector3 placed = drop->transform().position();
    const Vector3 away = (watch->transform().position() - placed).Normalized();
    const float shipDistance = Vector3::Distance(placed, watch->transform().position());
    ship->transform().SetPosition(ship->transform().position() + away * (drop->repositionDistance - 1 - shipDistance));
    drop->Follow({}, {}, 0);
    ASSERT_EQ(drop->transform().position(), placed) << "the drop camera jumped";
    const float toStern = Vector3::Distance(placed, Stern());
    EXPECT_LE(DepthStep(*drop->myCamera, toStern), kLargestStep) << "drop camera " << toStern << " m from the stern";
}

INSTANTIATE_TEST_SUITE_P(EveryShip, CameraDepthTest, ::testing::Range(0, kShipCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(ToString(BoatName(p.param)));
                         });

} // namespace
} // namespace portolan::testing
