#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "common/state_enums.h"
#include "common/weather_clouds_properties.h"
#include "common/weather_enums.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

class DayTimeLightProperties;
class GameObject;
class Material;
class ParticleSystem;
class Renderable;
class Transform;

/// The cloud dome over the sea: a particle half shell whose count drifts slowly between its limits.
struct HemisphereCloudsProperties {
    Ref<GameObject> cloudsObject;
    Ref<ParticleSystem> parentParticle;
    Vector2 parentParticleLimit{10, 350};
    int parentParticleValue = 10;
};

/// The weather of the sailing scene. Eight clouds stand 1500 m round the ship and are renewed as
/// it leaves them behind; some carry rain. While the ship is in a rain cloud the drops and ripples
/// round it ramp up over three seconds and the sky turns stormy. Every frame it drives the light,
/// sky and fog (DayTimeLightProperties), colours the clouds, the dome and the low fog, and turns
/// the stars with the hour.
class WeatherManager final : public Component {
public:
    /// A pooled, inactive cloud of the kind; an empty handle when there is none. The sailing
    /// scene hands the world's cloud pool in through this.
    using CloudSource = std::function<GameObject*(WeatherType, PrecipitationLevel)>;

    struct CloudsProperties {
        WeatherCloudsProperties cloud;
        float distanceToPlayer = 0; ///< metres, horizontal
        /// The renderers that take the cloud's colour: its own and its direct children's.
        std::vector<Ref<Renderable>> renderers;
    };
    struct PrecipitationsParticle {
        PrecipitationLevel precipitationLevel;
        float maxParticle;
    };

    // Editor data: templates by resource path.
    std::string hemisphereCloudsPrefab = "Light/HemisphereClouds";
    std::vector<WeatherCloudsProperties> weatherPrecipitationsPrefabs;
    std::string rippleWaterPrefab = "Light/RippleWater";
    std::string splashWaterPrefab = "Light/SplashWater";
    std::string fogPrefab = "Light/FogLow";
    std::string starsPrefab = "Light/Stars";
    /// The cloud bank on the horizon, at Medium and High.
    std::string cloudsBedPrefab = "Light/CloudsBed";
    std::string directionalLightPrefab = "Light/Game_Directional_Light";

    float timeToUpdateHemisphereClouds = 10800;
    std::vector<WeatherType> weatherTypeArray{WeatherType::ClearSky, WeatherType::Rain,     WeatherType::ClearSky,
                                              WeatherType::ClearSky, WeatherType::ClearSky, WeatherType::ClearSky};
    float cloudInstantiateDistance = 1500;
    float moveTowardsTime = 3;
    float particleSpeedPerKmh = 1.2f;

    std::vector<PrecipitationsParticle> rainParticles{
        {PrecipitationLevel::Light, 1000}, {PrecipitationLevel::Medium, 1600}, {PrecipitationLevel::Heavy, 2400}};
    // A ripple costs a software renderer its two triangles more than its few pixels: fewer, a
    // little bigger (the template), look as wet.
    std::vector<PrecipitationsParticle> rippleParticles{
        {PrecipitationLevel::Light, 700}, {PrecipitationLevel::Medium, 1400}, {PrecipitationLevel::Heavy, 2000}};
    std::vector<PrecipitationsParticle> splashParticles{
        {PrecipitationLevel::Light, 1000}, {PrecipitationLevel::Medium, 1600}, {PrecipitationLevel::Heavy, 2000}};

    /// The running weather of the sailing scene, or nullptr.
    static WeatherManager* Current();

    /// Rain turned on or off; the sound side plays and stops the thunder on it.
    Event<bool> onRainChanged;

    /// Where clouds come from; set before Initialize (no source: no clouds).
    void SetCloudSource(CloudSource source) { cloudSource_ = std::move(source); }
    /// The ship the rain follows and the clouds are placed round.
    void SetPlayerShip(Transform* ship) { playerShip_ = ship; }
    /// The ship's velocity this frame and whether the game is paused: the drops drift against it.
    void SetShipMotion(const Vector3& velocity, bool paused) {
        shipVelocity_ = velocity;
        gamePaused_ = paused;
    }

    void Initialize(float currentHour, const Vector3& boatPos, QualityLevel quality);
    void SetDayTime(float currentHour);
    void SetWeather(float currentHour, const Vector3& boatPos);
    /// Puts the rain drops and ripples on the current ship (again after a change of ship).
    void InstantiateStropiPloaie();

    bool IsRaining() const { return isRaining_; }
    void SetIsRaining(bool val);
    PrecipitationLevel GetPrecipitationLevel() const { return precipitaionLevel_; }
    void SetPrecipitationLevel(PrecipitationLevel level);
    /// 0 … 1: how hard it rains on the ship now, with the ramps.
    float GetRainVolume() const { return rainVolume_; }
    /// The storm factor: 0 while it rains, 1 otherwise.
    float GetDistanceFromStorm() const { return distanceFromStorm_; }
    GameObject* GetDirectionalLight() const { return directionalLightObject_.Get(); }
    DayTimeLightProperties* GetDayTimeLightProperties() const;

    // What the tests and tools look at.
    const std::vector<CloudsProperties>& Clouds() const { return cloudsList_; }
    ParticleSystem* RippleWater() const;
    ParticleSystem* SplashWater() const;
    GameObject* Stars() const { return stars_.Get(); }
    GameObject* Fog() const { return fog_.Get(); }
    GameObject* CloudsBed() const { return cloudsBed_.Get(); }
    const HemisphereCloudsProperties& HemisphereClouds() const { return hemisphereClouds_; }
    float CurrentRippleParticle() const { return currentRippleParticle_; }
    float CurrentSplashParticle() const { return currentSplashParticle_; }
    float CurrentRainParticle() const { return currentRainParticle_; }
    bool UsesFog() const { return useFog_; }

    void OnDestroy() override;

private:
    void SetCloudValues(WeatherType type, PrecipitationLevel level, float angle);
    void GenerateCloudsAtStart();
    Routine CanGenerateCloud();
    void NewHemisphereTarget();
    void UpdateHemisphere(float dt);
    void ColorClouds(float hour);
    void UpdateStars(float hour, const Vector3& boatPos);
    void MakeItRain(float dt);
    WeatherType RandomKind() const;
    static float TableMax(const std::vector<PrecipitationsParticle>& table, PrecipitationLevel level);

    CloudSource cloudSource_;
    Ref<Transform> playerShip_;
    Vector3 shipVelocity_;
    bool gamePaused_ = false;
    QualityLevel quality_ = QualityLevel::Medium;
    bool initialized_ = false;

    Ref<DayTimeLightProperties> dayTimeLightProperties_;
    Ref<GameObject> directionalLightObject_;
    HemisphereCloudsProperties hemisphereClouds_;
    bool useFog_ = false;
    Ref<GameObject> fog_;
    std::vector<Ref<Renderable>> fogRenderers_;
    std::vector<Ref<Renderable>> domeRenderers_;
    std::vector<CloudsProperties> cloudsList_;
    std::vector<WeatherCloudsProperties> precipitationsList_;
    WeatherCloudsProperties playerPrecipitation_;
    Ref<ParticleSystem> rippleWater_, splashWater_;
    Ref<GameObject> rippleObject_, splashObject_; // the templates' roots on the ship
    Ref<GameObject> stars_;
    Ref<GameObject> cloudsBed_;
    Ref<Renderable> starsRenderer_;
    Color starsDefaultColor_ = Color::White();

    bool isRaining_ = false;
    PrecipitationLevel precipitaionLevel_ = PrecipitationLevel::Light;
    float maxRainParticle_ = 1000, maxRippleParticle_ = 1000, maxSplashParticle_ = 1000;
    float currentRainParticle_ = 0, currentRippleParticle_ = 0, currentSplashParticle_ = 0;
    float targetRainParticle_ = 0, targetRippleParticle_ = 0, targetSplashParticle_ = 0, targetRainVolume_ = 0;
    float rainVolume_ = 0;
    bool lastSetPrecipitations_ = false;
    float maxParentParticle_ = 20;
    float differenceParentParticle_ = 0;
    float distanceFromStorm_ = 1;
};

/// Registers the weather object "Light/WeatherObject", the light "Light/Game_Directional_Light",
/// the dome, low fog, stars, drops and ripples, and the sea surfaces (idempotent).
void RegisterEnvironmentTemplates();

} // namespace portolan
