/*
 * Tints particle renderers through "_EmisColor", with colours that follow the game hour. Two of
 * the components keep a reference to the day-and-night light, found at Start if none was assigned,
 * and poll it from an endless coroutine. The third counts time in Update, asks the running weather
 * for its light and storm factor, and samples its own gradients.
 */
#include "environment/particle_colors.h"

#include "environment/day_time_light_properties.h"
#include "environment/weather_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/renderable.h"

namespace portolan {

namespace {

DayTimeLightProperties* WeatherDayTimeLight() {
    WeatherManager* weather = WeatherManager::Current();
    GameObject* light = weather ? weather->GetDirectionalLight() : nullptr;
    return light ? light->GetComponent<DayTimeLightProperties>() : nullptr;
}

void SetOwnEmisColor(GameObject& object, const Color& color, bool children) {
    // The property id is looked up on the first call and kept for the later ones.
    static const int emis = Shader::PropertyToID("_EmisColor");
    if (auto* own = object.GetComponent<Renderable>()) own->material().SetColor(emis, color);
    if (!children) return;
    for (Transform* child : object.transform().children())
        if (auto* r = child->gameObject().GetComponent<Renderable>()) r->material().SetColor(emis, color);
}

} // namespace

void FogColor::Start() {
    // An assigned light wins. The search runs only here, so without an assigned light the weather
    // must be running by now; Refresh does not search again.
    if (!dayTimeLightProperties) dayTimeLightProperties = WeatherDayTimeLight();
    StartCoroutine(Refresh());
}

Routine FogColor::Refresh() {
    for (;;) {
        if (const DayTimeLightProperties* light = dayTimeLightProperties.Get())
            SetOwnEmisColor(gameObject(), light->GetFogColor(light->CurrentHour(), 1), false);
        co_await WaitForSeconds(restartCourutine);
    }
}

void CloudsBedColor::Start() {
    if (!dayTimeLightProperties) dayTimeLightProperties = WeatherDayTimeLight();
    StartCoroutine(Refresh());
}

Routine CloudsBedColor::Refresh() {
    for (;;) {
        if (const DayTimeLightProperties* light = dayTimeLightProperties.Get())
            SetOwnEmisColor(gameObject(), light->GetClearSkyCloudsColor(light->CurrentHour()), false);
        co_await WaitForSeconds(restartCourutine);
    }
}

void ParticleColor::OnEnable() {
    if (WeatherManager::Current()) elapsedTime = 0;
}

void ParticleColor::Update() {
    WeatherManager* weather = WeatherManager::Current();
    if (!weather) return;
    elapsedTime += Time::DeltaTime();
    if (elapsedTime < restartCourutine) return;
    elapsedTime = 0; // once a second, not every frame from the first second on
    const DayTimeLightProperties* light = weather->GetDayTimeLightProperties();
    // Without a light the hour counts as noon, so t = 0.5. At hour 18, t = 0.75.
    const float hour = light ? light->CurrentHour() : 12.0f;
    // The storm factor d is 1 in clear weather and 0 in rain.
    const float t = hour / 24.0f, d = weather->GetDistanceFromStorm();
    const Color color =
        blendingColor ? BlendClearStorm(particleColor, particleStormColor, t, d) : particleColor.Evaluate(t);
    SetOwnEmisColor(gameObject(), color, true);
}

} // namespace portolan
