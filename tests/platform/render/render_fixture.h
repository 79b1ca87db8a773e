/*
 * Gives the render tests a seeded engine with a 1280 by 720 headless renderer, plus helpers that
 * place a camera or a box in the scene. Tests build objects, run frames and then read the
 * renderer's counters and draw list.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "support/headless_engine.h"

namespace portolan::testing {

/// An empty engine with the headless renderer registered; frames step a fake 1/60 s clock.
class RenderTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        Random::InitState(1234);
        renderer = Renderer::CreateHeadless(1280, 720);
        Use(*renderer);
    }
    // The base shuts down first because Use got a reference to the renderer, which this class
    // owns.
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        renderer.reset();
    }
    static Camera* MakeCamera(const Vector3& position, const Vector3& lookAt, const char* name = "Camera") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().LookAt(lookAt);
        return go->AddComponent<Camera>();
    }
    static MeshRenderer* MakeBox(const char* name, const Vector3& position, const char* shader = "Portolan/Lit") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetMesh(Mesh::CreateBox());
        auto* r = go->AddComponent<MeshRenderer>();
        // Each box gets a material of its own; tests that need sharing must set it themselves.
        r->SetSharedMaterial(Material::Create(shader));
        return r;
    }

    std::unique_ptr<Renderer> renderer;
};

} // namespace portolan::testing
