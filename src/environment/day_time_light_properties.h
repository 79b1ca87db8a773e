#pragma once
#include <memory>

#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/render/gradient.h"

namespace portolan {

class Light;
class Material;

/// One look of the sky, clear or stormy. Gradients are read at the day fraction hour / 24.
struct DayNightAtmosphereProperties {
    Gradient nightDayColor;    ///< sun light
    Gradient ambientColor;     ///< ambient light
    Gradient nightDayFogColor; ///< scene fog
    Gradient fogLowColor;      ///< the low fog layer
    float fogDistance = 2200;  ///< fog end, metres
    Gradient cloudsColor;
};

/// The sky material's colours and curves; curves are read at the hour, gradients at hour / 24.
struct SkyProperties {
    LinearCurve skyGradientCurve;
    LinearCurve sunSizeCurve;
    Gradient sunTintColor;
    Gradient skyTopColor;
    Gradient skyMiddleColor;
    Gradient skyEquatorColor;
    Gradient skyGroundColor;
};

/// Turns an hour of the game clock and the storm factor d (1 clear, 0 in rain) into the sun's
/// angle and colour, the ambient light, the scene fog and the sky. Lives on the directional light
/// "Light/Game_Directional_Light"; the weather drives it every frame.
class DayTimeLightProperties final : public Component {
public:
    LinearCurve lightCurve;      ///< sun elevation as a share of 90 degrees, over the hour
    LinearCurve starsAlphaCurve; ///< over the hour
    Gradient horizonColor;       ///< the water's horizon at low quality
    DayNightAtmosphereProperties clearSky;
    DayNightAtmosphereProperties stormSky;
    SkyProperties skyProperties;

    /// The Mediterranean look this game ships with: warm dawns and dusks, a deep blue noon, a
    /// moonlit night, and a grey, close storm.
    void UseDefaultLook();

    /// Takes the light beside it, switches the scene fog on (not at Low, where the weather's fog
    /// layer stands in), makes a copy of "Skybox" the scene's sky and sets the hour.
    void Initialize(float hour, float stormDistance, QualityLevel quality);
    void SetDayTime(float hour, float distance);
    void SetAtmosphere(float hour, float distance);
    void SetSky(float hour);

    Color GetClearSkyCloudsColor(float hour) const;
    Color GetStormSkyCloudsColor(float hour, float distance) const;
    Color GetFogColor(float hour, float distance) const;
    Color GetFogLowColor(float hour, float distance) const;
    float GetStarsAlphaValue(float hour) const;
    Color GetWaterHorizonColor(float hour) const;
    /// The sky high up as the sea mirrors it: the sky's middle colour, greyed toward the fog in rain.
    Color GetSkyReflectionColor(float hour, float distance) const;

    /// The light's rotation about the horizontal axis, degrees, for the hour.
    float SunAngle(float hour) const;

    /// What the last SetDayTime was given: the sea surfaces and particle colours read it.
    float CurrentHour() const { return hour_; }
    float CurrentStormDistance() const { return distance_; }
    bool useFog = false;
    const std::shared_ptr<Material>& skyMat() const { return skyMat_; }
    Light* mainLight() const;

private:
    Ref<Light> mainLight_;
    std::shared_ptr<Material> skyMat_;
    float hour_ = 12;
    float distance_ = 1;
};

/// Blend of a clear and a storm gradient at day fraction t: clear x d + storm x (1 - d), every
/// channel including alpha.
Color BlendClearStorm(const Gradient& clear, const Gradient& storm, float t, float d);

} // namespace portolan
