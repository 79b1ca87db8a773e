#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "common/enum_names.h"
#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

class DayTimeLightProperties;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;

/// The sea surface templates, by quality: "Water/" + the member name.
enum class WaterTiles { Water_Low = 0, Water_Medium = 1, Water_High = 2 };

template <> struct EnumNames<WaterTiles> {
    static constexpr std::array<std::string_view, 3> names = {"Water_Low", "Water_Medium", "Water_High"};
};

/// The sea of the finer surfaces: it follows the ship every frame and takes its colours and
/// waves from the hour and the weather — calm and blue by day, dark and rough in rain, always
/// fading into the fog at the horizon.
class WaterPlane final : public Component {
public:
    /// What the surface centres on; empty: it stays where it is put.
    Ref<Transform> ship;
    /// The day-and-night component it reads; found through the weather when empty.
    Ref<DayTimeLightProperties> dayTimeLightProperties;

    void Update() override;
    /// How brightly the sun glints on this surface in clear weather; rain dulls it.
    float glossiness = 0.6f;

    /// Colours, waves and glint for the hour and storm factor (1 clear, 0 rain) onto the material.
    static void ApplyLook(Material& material, const DayTimeLightProperties& light, float hour, float d,
                          float glossiness = 0.6f);
};

/// Places the sea surface of the quality level and, at Low only, moves it with the ship and tints
/// its horizon; the finer surfaces do both themselves (WaterPlane).
class WaterManager final : public Component {
public:
    QualityLevel quality = QualityLevel::Medium;
    Ref<GameObject> waterPlane;
    bool updateWaterPosition = false;
    bool updateWaterHorizonColor = false;
    Ref<DayTimeLightProperties> dayTimeLightProperties;
    Ref<MeshRenderer> waterMaterial;

    /// Builds "Water/" + the WaterTiles name of `quality`; `light` is the weather's day-and-night
    /// component (nullptr: found through the running weather).
    void LoadWater(QualityLevel quality, DayTimeLightProperties* light = nullptr);
    /// The ship the finer surfaces follow by themselves.
    void SetShip(Transform* ship);
    void SetWaterPosition(const Vector3& position);
    void UpdateWater(const Vector3& position);
    void ShowWaterPlane(bool val);
    void OnDestroy() override;
};

/// The sea surfaces' mesh: a disc of `radius` in rings of `segments`, its cells square and growing
/// with the distance from the centre (where the eye is); each vertex's uv.x is the size of its cells.
std::shared_ptr<Mesh> BuildSeaMesh(float radius, int segments);

/// Registers "Water/Water_Low", "Water/Water_Medium" and "Water/Water_High" (idempotent).
void RegisterWaterTemplates();

} // namespace portolan
