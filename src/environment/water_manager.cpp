/*
 * Builds the sea as a flat disc mesh and keeps its place and material in step with the ship, the
 * hour and the weather. Templates are registered first; the manager then instantiates the one for
 * the quality level and gives it a first look. After that there are two paths: the finer surfaces
 * carry a component that moves and colours them in its own Update, while the Low surface has none
 * and depends on calls to UpdateWater. Surfaces of one template share a cached mesh, but each gets
 * its own material.
 */
#include "environment/water_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/day_time_light_properties.h"
#include "environment/weather_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace portolan {

namespace {

// The radius of every surface, metres: past the clear fog's end, so its rim is never seen.
constexpr float kSeaRadius = 2600.0f;

// The sea's own colour, lit by the shader: blue by day, grey-green in rain, nearly black at night.
const Gradient& ClearSeaColor() {
    // Keys are hours divided by 24, so 4.8 sits at 0.2. The first and last colours are equal, so
    // the step from hour 24 to 0 shows no jump.
    static const Gradient g = {{0.0f, Color(0.006f, 0.02f, 0.045f)},       {4.8f / 24, Color(0.006f, 0.02f, 0.045f)},
                               {6.5f / 24, Color(0.05f, 0.13f, 0.22f)},    {9.0f / 24, Color(0.03f, 0.20f, 0.34f)},
                               {17.0f / 24, Color(0.03f, 0.19f, 0.33f)},   {19.5f / 24, Color(0.06f, 0.12f, 0.2f)},
                               {21.0f / 24, Color(0.006f, 0.02f, 0.045f)}, {1.0f, Color(0.006f, 0.02f, 0.045f)}};
    return g;
}
const Gradient& StormSeaColor() {
    static const Gradient g = {{0.0f, Color(0.005f, 0.01f, 0.015f)},       {5.0f / 24, Color(0.005f, 0.01f, 0.015f)},
                               {7.0f / 24, Color(0.05f, 0.08f, 0.09f)},    {17.5f / 24, Color(0.05f, 0.08f, 0.09f)},
                               {20.5f / 24, Color(0.005f, 0.01f, 0.015f)}, {1.0f, Color(0.005f, 0.01f, 0.015f)}};
    return g;
}

void BuildWater(GameObject& root, int segments, float glossiness, bool followsItself) {
    static std::shared_ptr<Mesh> meshes[3];
    // 32, 40 and 48 segments take slots 0, 1 and 2. A slot keeps the first mesh built for it: 36
    // segments would share slot 0 with 32, so a new count needs a slot of its own.
    std::shared_ptr<Mesh>& mesh = meshes[segments >= 48 ? 2 : segments >= 40 ? 1 : 0];
    if (!mesh) mesh = BuildSeaMesh(kSeaRadius, segments);
    auto material = Material::Create("Portolan/Water");
    material->SetFloat("_Glossiness", glossiness);
    if (followsItself) {
        // The scene fog hides the rim; the horizon blend only softens the far swell.
        material->SetFloat("_HorizonStart", 300.0f);
        material->SetFloat("_HorizonEnd", 2400.0f);
    } else {
        // No scene fog at this quality: the sea itself fades into the horizon before its rim.
        material->SetFloat("_WaveHeight", 0.25f);
        material->SetFloat("_HorizonStart", 150.0f);
        material->SetFloat("_HorizonEnd", 1500.0f);
    }
    root.AddComponent<MeshFilter>()->SetMesh(mesh);
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    // ApplyLook rewrites "_Glossiness" every frame from this field; without the copy the
    // component's default of 0.6 would replace the template's value.
    if (followsItself) root.AddComponent<WaterPlane>()->glossiness = glossiness;
}

DayTimeLightProperties* RunningDayTimeLight() {
    WeatherManager* weather = WeatherManager::Current();
    GameObject* light = weather ? weather->GetDirectionalLight() : nullptr;
    return light ? light->GetComponent<DayTimeLightProperties>() : nullptr;
}

} // namespace

// Vertex 0 is the centre; after it come the rings from the inside out, `segments` vertices each.
// `radius` must be above 0, because the centre's cell size is read from rings[1].
std::shared_ptr<Mesh> BuildSeaMesh(float radius, int segments) {
    segments = std::max(8, segments);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Sea");
    // Rings about as far apart as their segments are wide, so the cells are square and every ring
    // looks alike from the middle; no finer than a metre (the shortest wave is four), and spreading
    // out faster past a few hundred metres, where the grid carries no wave any more.
    const float step = 6.2831853f / float(segments);
    std::vector<float> rings = {0.0f};
    while (rings.back() < radius) {
        const float r = rings.back();
        // With 48 segments step is about 0.131: the first rings lie 1 m apart, and at r = 300 the
        // gap is 0.131 * 300 * 2, about 78.5 m. The min puts the last ring exactly on `radius`,
        // which also ends the loop.
        rings.push_back(std::min(radius, r + std::max(1.0f, step * r * (1.0f + r / 300.0f))));
    }
    // uv.x: how large a cell is round the vertex, metres; the shader leaves out the waves too short
    // for it.
    mesh->vertices.push_back({0, 0, 0});
    mesh->uv.push_back({rings[1], 0});
    for (size_t i = 1; i < rings.size(); ++i) {
        const float r = rings[i], outward = i + 1 < rings.size() ? rings[i + 1] - r : 0.0f;
        // The largest of the arc width and the gaps to both neighbouring rings counts. For a ring
        // at 300 m with 48 segments the arc is 39.3 m and the outward gap 78.5 m, so 78.5 is
        // stored. The outermost ring has no outward gap and uses 0.
        const float spacing = std::max({r * step, r - rings[i - 1], outward});
        for (int s = 0; s < segments; ++s) {
            const float a = float(s) * step;
            mesh->vertices.push_back({r * std::cos(a), 0, r * std::sin(a)});
            mesh->uv.push_back({spacing, 0});
        }
    }
    mesh->normals.assign(mesh->vertices.size(), Vector3::Up());
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 n = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
        // Turns the triangle so that its normal points up, which lets callers pass the corners in
        // either order. The first triangle of the centre fan has a normal with y = -r * r *
        // sin(step), so its b and c are swapped.
        if (n.y < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    const auto at = [segments](size_t ring, int s) {
        // Ring numbers start at 1, as the centre is no ring. The modulo closes the circle: with 48
        // segments, ring 2 and s = 48 give 1 + 48 + 0 = 49, the same vertex as s = 0.
        return uint32_t(1 + (ring - 1) * size_t(segments) + size_t(s % segments));
    };
    for (int s = 0; s < segments; ++s)
        add(0, at(1, s), at(1, s + 1));
    // Joins each ring to the next one out with two triangles per cell; the outermost ring has no
    // partner, so the loop stops one short.
    for (size_t i = 1; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            add(at(i, s), at(i + 1, s), at(i + 1, s + 1));
            add(at(i, s), at(i + 1, s + 1), at(i, s + 1));
        }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

void RegisterWaterTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // LoadWater builds its path from the same names, so both must change together. Registration
    // has to come before the first LoadWater.
    auto path = [](WaterTiles tile) { return "Water/" + std::string(ToString(tile)); };
    Resources::RegisterTemplate(path(WaterTiles::Water_Low),
                                [](GameObject& root) { BuildWater(root, 32, 0.4f, false); });
    Resources::RegisterTemplate(path(WaterTiles::Water_Medium),
                                [](GameObject& root) { BuildWater(root, 40, 0.6f, true); });
    Resources::RegisterTemplate(path(WaterTiles::Water_High),
                                [](GameObject& root) { BuildWater(root, 48, 0.8f, true); });
}

void WaterPlane::ApplyLook(Material& material, const DayTimeLightProperties& light, float hour, float d,
                           float glossiness) {
    static const int color = Shader::PropertyToID("_Color"), horizon = Shader::PropertyToID("_HorizonColor"),
                     height = Shader::PropertyToID("_WaveHeight"), length = Shader::PropertyToID("_WaveLength"),
                     sky = Shader::PropertyToID("_SkyColor"), gloss = Shader::PropertyToID("_Glossiness");
    // Full rain leaves a tenth of the glint: 0.6 becomes 0.06 at d = 0 and 0.33 at d = 0.5.
    material.SetFloat(gloss, glossiness * (0.1f + 0.9f * d));
    material.SetColor(color, BlendClearStorm(ClearSeaColor(), StormSeaColor(), hour / 24.0f, d));
    // The sea mirrors the low sky, which is the fog's colour.
    material.SetColor(horizon, light.GetFogColor(hour, d));
    material.SetColor(sky, light.GetSkyReflectionColor(hour, d));
    // Waves go from 0.35 high and 14 long in clear weather to 1.0 and 24 in rain; halfway, at d =
    // 0.5, they are 0.675 and 19.
    material.SetFloat(height, 0.35f * d + 1.0f * (1 - d));
    material.SetFloat(length, 14.0f * d + 24.0f * (1 - d));
}

void WaterPlane::Update() {
    // Moving comes before the light test, so the sea follows the ship even when there is no light
    // to colour it. Height stays 0 whatever the ship's own height.
    if (ship) {
        const Vector3 at = ship->position();
        transform().SetPosition({at.x, 0, at.z});
    }
    // Tried again each frame while empty, so the surface may exist before the weather does.
    if (!dayTimeLightProperties) dayTimeLightProperties = RunningDayTimeLight();
    const DayTimeLightProperties* light = dayTimeLightProperties.Get();
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!light || !renderer || !renderer->sharedMaterial()) return;
    ApplyLook(*renderer->sharedMaterial(), *light, light->CurrentHour(), light->CurrentStormDistance(), glossiness);
}

void WaterManager::LoadWater(QualityLevel q, DayTimeLightProperties* light) {
    quality = q;
    if (waterPlane) Destroy(waterPlane.Get());
    // Relies on QualityLevel and WaterTiles using the same numbers.
    const WaterTiles tile = WaterTiles(int(q));
    GameObject* water = Resources::Instantiate("Water/" + std::string(ToString(tile)));
    waterPlane = water;
    dayTimeLightProperties = light ? light : RunningDayTimeLight();
    // With waterPlane empty, the manager's other methods do nothing, so callers need no check of
    // their own.
    if (!water) {
        Log::Error("WaterManager: no sea surface \"Water/" + std::string(ToString(tile)) + "\"; sailing without one.");
        return;
    }
    waterMaterial = water->GetComponent<MeshRenderer>();
    updateWaterPosition = q == QualityLevel::Low;
    updateWaterHorizonColor = q == QualityLevel::Low;
    if (auto* plane = water->GetComponent<WaterPlane>()) plane->dayTimeLightProperties = dayTimeLightProperties.Get();
    // A first look before the first frame runs.
    if (DayTimeLightProperties* l = dayTimeLightProperties.Get())
        if (waterMaterial && waterMaterial->sharedMaterial()) {
            // The Low template has no WaterPlane and gets only its horizon colour here. The other
            // branch reads glossiness from that component, so a template used above Low must have
            // one.
            if (updateWaterHorizonColor)
                waterMaterial->sharedMaterial()->SetColor("_HorizonColor", l->GetWaterHorizonColor(l->CurrentHour()));
            else
                WaterPlane::ApplyLook(*waterMaterial->sharedMaterial(), *l, l->CurrentHour(), l->CurrentStormDistance(),
                                      water->GetComponent<WaterPlane>()->glossiness);
        }
}

// The reference is stored on the surface, not in the manager, so call this again after each
// LoadWater. It has no effect at Low, where UpdateWater supplies the position.
void WaterManager::SetShip(Transform* ship) {
    if (!waterPlane) return;
    if (auto* plane = waterPlane->GetComponent<WaterPlane>()) plane->ship = ship;
}

void WaterManager::SetWaterPosition(const Vector3& position) {
    // Works at every quality, but a finer surface with a ship goes back to that ship in its next
    // Update.
    if (waterPlane) waterPlane->transform().SetPosition({position.x, 0, position.z});
}

void WaterManager::UpdateWater(const Vector3& position) {
    if (!waterPlane) return;
    if (updateWaterPosition) waterPlane->transform().SetPosition({position.x, 0, position.z});
    if (updateWaterHorizonColor && dayTimeLightProperties && waterMaterial && waterMaterial->sharedMaterial()) {
        static const int horizon = Shader::PropertyToID("_HorizonColor"), sky = Shader::PropertyToID("_SkyColor");
        const float hour = dayTimeLightProperties->CurrentHour();
        Material& material = *waterMaterial->sharedMaterial();
        material.SetColor(horizon, dayTimeLightProperties->GetWaterHorizonColor(hour));
        // The factor 1 keeps the clear-weather reflection here, even in rain.
        material.SetColor(sky, dayTimeLightProperties->GetSkyReflectionColor(hour, 1));
    }
}

void WaterManager::ShowWaterPlane(bool val) {
    if (waterPlane) waterPlane->SetActive(val);
}

void WaterManager::OnDestroy() {
    // The surface was instantiated without a parent, so it must be destroyed explicitly.
    if (waterPlane) Destroy(waterPlane.Get());
}

} // namespace portolan
