/*
 * Builds a tanker from its graphics template, hands a camera list to a CameraManager and checks
 * the result: which rigs exist and in what order, cycling, the listener, shake, teardown and layer
 * distances. SetUp prepares the ship, the manager and the listener, and each manager test then
 * calls Initialise itself, since the list can differ. SwitchCamera takes an index from 0, while
 * GetIntCurrentCamera counts from 1. The last two tests need no manager and drive a single rig or
 * component on the bare RigTest fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cameras/camera_manager.h"
#include "cameras/drop_camera.h"
#include "cameras/exterior_camera.h"
#include "cameras/exterior_deck_camera.h"
#include "cameras/exterior_fixed_camera.h"
#include "cameras/interior_camera.h"
#include "cameras/look_at_camera.h"
#include "harbor/boat_visual.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "rig_fixture.h"

namespace portolan::testing {
namespace {

// A ship with its real graphics template and camera list.
class CameraManagerTest : public RigTest {
protected:
    // The templates are registered before Instantiate asks for one by path. If the graphics object
    // is null, the fatal assertion ends SetUp and gtest skips the test body, so no test runs with
    // a null visual or manager.
    void SetUp() override {
        RigTest::SetUp();
        RegisterShipGraphicsTemplates();
        GameObject* graphics = Resources::Instantiate("Boats/Graphics/Tanker_Ship_0", &ship->transform());
        ASSERT_NE(graphics, nullptr);
        visual = graphics->GetComponent<BoatVisual>();
        manager = GameObject::Create("LevelManager")->AddComponent<CameraManager>();
        listener = &GameObject::Create("ListenerHolder")->transform();
    }
    void Initialise(const std::vector<BoatCamera>& list) {
        manager->InitializeCameraManager(&watch->transform(), list, 0, QualityLevel::High, listener,
                                         ShipCameraProperties(BoatName::Tanker_Ship_0), 105, 17, -30, 30);
    }
    // Counts rigs whose Camera component is enabled. The cycling test expects exactly 1 after each
    // switch, which catches both a camera left on and a switch that leaves none.
    int EnabledCameras() const {
        int n = 0;
        for (auto& rig : manager->allCameras)
            n += rig->myCamera->enabled() ? 1 : 0;
        return n;
    }
    // Searches depth first, starting with the node itself, and returns the first match in child
    // order, so with duplicate names the earlier branch wins. The result is null when no node has
    // the name.
    static Transform* FindDeep(Transform& t, const std::string& name) {
        if (t.gameObject().name() == name) return &t;
        for (Transform* child : t.children())
            if (Transform* found = FindDeep(*child, name)) return found;
        return nullptr;
    }
    BoatVisual* visual = nullptr;
    CameraManager* manager = nullptr;
    Transform* listener = nullptr;
    // It is a fixture member because gtest destroys the fixture only after TearDown, whereas a
    // local in the test body would already be gone by then.
    std::unique_ptr<Renderer> renderer; // outlives the engine's systems list
};

TEST_F(CameraManagerTest, EveryShipGetsFiveRigsInOrderAndTheButtonCyclesThem) {
    Initialise(visual->boatCameras);
    // Fatal, because the lines below index the list from 0 to 4.
    ASSERT_EQ(manager->maxCameras, 5);
    // Names a rig by its dynamic type. A null or unexpected rig gives "?", so a wrong list shows
    // up as a readable mismatch in the comparison.
    auto kind = [&](int i) -> std::string {
        GenericCameraScript* rig = manager->allCameras[size_t(i)].Get();
        if (dynamic_cast<ExteriorCamera*>(rig)) return "Exterior";
        if (dynamic_cast<InteriorCamera*>(rig)) return "Interior";
        if (dynamic_cast<ExteriorDeckCamera*>(rig)) return "Deck";
        if (dynamic_cast<ExteriorFixedCamera*>(rig)) return "Fixed";
        if (dynamic_cast<DropCamera*>(rig)) return "Drop";
        return "?";
    };
    EXPECT_EQ((std::vector<std::string>{kind(0), kind(1), kind(2), kind(3), kind(4)}),
              (std::vector<std::string>{"Exterior", "Interior", "Deck", "Fixed", "Drop"}));
    std::vector<int> shown;
    std::vector<bool> interior, fixed;
    // Values are recorded before the button is pressed, so the first entry is the state right
    // after initialisation and the sixth, after five presses, shows the wrap back to 1.
    for (int press = 0; press < 6; ++press) {
        shown.push_back(manager->GetIntCurrentCamera());
        interior.push_back(manager->IsInteriorCamera());
        fixed.push_back(manager->IsFixedCamera());
        EXPECT_EQ(EnabledCameras(), 1);
        EXPECT_EQ(manager->GetActiveCamera(), manager->activeCamera->myCamera.Get());
        EXPECT_TRUE(manager->GetActiveCamera()->enabled());
        manager->NextCamera();
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(interior, (std::vector<bool>{false, true, false, false, false, false}));
    // Only the drop camera, fifth in the list, reports itself as fixed; the ExteriorFixedCamera in
    // fourth place does not.
    EXPECT_EQ(fixed, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(CameraManagerTest, ThreeRigsWrapAndAMissingRigIsLeftOut) {
    // The entry that cannot be loaded sits second, not last, so the rigs after it have to close
    // the gap: four entries give three cameras numbered 1 to 3.
    std::vector<BoatCamera> list = {
        visual->boatCameras[0], {nullptr, "Cameras/NoSuchRig"}, visual->boatCameras[1], visual->boatCameras[2]};
    Initialise(list);
    ASSERT_EQ(manager->maxCameras, 3);
    std::vector<int> shown;
    for (int press = 0; press < 4; ++press) {
        // Here the press comes before the reading, so the sequence starts at 2 and wraps after 3.
        manager->NextCamera();
        shown.push_back(manager->GetIntCurrentCamera());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(CameraManagerTest, TheListenerRidesWithTheActiveRigNotTheLastOne) {
    Initialise(visual->boatCameras);
    manager->SwitchCamera(1); // the bridge
    Frames(1, kStep);
    // The camera position is read after UpdateCamera, so the listener is compared with where the
    // rig stands once the update is done.
    manager->UpdateCamera({}, {}, 0);
    const Vector3 bridgeCamera = manager->GetActiveCamera()->transform().position();
    EXPECT_LT(Vector3::Distance(listener->position(), bridgeCamera), 1e-4f);
    manager->SwitchCamera(4); // the drop camera, last in the list
    // No frame runs between the switch and this call, so UpdateCamera alone has to bring the
    // listener over to the new rig.
    manager->UpdateCamera({}, {}, 0);
    EXPECT_LT(Vector3::Distance(listener->position(), manager->GetActiveCamera()->transform().position()), 1e-4f);
}

TEST_F(CameraManagerTest, ShakeGoesToTheActiveRigAndDestroyingRemovesEverything) {
    Initialise(visual->boatCameras);
    manager->StartCameraShake();
    EXPECT_TRUE(manager->activeCamera->shakeCamera);
    EXPECT_FALSE(manager->allCameras[1]->shakeCamera);
    // Weak handles are taken while the rigs still exist, because the manager and its list are
    // destroyed too and cannot be asked afterwards.
    std::vector<Ref<GameObject>> rigs;
    for (auto& rig : manager->allCameras)
        rigs.push_back(&rig->gameObject());
    Ref<CameraManager> handle = manager;
    manager->DestroyAllCameras();
    // The handles are checked one frame after the call, so the test does not require the objects
    // to vanish inside DestroyAllCameras.
    Frames(1);
    for (auto& rig : rigs)
        EXPECT_FALSE(rig);
    EXPECT_FALSE(handle);
}

TEST_F(CameraManagerTest, EveryRigCutsThePropLayersAtTheirDistancesAndTheShipsPropsLieOnThem) {
    renderer = Renderer::CreateHeadless(1280, 720);
    Use(*renderer);
    Initialise(visual->boatCameras);
    struct Layer {
        const char* name;
        float distance;
    };
    // These are the full distances, which hold at High, the quality Initialise passes in; lower
    // qualities scale them down.
    const Layer layers[] = {{"PropsSmall", 35},          {"NonReflectedSmall", 35}, {"PropsMedium", 100},
                            {"NonReflectedMedium", 100}, {"PropsLarge", 600},       {"NonReflectedLarge", 600}};
    for (auto& rig : manager->allCameras)
        for (const Layer& l : layers) {
            const int layer = Physics::NameToLayer(l.name);
            // The number is used as an index next, and a negative one cast to size_t would be
            // huge. Zero is refused as well, because it is the Default layer, which has no
            // distance of its own.
            ASSERT_GT(layer, 0) << l.name;
            EXPECT_EQ(rig->myCamera->layerCullDistances[size_t(layer)], l.distance) << l.name;
        }
    const std::pair<const char*, const char*> props[] = {
        {"SteeringWheel", "PropsSmall"},
        {"FlagStaff", "PropsMedium"},
        {"AnchorLeft", "PropsMedium"},
        {"NavigationBulbs", "NonReflectedMedium"},
        {"FlagStern", "NonReflectedLarge"},
        {"LetteringStarboard", "NonReflectedLarge"},
        {"Body", "Default"},
    };
    for (const auto& [part, layer] : props) {
        Transform* found = FindDeep(visual->transform(), part);
        ASSERT_NE(found, nullptr) << part;
        EXPECT_EQ(Physics::LayerToName(found->gameObject().layer()), layer) << part;
    }
    // From astern the wheel on the bridge is beyond 35 m: not drawn, while the hull is.
    manager->SwitchCamera(0);
    Frames(2, kStep);
    // The wheel lies on PropsSmall and is cut at 35, while the hull lies on Default and is not cut
    // by a layer distance.
    EXPECT_FALSE(visual->steeringWheel->gameObject().GetComponent<MeshRenderer>()->isVisible());
    EXPECT_TRUE(visual->bodyColor->isVisible());
    // Confirms that distance culling took place, since an object can also be invisible for being
    // outside the view.
    EXPECT_GT(renderer->stats().culledByDistance, 0);
}

TEST_F(RigTest, LowerQualitiesDrawThePropsLessFar) {
    auto* rig = MakeRig<ExteriorFixedCamera>("Fixed");
    const std::pair<QualityLevel, float> cases[] = {
        {QualityLevel::Low, 0.5f}, {QualityLevel::Medium, 0.75f}, {QualityLevel::High, 1.0f}};
    for (const auto& [quality, share] : cases) {
        // The same rig goes through all three qualities in turn, so each call must start from the
        // full distances. PropsSmall becomes 17.5, then 26.25, then 35; scaling the previous
        // result instead would give 13.125 at Medium.
        rig->SetCameraLayers(quality);
        const auto& d = rig->myCamera->layerCullDistances;
        EXPECT_FLOAT_EQ(d[size_t(Physics::NameToLayer("PropsSmall"))], 35 * share) << int(quality);
        EXPECT_FLOAT_EQ(d[size_t(Physics::NameToLayer("NonReflectedMedium"))], 100 * share) << int(quality);
        EXPECT_FLOAT_EQ(d[size_t(Physics::NameToLayer("PropsLarge"))], 600 * share) << int(quality);
        EXPECT_EQ(d[0], 0.0f) << "the Default layer keeps the far plane";
    }
}

TEST_F(RigTest, LookAtCameraFacesTheMainCameraEveryFrameOrOnce) {
    GameObject* eye = GameObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 0, -10});
    GameObject* every = GameObject::Create("Every");
    every->transform().SetPosition({5, 0, 0});
    every->AddComponent<LookAtCamera>();
    GameObject* once = GameObject::Create("Once");
    once->transform().SetPosition({-5, 0, 0});
    // The flag is set after the component exists but before the first frame runs.
    once->AddComponent<LookAtCamera>()->lookOnlyOnAwake = true;
    Frames(1);
    // Gives 1 when the object's forward axis runs along the line from the eye to the object, that
    // is, pointing away from the eye.
    auto facing = [&](GameObject* o) {
        return Vector3::Dot(o->transform().forward(),
                            (o->transform().position() - eye->transform().position()).Normalized());
    };
    EXPECT_NEAR(facing(every), 1, 1e-4f);
    EXPECT_NEAR(facing(once), 1, 1e-4f);
    eye->transform().SetPosition({0, 20, 30});
    Frames(1);
    EXPECT_NEAR(facing(every), 1, 1e-4f);
    // The eye has moved to the other side and higher up, so the direction kept from the first
    // frame now gives about -0.68.
    EXPECT_LT(facing(once), 0.9f);
}

} // namespace
} // namespace portolan::testing
