/*
 * Sets up a simple day or night scene: sky, fog, ambient light, a sun and one water surface. A
 * single test, IsSunDown, picks between two fixed sets of values, so nothing fades between them.
 * The sky part writes global render settings, while the sea keeps its look in its own material,
 * which can be replaced later through SetLook.
 */
#include "environment/sea_and_sky.h"

#include "environment/day_night.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace portolan {

Light* ApplySkyAndSun(float hour) {
    const bool night = IsSunDown(hour);
    // The colours go onto a clone, so the loaded "Skybox" keeps its own.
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
    // By day this equals the sky's equator colour, by night the sea's horizon colour in
    // SeaLook::ForHour; change them together.
    RenderSettings::fogColor = night ? Color(0.05f, 0.07f, 0.12f) : Color(0.78f, 0.85f, 0.92f);
    RenderSettings::fogStartDistance = 250;
    // Keep this below Sea::kHalfSize (2600), or the rim of the default surface shows.
    RenderSettings::fogEndDistance = 2200;

    // Every call creates another "Sun", so call this once per scene.
    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = night ? Color(0.45f, 0.5f, 0.7f) : Color(1.0f, 0.96f, 0.88f);
    light->intensity = night ? 0.25f : 1.1f;
    sun->transform().SetEulerAngles({night ? 30.0f : 42.0f, 55, 0});
    RenderSettings::sun = light;
    return light;
}

SeaLook SeaLook::ForHour(float hour) {
    // Only the two colours depend on the hour; wave height and horizon distances keep their
    // defaults.
    SeaLook look;
    if (IsSunDown(hour)) {
        look.color = Color(0.01f, 0.04f, 0.08f);
        look.horizonColor = Color(0.05f, 0.07f, 0.12f);
    } else {
        look.color = Color(0.04f, 0.22f, 0.38f);
        look.horizonColor = Color(0.55f, 0.72f, 0.85f);
    }
    return look;
}

Sea* Sea::Create(float hour, float halfSize) {
    // Cells of a few metres near the centre, growing toward the edge.
    auto mesh = Mesh::CreateGrid(2.0f, 2.0f, 64, 64);
    for (Vector3& v : mesh->vertices) {
        // The weights add up to 1, so u = 1 stays at halfSize. At u = 0.5 the factor is 0.06 +
        // 0.11 = 0.17, or 442 m of 2600.
        auto warp = [halfSize](float u) { return halfSize * (0.12f * u + 0.88f * u * u * u); };
        v = {warp(v.x), 0, warp(v.z)};
    }
    mesh->SetName("Sea");
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    GameObject* object = GameObject::Create("Water");
    Sea* sea = object->AddComponent<Sea>();
    // The material must exist before SetLook, which writes to it without a test.
    sea->material_ = Material::Create("Portolan/Water");
    sea->SetLook(SeaLook::ForHour(hour));
    object->AddComponent<MeshFilter>()->SetMesh(mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(sea->material_);
    return sea;
}

void Sea::SetLook(const SeaLook& look) {
    look_ = look;
    material_->SetColor("_Color", look.color);
    material_->SetColor("_HorizonColor", look.horizonColor);
    material_->SetFloat("_WaveHeight", look.waveHeight);
    material_->SetFloat("_HorizonStart", look.horizonStart);
    material_->SetFloat("_HorizonEnd", look.horizonEnd);
}

GameObject* CreateSea(float hour) {
    return &Sea::Create(hour)->gameObject();
}

} // namespace portolan
