#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace portolan {

class GameObject;
class Light;
class Material;

/// The open-sea look of a scene for a game hour (0 … 24): procedural sky, fog, ambient light and
/// the sun, with the night look while the sun is down (IsSunDown). Returns the sun.
Light* ApplySkyAndSun(float hour);

/// What the sea's material shows. The clock picks the look of the hour; the weather can blend in
/// its own and hand the result to Sea::SetLook.
struct SeaLook {
    Color color;
    Color horizonColor;
    float waveHeight = 0.3f; ///< metres
    /// Horizontal distance from the point of view, metres, over which far water takes the horizon
    /// colour, so that the sea meets the sky without a seam.
    float horizonStart = 50.0f;
    float horizonEnd = 600.0f;
    /// Clear weather at the game hour.
    static SeaLook ForHour(float hour);
};

/// The scene's one sea surface, the object "Water" at sea level: fine cells near its centre
/// growing toward the horizon, on the moving-wave water material. Keep it centred on the point of
/// view; the waves are laid out in world space, so moving it does not move the waves.
class Sea final : public Component {
public:
    /// Half the width of the default surface, metres: past the fog at sea level.
    static constexpr float kHalfSize = 2600.0f;
    /// Creates "Water" in the active scene with the look of the hour; views from high up need a
    /// larger `halfSize`.
    static Sea* Create(float hour, float halfSize = kHalfSize);

    void SetLook(const SeaLook& look);
    const SeaLook& look() const { return look_; }
    const std::shared_ptr<Material>& material() const { return material_; }

private:
    std::shared_ptr<Material> material_;
    SeaLook look_;
};

/// Sea::Create for the sailing scene and the ship viewer; returns the "Water" object.
GameObject* CreateSea(float hour);

} // namespace portolan
