/*
 * Runs the weather around the ship: clouds, fog, stars, the day-and-night light and the drops on
 * the water. Initialize builds the objects and registers the manager as the current one;
 * SetWeather then moves and recolours them and advances the rain on each call. Setting rain on or
 * off only changes a flag and the storm factor, which the colours use at once, while particle
 * counts and volume ramp toward their targets over later calls. Above Low quality a coroutine also
 * replaces clouds that have fallen too far away.
 */
#include "environment/weather_manager.h"

#include <algorithm>
#include <cmath>

#include "environment/day_time_light_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderable.h"

namespace portolan {

namespace {

Ref<WeatherManager> g_current;

// The renderers that take a colour: the object's own and its direct children's.
void CollectRenderers(GameObject& object, std::vector<Ref<Renderable>>& out) {
    // Emptied first, so a list can be collected again without duplicates.
    out.clear();
    if (auto* own = object.GetComponent<Renderable>()) out.emplace_back(own);
    for (Transform* child : object.transform().children())
        if (auto* r = child->gameObject().GetComponent<Renderable>()) out.emplace_back(r);
}

void SetEmisColor(const std::vector<Ref<Renderable>>& renderers, const Color& color) {
    static const int emis = Shader::PropertyToID("_EmisColor");
    for (const Ref<Renderable>& r : renderers)
        if (r) r->material().SetColor(emis, color);
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    // Height is ignored, since clouds float far above the ship and only their distance over the
    // water counts.
    return std::hypot(a.x - b.x, a.z - b.z);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself once it is within reach, with no rounding left over: from 95
    // toward 100 with a step of 10 the result is exactly 100. The equality tests in MakeItRain
    // depend on this.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace

WeatherManager* WeatherManager::Current() {
    return g_current.Get();
}

DayTimeLightProperties* WeatherManager::GetDayTimeLightProperties() const {
    return dayTimeLightProperties_.Get();
}
ParticleSystem* WeatherManager::RippleWater() const {
    return rippleWater_.Get();
}
ParticleSystem* WeatherManager::SplashWater() const {
    return splashWater_.Get();
}

float WeatherManager::TableMax(const std::vector<PrecipitationsParticle>& table, PrecipitationLevel level) {
    // The first row of the level wins. A level without a row takes the last row's value, and an
    // empty table gives 0, meaning no particles.
    for (const PrecipitationsParticle& row : table)
        if (row.precipitationLevel == level) return row.maxParticle;
    return table.empty() ? 0.0f : table.back().maxParticle;
}

void WeatherManager::Initialize(float currentHour, const Vector3& boatPos, QualityLevel quality) {
    // Set before anything is instantiated, so components created below can already find the
    // manager through Current().
    g_current = this;
    quality_ = quality;
    cloudsList_.clear();
    precipitationsList_.clear();
    distanceFromStorm_ = 1;

    // Low quality gets the fog object, the other levels the bed of clouds; the unused reference
    // stays empty and is tested later.
    if (quality == QualityLevel::Low) {
        useFog_ = true;
        fog_ = Resources::Instantiate(fogPrefab, &transform());
        if (fog_) CollectRenderers(*fog_, fogRenderers_);
    } else {
        cloudsBed_ = Resources::Instantiate(cloudsBedPrefab, &transform());
    }
    InstantiateStropiPloaie();

    // Stars: start invisible; the hour fades them in.
    stars_ = Resources::Instantiate(starsPrefab, &transform());
    if (stars_) starsRenderer_ = stars_->GetComponent<Renderable>();
    if (starsRenderer_) {
        Material& material = starsRenderer_->material();
        // The original colour is kept because UpdateStars starts from it each time and replaces
        // only the alpha.
        starsDefaultColor_ = material.GetColor("_TintColor");
        Color hidden = starsDefaultColor_;
        hidden.a = 0;
        material.SetColor("_TintColor", hidden);
    }

    // Made without a parent, unlike the fog and the stars, so OnDestroy has to remove it.
    directionalLightObject_ = Resources::Instantiate(directionalLightPrefab);
    if (directionalLightObject_)
        dayTimeLightProperties_ = directionalLightObject_->GetComponent<DayTimeLightProperties>();
    if (dayTimeLightProperties_)
        dayTimeLightProperties_->Initialize(currentHour, 1, quality);
    else
        Log::Error("WeatherManager: \"" + directionalLightPrefab +
                   "\" has no DayTimeLightProperties; no day and night.");

    hemisphereClouds_ = HemisphereCloudsProperties{};
    hemisphereClouds_.cloudsObject = Resources::Instantiate(hemisphereCloudsPrefab, &transform());
    if (hemisphereClouds_.cloudsObject) {
        hemisphereClouds_.parentParticle = hemisphereClouds_.cloudsObject->GetComponent<ParticleSystem>();
        CollectRenderers(*hemisphereClouds_.cloudsObject, domeRenderers_);
    }

    for (const WeatherCloudsProperties& kind : weatherPrecipitationsPrefabs) {
        GameObject* made = Resources::Instantiate(kind.cloudTemplate, &transform());
        if (!made) continue;
        made->SetActive(false);
        // The object goes into a copy, so the configured list keeps its entries as they were.
        WeatherCloudsProperties copy = kind;
        copy.cloudPrefab = made;
        precipitationsList_.push_back(copy);
    }
    if (!precipitationsList_.empty()) playerPrecipitation_ = precipitationsList_.front();

    // Defaults: the dome's first target, and clouds everywhere but at Low.
    if (hemisphereClouds_.parentParticle)
        maxParentParticle_ = float(hemisphereClouds_.parentParticle->main.maxParticles);
    NewHemisphereTarget();
    if (quality != QualityLevel::Low) {
        GenerateCloudsAtStart();
        StartCoroutine(CanGenerateCloud());
    }
    // Must come before SetWeather, which returns at once while this is false. The two calls below
    // give the scene its first look without waiting for a frame.
    initialized_ = true;
    SetDayTime(currentHour);
    SetWeather(currentHour, boatPos);
}

// Rebuilds the drops that hang on the ship. Old objects go first; without a ship none are made and
// the rest of the weather still works.
void WeatherManager::InstantiateStropiPloaie() {
    for (Ref<GameObject>* old : {&rippleObject_, &splashObject_})
        if (*old) Destroy(old->Get());
    rippleWater_.Reset();
    splashWater_.Reset();
    rippleObject_.Reset();
    splashObject_.Reset();
    currentRainParticle_ = currentRippleParticle_ = currentSplashParticle_ = 0;
    rainVolume_ = 0;
    // Clearing this makes MakeItRain take its targets afresh, so rain already falling ramps up
    // again from 0 on the new objects.
    lastSetPrecipitations_ = false;
    Transform* ship = playerShip_.Get();
    if (!ship) return;
    auto attach = [ship](const std::string& path, Ref<GameObject>& object, Ref<ParticleSystem>& system) {
        GameObject* made = Resources::Instantiate(path, ship);
        if (!made) return;
        made->transform().SetLocalPosition({0, 0.8f, 0});
        object = made;
        system = made->GetComponentInChildren<ParticleSystem>(true);
        if (system) {
            system->velocityOverLifetime.enabled = true;
            system->main.maxParticles = 0;
        }
        // Starts hidden with room for no particles; MakeItRain switches it on with the first
        // drops.
        made->SetActive(false);
    };
    attach(rippleWaterPrefab, rippleObject_, rippleWater_);
    attach(splashWaterPrefab, splashObject_, splashWater_);
}

WeatherType WeatherManager::RandomKind() const {
    if (weatherTypeArray.empty()) return WeatherType::ClearSky;
    // A kind listed twice comes up twice as often. The upper bound must be exclusive, or the index
    // could run past the end.
    return weatherTypeArray[size_t(Random::Range(0, int(weatherTypeArray.size())))];
}

void WeatherManager::SetCloudValues(WeatherType type, PrecipitationLevel level, float angle) {
    // Needs both a cloud source and a ship. If either is missing, or the source returns nothing,
    // no cloud is added and the list stays as it is.
    if (!cloudSource_ || !playerShip_) return;
    GameObject* cloud = cloudSource_(type, level);
    if (!cloud) return;
    const Transform& ship = *playerShip_;
    // The angle is relative to the ship's heading: 0 is straight ahead, 180 astern. Only x and z
    // of the direction are used, so a pitching ship does not lift the cloud.
    const Vector3 direction = Quaternion::Euler(0, angle, 0) * ship.forward();
    const Vector3 at =
        ship.position() + Vector3(direction.x * cloudInstantiateDistance, 0, direction.z * cloudInstantiateDistance);
    cloud->transform().SetPosition(at);
    const Vector3 local = cloud->transform().localPosition();
    // Height is set in local space after the world position, which fixes x and z; the distance
    // below is measured from the final place.
    cloud->transform().SetLocalPosition({local.x, 200, local.z});
    cloud->transform().SetLocalEulerAngles({0, float(Random::Range(0, 360)), 0});
    CloudsProperties placed;
    placed.cloud.weatherType = type;
    placed.cloud.precipitationsLevel = level;
    placed.cloud.cloudPrefab = cloud;
    placed.distanceToPlayer = HorizontalDistance(ship.position(), cloud->transform().position());
    CollectRenderers(*cloud, placed.renderers);
    cloudsList_.push_back(std::move(placed));
    // Shown only once it is placed, so it never appears at its former position.
    cloud->SetActive(true);
}

void WeatherManager::GenerateCloudsAtStart() {
    for (int i = 0; i < 8; ++i) {
        const WeatherType kind = RandomKind();
        const auto level = PrecipitationLevel(Random::Range(0, 3));
        // The first cloud is always dead ahead, as i is 0. The fourth, i = 3, lands from 15 up to
        // less than 180 degrees off the heading.
        SetCloudValues(kind, level, float(i * Random::Range(5, 60)));
    }
}

Routine WeatherManager::CanGenerateCloud() {
    for (;;) {
        float waited = 0;
        while (waited < 5) {
            co_await NextFrame();
            waited += Time::DeltaTime();
        }
        if (!playerShip_) continue;
        const Vector3 ship = playerShip_->position();
        // Runs backwards because erasing shifts the entries after i. Replacements are appended at
        // the end, so this pass does not visit them.
        for (int i = int(cloudsList_.size()) - 1; i >= 0; --i) {
            CloudsProperties& entry = cloudsList_[size_t(i)];
            GameObject* cloud = entry.cloud.cloudPrefab.Get();
            // A cloud object that no longer exists counts as very far away, so its entry is
            // replaced too.
            const float distance = cloud ? HorizontalDistance(ship, cloud->transform().position()) : 1e9f;
            // New clouds stand at cloudInstantiateDistance; the extra 200 keeps them from being
            // dropped as soon as the ship moves away a little.
            if (distance < cloudInstantiateDistance + 200) {
                entry.distanceToPlayer = distance;
                continue;
            }
            if (cloud) cloud->SetActive(false);
            // `entry` refers into this vector and must not be used after the erase.
            cloudsList_.erase(cloudsList_.begin() + i);
            co_await NextFrame();
            const WeatherType kind = RandomKind();
            const auto level = PrecipitationLevel(Random::Range(0, 3));
            SetCloudValues(kind, level, float(i * Random::Range(5, 60)));
        }
    }
}

void WeatherManager::NewHemisphereTarget() {
    const int lo = int(hemisphereClouds_.parentParticleLimit.x), hi = int(hemisphereClouds_.parentParticleLimit.y);
    hemisphereClouds_.parentParticleValue = Random::Range(lo, hi);
    const float current = hemisphereClouds_.parentParticle ? float(hemisphereClouds_.parentParticle->main.maxParticles)
                                                           : maxParentParticle_;
    // The whole way to the new target is stored, because UpdateHemisphere divides it by the
    // planned time to get a steady speed: 60 particles over 30 seconds make 2 per second.
    differenceParentParticle_ = std::fabs(current - float(hemisphereClouds_.parentParticleValue));
    maxParentParticle_ = current;
}

void WeatherManager::UpdateHemisphere(float dt) {
    ParticleSystem* dome = hemisphereClouds_.parentParticle.Get();
    if (!dome) return;
    // A target equal to the present count is harmless: the next call simply draws another.
    if (dome->main.maxParticles == hemisphereClouds_.parentParticleValue) {
        NewHemisphereTarget();
        return;
    }
    // The count is carried as a float. At 2 per second a frame of 0.016 s adds only 0.032, which
    // would round away each time if the integer in the particle system were the running value.
    maxParentParticle_ = MoveTowards(maxParentParticle_, float(hemisphereClouds_.parentParticleValue),
                                     differenceParentParticle_ / timeToUpdateHemisphereClouds * dt);
    dome->main.maxParticles = int(std::lround(maxParentParticle_));
}

void WeatherManager::SetDayTime(float currentHour) {
    if (dayTimeLightProperties_) dayTimeLightProperties_->SetDayTime(currentHour, distanceFromStorm_);
}

void WeatherManager::SetWeather(float currentHour, const Vector3& boatPos) {
    // Does nothing until Initialize has built the objects.
    if (!initialized_) return;
    const float dt = Time::DeltaTime();
    if (hemisphereClouds_.cloudsObject)
        hemisphereClouds_.cloudsObject->transform().SetPosition({boatPos.x, -88, boatPos.z});
    if (useFog_ && fog_) fog_->transform().SetPosition({boatPos.x, -1, boatPos.z});
    if (cloudsBed_) cloudsBed_->transform().SetPosition({boatPos.x, 0, boatPos.z});
    // Followers are moved first, then coloured; the rain step comes after the colours and does not
    // affect them, as the storm factor is set in SetIsRaining.
    UpdateHemisphere(dt);
    if (useFog_ && dayTimeLightProperties_)
        SetEmisColor(fogRenderers_, dayTimeLightProperties_->GetFogLowColor(currentHour, distanceFromStorm_));
    ColorClouds(currentHour);
    MakeItRain(dt);
    UpdateStars(currentHour, boatPos);
}

void WeatherManager::ColorClouds(float hour) {
    const DayTimeLightProperties* light = dayTimeLightProperties_.Get();
    if (!light) return;
    const Color clear = light->GetClearSkyCloudsColor(hour);
    const Color storm = light->GetStormSkyCloudsColor(hour, distanceFromStorm_);
    // Only ClearSky clouds take the clear colour; the other kinds take the storm colour, which
    // itself depends on the storm factor. The dome stays clear in any weather.
    for (const CloudsProperties& c : cloudsList_)
        SetEmisColor(c.renderers, c.cloud.weatherType == WeatherType::ClearSky ? clear : storm);
    SetEmisColor(domeRenderers_, clear);
}

void WeatherManager::UpdateStars(float hour, const Vector3& boatPos) {
    if (!stars_ || !starsRenderer_) return;
    stars_->transform().SetPosition(boatPos);
    // One full turn per game day: hour 6 gives 90 degrees, hour 18 gives 270.
    stars_->transform().SetEulerAngles({0, hour / 24.0f * 360.0f, 0});
    // Without a light the alpha is 0, which also switches the renderer off below.
    Color tint = starsDefaultColor_;
    // Rain clouds hide the stars.
    tint.a = dayTimeLightProperties_ ? dayTimeLightProperties_->GetStarsAlphaValue(hour) * distanceFromStorm_ : 0.0f;
    static const int tintId = Shader::PropertyToID("_TintColor");
    starsRenderer_->material().SetColor(tintId, tint);
    // By day the stars would cost seven hundred quads that add nothing.
    starsRenderer_->SetEnabled(tint.a > 0);
}

void WeatherManager::SetIsRaining(bool val) {
    const bool changed = val != isRaining_;
    isRaining_ = val;
    distanceFromStorm_ = val ? 0.0f : 1.0f;
    // Raised after the fields are written, so listeners read the new state, and only on a real
    // change: setting the same value twice raises nothing.
    if (changed) onRainChanged.Raise(val);
}

void WeatherManager::SetPrecipitationLevel(PrecipitationLevel level) {
    // Stores the full-rain counts only. MakeItRain copies them into its targets when rain begins,
    // so set the level before the first rainy call.
    precipitaionLevel_ = level;
    maxRainParticle_ = TableMax(rainParticles, level);
    maxRippleParticle_ = TableMax(rippleParticles, level);
    maxSplashParticle_ = TableMax(splashParticles, level);
}

void WeatherManager::MakeItRain(float dt) {
    if (isRaining_) {
        // Targets are taken once, at the change from dry to wet, and set to 0 once at the change
        // back.
        if (!lastSetPrecipitations_) {
            lastSetPrecipitations_ = true;
            targetRainParticle_ = maxRainParticle_;
            targetRippleParticle_ = maxRippleParticle_;
            targetSplashParticle_ = maxSplashParticle_;
            targetRainVolume_ = 1;
        }
        // The drops drift backwards past the moving ship; a paused game holds them still.
        const float k = particleSpeedPerKmh;
        const Vector3 drift = gamePaused_ ? Vector3::Zero() : Vector3(-shipVelocity_.x * k, 0, -shipVelocity_.z * k);
        for (ParticleSystem* system : {rippleWater_.Get(), splashWater_.Get()})
            if (system) {
                system->velocityOverLifetime.velocity.x = drift.x;
                system->velocityOverLifetime.velocity.z = drift.z;
            }
    } else if (lastSetPrecipitations_) {
        lastSetPrecipitations_ = false;
        targetRainParticle_ = targetRippleParticle_ = targetSplashParticle_ = targetRainVolume_ = 0;
    }
    // The four ramp together; test them all, so a rounding that lands one a hair early does not
    // leave the others short.
    if (currentRainParticle_ == targetRainParticle_ && currentRippleParticle_ == targetRippleParticle_ &&
        currentSplashParticle_ == targetSplashParticle_ && rainVolume_ == targetRainVolume_)
        return;
    // The floor avoids a division by zero when the ramp time is 0; the change is then practically
    // instant.
    const float ramp = std::max(moveTowardsTime, 1e-3f);
    // Each count moves by its own maximum per ramp time, so all reach full strength together: with
    // a maximum of 500, a ramp of 5 s and a frame of 0.02 s, the step is 2.
    currentRainParticle_ = MoveTowards(currentRainParticle_, targetRainParticle_, maxRainParticle_ / ramp * dt);
    currentRippleParticle_ = MoveTowards(currentRippleParticle_, targetRippleParticle_, maxRippleParticle_ / ramp * dt);
    currentSplashParticle_ = MoveTowards(currentSplashParticle_, targetSplashParticle_, maxSplashParticle_ / ramp * dt);
    rainVolume_ = MoveTowards(rainVolume_, targetRainVolume_, dt / ramp);
    // The rain count alone decides whether the drop objects are shown; with a maximum of 0 they
    // stay hidden whatever the other two tables say. The switch-off has to happen in the call that
    // lands on 0, as later calls return early above.
    const bool wet = currentRainParticle_ != 0;
    if (ParticleSystem* ripples = rippleWater_.Get())
        ripples->main.maxParticles = int(std::lround(currentRippleParticle_));
    if (ParticleSystem* splashes = splashWater_.Get())
        splashes->main.maxParticles = int(std::lround(currentSplashParticle_));
    for (GameObject* object : {rippleObject_.Get(), splashObject_.Get()}) {
        if (!object) continue;
        if (wet && !object->activeSelf()) object->SetActive(true);
        if (!wet && object->activeSelf()) object->SetActive(false);
    }
}

void WeatherManager::OnDestroy() {
    // Cleared only if this manager is still the current one; a newer one that has registered since
    // then stays in place.
    if (g_current.Get() == this) g_current.Reset();
    if (directionalLightObject_) Destroy(directionalLightObject_.Get());
    // The drops live on the ship, which may outlive the weather.
    for (GameObject* object : {rippleObject_.Get(), splashObject_.Get()})
        if (object) Destroy(object);
}

} // namespace portolan
