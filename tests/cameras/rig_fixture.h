#pragma once
#include "cameras/generic_camera_script.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace portolan::testing {

/// A ship node with a watch point, and rigs built the way the templates build them.
class RigTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        ship = GameObject::Create("Ship");
        watch = GameObject::Create("watchPoint", &ship->transform());
        watch->transform().SetLocalPosition({0, 8, 0});
        // Frames of one physics step, so the rig's steps see that length.
        Frames(1, kStep);
    }

    template <class Rig> Rig* MakeRig(const char* name, Transform* parent = nullptr, const Vector3& cameraOffset = {}) {
        GameObject* root = GameObject::Create(name, parent);
        auto* rig = root->AddComponent<Rig>();
        GameObject* pivot = GameObject::Create("Pivot", &root->transform());
        GameObject* cam = GameObject::Create("Camera", &pivot->transform());
        cam->transform().SetLocalPosition(cameraOffset);
        rig->myCamera = cam->AddComponent<Camera>();
        rig->rotateAroundTransform = &pivot->transform();
        return rig;
    }

    void Init(GenericCameraScript* rig, const CameraProperties& props = {}) {
        rig->InitializeCamera(&watch->transform(), QualityLevel::High, nullptr, props, kLength, kBeam, kBackFocar,
                              -kBackFocar);
    }

    static constexpr float kLength = 100, kBeam = 16, kBackFocar = -30;
    GameObject* ship = nullptr;
    GameObject* watch = nullptr;
};

} // namespace portolan::testing
