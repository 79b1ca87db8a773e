// The weather's templates: the weather object, the sun, the cloud dome, the low fog, the stars,
// the rain drops and their ripples on the sea.
#include <cmath>

#include "environment/day_time_light_properties.h"
#include "environment/particle_colors.h"
#include "environment/water_manager.h"
#include "environment/weather_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace portolan {

namespace {

// Fixed pseudo-random numbers, so the sky is the same every night and the game's own random
// source is not drawn on.
struct StarNoise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

void BuildDirectionalLight(GameObject& root) {
    Light* light = root.AddComponent<Light>();
    light->intensity = 1.0f;
    root.AddComponent<DayTimeLightProperties>()->UseDefaultLook();
}

// A shell of big soft puffs far out: the sky's high cloud. The weather sets how many. Only the
// upper half is filled (the object's +z turned up): puffs under the sea would be drawn for nothing.
void BuildHemisphereClouds(GameObject& root) {
    root.transform().SetLocalEulerAngles({-90, 0, 0});
    auto* dome = root.AddComponent<ParticleSystem>();
    dome->main.maxParticles = 45;
    dome->main.startLifetime = {240, 360};
    dome->main.startSpeed = {0.5f, 2.0f};
    dome->main.startSize = {380, 620};
    dome->main.startColor = Color(1, 1, 1, 0.32f);
    dome->main.simulationSpace = ParticleSystemSimulationSpace::Local; // it travels with the ship
    dome->shape.shapeType = ParticleSystemShapeType::Hemisphere;
    dome->shape.radius = 1200;
    dome->shape.radiusThickness = 0.08f;
    dome->emission.rateOverTime = 0.2f;
    dome->colorOverLifetime.enabled = true;
    dome->colorOverLifetime.color = {
        {0, Color(1, 1, 1, 0)}, {0.15f, Color::White()}, {0.85f, Color::White()}, {1, Color(1, 1, 1, 0)}};
    auto material = Material::Create("Particles/Alpha Blended");
    dome->SetSharedMaterial(material);
    dome->Emit(dome->main.maxParticles); // the sky is not empty at the start
}

// A bank of low cloud along the horizon with a band of haze under it; their colours follow the
// hour once a second (CloudsBedColor, FogColor). Both are rings round their object.
void BuildCloudsBed(GameObject& root) {
    auto ring = [](ParticleSystem& system, int count, float radius, ParticleRange height, ParticleRange size,
                   float alpha, uint32_t seed) {
        system.main.maxParticles = count;
        system.main.loop = true;
        system.main.startLifetime = 1e6f; // placed once, they stay
        system.main.startSpeed = 0.0f;
        system.main.simulationSpace = ParticleSystemSimulationSpace::Local;
        system.emission.enabled = false;
        system.SetSharedMaterial(Material::Create("Particles/Alpha Blended"));
        StarNoise noise{seed};
        std::vector<ParticleSystem::Particle> placed(static_cast<size_t>(count));
        for (size_t i = 0; i < placed.size(); ++i) {
            const float a = (float(i) + noise.Next() * 0.6f) / float(placed.size()) * 2 * Mathf::PI;
            const float r = radius * (0.92f + 0.16f * noise.Next());
            placed[i].position = {std::cos(a) * r, height.min + (height.max - height.min) * noise.Next(),
                                  std::sin(a) * r};
            placed[i].velocity = {};
            placed[i].size = size.min + (size.max - size.min) * noise.Next();
            placed[i].color = Color(1, 1, 1, alpha);
            placed[i].lifetime = 1e6f;
        }
        system.SetParticles(placed);
    };
    ring(*root.AddComponent<ParticleSystem>(), 28, 1050, {70, 150}, {220, 340}, 0.55f, 0xBEDu);
    root.AddComponent<CloudsBedColor>();
    GameObject* haze = GameObject::Create("Haze", &root.transform());
    ring(*haze->AddComponent<ParticleSystem>(), 20, 950, {10, 40}, {260, 360}, 0.45f, 0x4A2Eu);
    haze->AddComponent<FogColor>();
}

// A ring of haze round the ship at the sea's rim, fading upward: at Low quality it stands in for
// the scene fog. Both windings, so it shows from inside whatever the renderer's front face.
void BuildFogLow(GameObject& root) {
    static std::shared_ptr<Mesh> mesh;
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        constexpr int kSegments = 48;
        const float radius = 1350, rows[] = {-5, 40, 140}, alpha[] = {1, 0.75f, 0};
        for (int i = 0; i <= kSegments; ++i) {
            const float a = float(i) / kSegments * 2 * Mathf::PI;
            for (int r = 0; r < 3; ++r) {
                mesh->vertices.push_back({std::cos(a) * radius, rows[r], std::sin(a) * radius});
                mesh->normals.push_back({-std::cos(a), 0, -std::sin(a)});
                mesh->uv.push_back({float(i) / kSegments, float(r) / 2});
                mesh->colors.push_back(Color(1, 1, 1, alpha[r]));
            }
        }
        for (int i = 0; i < kSegments; ++i)
            for (int r = 0; r < 2; ++r) {
                const uint32_t a = uint32_t(i * 3 + r), b = a + 3, c = a + 1, d = b + 1;
                for (uint32_t v : {a, b, d, a, d, c, a, d, b, a, c, d})
                    mesh->indices.push_back(v);
            }
        mesh->SetName("FogLow");
        mesh->RecalculateBounds();
        mesh->MarkChanged();
    }
    root.AddComponent<MeshFilter>()->SetMesh(mesh);
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Portolan/Unlit Transparent"));
}

// Points of light on the upper half of a far sphere, drawn as camera-facing dots in one call.
void BuildStars(GameObject& root) {
    static std::shared_ptr<Mesh> mesh;
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        StarNoise noise{0x51A7u};
        constexpr int kStars = 700;
        constexpr float kRadius = 1800;
        static const Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < kStars; ++i) {
            // Uniform over the dome above 4 degrees, so none sit in the horizon's haze.
            const float y = 0.07f + 0.93f * noise.Next(), a = noise.Next() * 2 * Mathf::PI;
            const float ring = std::sqrt(1 - y * y);
            const Vector3 p{std::cos(a) * ring * kRadius, y * kRadius, std::sin(a) * ring * kRadius};
            const float bright = noise.Next();
            const float size = 4.5f + 8.0f * bright * bright;
            const Color c = Color(0.8f + 0.2f * noise.Next(), 0.88f, 1.0f, 0.5f + 0.5f * bright);
            const uint32_t base = uint32_t(mesh->vertices.size());
            for (const Vector2& corner : kCorners) {
                mesh->vertices.push_back(p);
                mesh->normals.push_back({size, 0, 0});
                mesh->uv.push_back(corner);
                mesh->colors.push_back(c);
            }
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                mesh->indices.push_back(base + k);
        }
        mesh->SetName("Stars");
        mesh->RecalculateBounds();
        mesh->MarkChanged();
    }
    auto material = Material::Create("Particles/Additive");
    material->SetColor("_TintColor", Color(1, 1, 1, 1));
    material->SetFloat("_NoFog", 1);
    root.AddComponent<MeshFilter>()->SetMesh(mesh);
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// Light grey by day, dim at night, duller in rain: the drops' and ripples' colour.
void AddRainColour(GameObject& object) {
    auto* colour = object.AddComponent<ParticleColor>();
    colour->blendingColor = true;
    colour->particleColor = {{0, Color(0.25f, 0.28f, 0.35f)},     {0.22f, Color(0.25f, 0.28f, 0.35f)},
                             {0.3f, Color(0.85f, 0.88f, 0.92f)},  {0.8f, Color(0.85f, 0.88f, 0.92f)},
                             {0.88f, Color(0.25f, 0.28f, 0.35f)}, {1, Color(0.25f, 0.28f, 0.35f)}};
    colour->particleStormColor = {{0, Color(0.18f, 0.2f, 0.24f)},     {0.22f, Color(0.18f, 0.2f, 0.24f)},
                                  {0.3f, Color(0.7f, 0.74f, 0.8f)},   {0.8f, Color(0.7f, 0.74f, 0.8f)},
                                  {0.88f, Color(0.18f, 0.2f, 0.24f)}, {1, Color(0.18f, 0.2f, 0.24f)}};
}

// Drops falling round the ship from 70 m up; the box hangs above the template's root.
void BuildSplashWater(GameObject& root) {
    GameObject* drops = GameObject::Create("Drops", &root.transform());
    drops->transform().SetLocalPosition({0, 36, 0});
    auto* system = drops->AddComponent<ParticleSystem>();
    system->main.maxParticles = 0;
    system->main.startLifetime = {1.4f, 2.4f};
    system->main.startSpeed = 0.0f;
    system->main.startSize = {0.1f, 0.16f};
    system->main.startColor = Color(1, 1, 1, 0.5f);
    system->renderer.verticalStretch = 18; // streaks about two metres long
    system->main.simulationSpace = ParticleSystemSimulationSpace::World;
    system->shape.shapeType = ParticleSystemShapeType::Box;
    system->shape.boxSize = {180, 70, 180};
    system->emission.rateOverTime = 1400;
    system->velocityOverLifetime.enabled = true;
    system->velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
    system->velocityOverLifetime.velocity = {0, -30, 0};
    system->SetSharedMaterial(Material::Create("Particles/Additive"));
    AddRainColour(*drops);
}

// Short-lived rings of spray where the drops hit the sea round the ship.
void BuildRippleWater(GameObject& root) {
    auto* system = root.AddComponent<ParticleSystem>();
    system->main.maxParticles = 0;
    system->main.startLifetime = {0.35f, 0.7f};
    system->main.startSpeed = 0.0f;
    system->main.startSize = {0.36f, 0.72f};
    system->main.startColor = Color(1, 1, 1, 0.45f);
    system->main.simulationSpace = ParticleSystemSimulationSpace::World;
    system->shape.shapeType = ParticleSystemShapeType::Box;
    system->shape.boxSize = {160, 0.2f, 160};
    system->emission.rateOverTime = 5000;
    system->velocityOverLifetime.enabled = true;
    system->velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.size = {{0, 0.4f}, {1, 1.6f}};
    system->colorOverLifetime.enabled = true;
    system->colorOverLifetime.color = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
    system->SetSharedMaterial(Material::Create("Particles/Additive"));
    AddRainColour(root);
}

} // namespace

void RegisterEnvironmentTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterWaterTemplates();
    Resources::RegisterTemplate("Light/WeatherObject", [](GameObject& root) { root.AddComponent<WeatherManager>(); });
    Resources::RegisterTemplate("Light/Game_Directional_Light", BuildDirectionalLight);
    Resources::RegisterTemplate("Light/HemisphereClouds", BuildHemisphereClouds);
    Resources::RegisterTemplate("Light/FogLow", BuildFogLow);
    Resources::RegisterTemplate("Light/CloudsBed", BuildCloudsBed);
    Resources::RegisterTemplate("Light/Stars", BuildStars);
    Resources::RegisterTemplate("Light/SplashWater", BuildSplashWater);
    Resources::RegisterTemplate("Light/RippleWater", BuildRippleWater);
}

} // namespace portolan
