#include "environment/sea_and_sky.h"

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace portolan {

bool IsNightHour(float hour) {
    return hour > 20.5f || hour < 5.5f;
}

Light* ApplySkyAndSun(float hour) {
    const bool night = IsNightHour(hour);
    auto sky = Material::Load("Skybox")->Clone();
    if (night) {
        sky->SetColor("_SkyTopColor", Color(0.01f, 0.02f, 0.06f));
        sky->SetColor("_SkyMidColor", Color(0.03f, 0.05f, 0.12f));
        sky->SetColor("_SkyEquatorColor", Color(0.08f, 0.1f, 0.18f));
        sky->SetColor("_GroundColor", Color(0.02f, 0.02f, 0.04f));
        sky->SetFloat("_SunSize", 0.02f);
    } else {
        sky->SetColor("_SkyTopColor", Color(0.10f, 0.30f, 0.70f));
        sky->SetColor("_SkyMidColor", Color(0.35f, 0.58f, 0.88f));
        sky->SetColor("_SkyEquatorColor", Color(0.78f, 0.85f, 0.92f));
        sky->SetColor("_GroundColor", Color(0.30f, 0.34f, 0.38f));
        sky->SetFloat("_SunSize", 0.05f);
    }
    RenderSettings::skybox = sky;
    RenderSettings::ambientLight = night ? Color(0.08f, 0.09f, 0.14f) : Color(0.40f, 0.43f, 0.50f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = night ? Color(0.05f, 0.07f, 0.12f) : Color(0.78f, 0.85f, 0.92f);
    RenderSettings::fogStartDistance = 250;
    RenderSettings::fogEndDistance = 2200;

    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = night ? Color(0.45f, 0.5f, 0.7f) : Color(1.0f, 0.96f, 0.88f);
    light->intensity = night ? 0.25f : 1.1f;
    sun->transform().SetEulerAngles({night ? 30.0f : 42.0f, 55, 0});
    RenderSettings::sun = light;
    return light;
}

GameObject* CreateSea(float hour) {
    const bool night = IsNightHour(hour);
    auto water = Material::Create("Portolan/Water");
    water->SetColor("_Color", night ? Color(0.01f, 0.04f, 0.08f) : Color(0.04f, 0.22f, 0.38f));
    water->SetColor("_HorizonColor", night ? Color(0.05f, 0.07f, 0.12f) : Color(0.55f, 0.72f, 0.85f));
    water->SetFloat("_WaveHeight", 0.3f);
    // Cells of a few metres near the ship, growing toward the horizon.
    constexpr float kHalf = 2600.0f;
    auto mesh = Mesh::CreateGrid(2.0f, 2.0f, 64, 64);
    for (Vector3& v : mesh->vertices) {
        auto warp = [](float u) { return kHalf * (0.12f * u + 0.88f * u * u * u); };
        v = {warp(v.x), 0, warp(v.z)};
    }
    mesh->SetName("Sea");
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    GameObject* sea = GameObject::Create("Water");
    sea->AddComponent<MeshFilter>()->SetMesh(mesh);
    sea->AddComponent<MeshRenderer>()->SetSharedMaterial(water);
    return sea;
}

} // namespace portolan
