/*
 * Holds the time-of-day look as key tables and applies it to the light, the global render settings
 * and the component's own sky material. UseDefaultLook fills the tables, and Initialize must come
 * after it because it ends by sampling them through SetDayTime. SetDayTime then sets atmosphere,
 * sky and light angle together for one hour and one storm factor. Colours that change in rain are
 * mixed from a clear and a storm table. The const getters sample the same tables for clouds, fog,
 * stars and water without changing any state.
 */
#include "environment/day_time_light_properties.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace portolan {

namespace {

// Day fractions of the hours the look is keyed on.
constexpr float Hr(float hour) {
    // Places a gradient key: 6 o'clock becomes 0.25. The readers divide the hour by the same 24,
    // so keys and lookups line up. Curves take plain hours and must not go through this.
    return hour / 24.0f;
}

// The horizon of a clear day: the sea fades into it and the sky's haze is made of it, so the
// clear fog, the water's horizon and the sky's equator share these keys.
Gradient ClearHorizon() {
    // The keys at 0 and 24 carry the same colour, so nothing jumps when the clock wraps at
    // midnight. Keep each such pair equal when retuning a table.
    return {{Hr(0), Color(0.045f, 0.06f, 0.11f)},     {Hr(4.8f), Color(0.045f, 0.06f, 0.11f)},
            {Hr(5.5f), Color(0.40f, 0.32f, 0.40f)},   {Hr(6.1f), Color(0.96f, 0.72f, 0.64f)},
            {Hr(7.3f), Color(0.90f, 0.84f, 0.80f)},   {Hr(9.5f), Color(0.74f, 0.83f, 0.90f)},
            {Hr(16), Color(0.76f, 0.84f, 0.90f)},     {Hr(18.2f), Color(0.92f, 0.76f, 0.58f)},
            {Hr(19.4f), Color(0.97f, 0.56f, 0.30f)},  {Hr(20.3f), Color(0.50f, 0.28f, 0.28f)},
            {Hr(21.2f), Color(0.045f, 0.06f, 0.11f)}, {Hr(24), Color(0.045f, 0.06f, 0.11f)}};
}

// Grey rain: the light is flat, the fog close; dawn and dusk keep a trace of warmth.
Gradient StormHorizon() {
    // Equal keys at 8 and 17.5 hold one flat grey through the day.
    return {{Hr(0), Color(0.045f, 0.05f, 0.07f)},    {Hr(4.8f), Color(0.045f, 0.05f, 0.07f)},
            {Hr(6.2f), Color(0.36f, 0.33f, 0.33f)},  {Hr(8), Color(0.44f, 0.46f, 0.49f)},
            {Hr(17.5f), Color(0.44f, 0.46f, 0.49f)}, {Hr(19.4f), Color(0.38f, 0.31f, 0.29f)},
            {Hr(20.8f), Color(0.06f, 0.06f, 0.08f)}, {Hr(24), Color(0.045f, 0.05f, 0.07f)}};
}

Gradient WithAlpha(Gradient g, float alpha) {
    // Changes the by-value copy, so the caller's gradient keeps its alpha. With the same alpha on
    // each key, opacity stays constant while the colour moves through the day.
    for (auto& key : g.keys)
        key.color.a = alpha;
    return g;
}

} // namespace

Color BlendClearStorm(const Gradient& clear, const Gradient& storm, float t, float d) {
    // The factor is not clamped here, so callers must keep d within 0 to 1. At d = 0.25 the result
    // is a quarter of the clear colour plus three quarters of the storm colour.
    return clear.Evaluate(t) * d + storm.Evaluate(t) * (1 - d);
}

// Replaces every table of the component, so custom keys have to be set after this call and before
// Initialize, or they miss the first SetDayTime.
void DayTimeLightProperties::UseDefaultLook() {
    // The sun rises at 6 from the near horizon, stands overhead at 13:30 and sets at 20:30 on the
    // far side; at night the same light is a low moon.
    lightCurve = {{0, 0.36f},    {1.5f, 0.40f}, {5.4f, 0.04f}, {6, 0.0f},     {9, 0.55f},
                  {13.5f, 1.0f}, {17, 0.58f},   {20.5f, 0.0f}, {21.2f, 0.1f}, {24, 0.36f}};
    // Stars are gone by 5.9, just before the sun's elevation reaches zero at 6, and start to
    // return at 20.4, just before it reaches zero again at 20.5.
    starsAlphaCurve = {{0, 1}, {4.6f, 1}, {5.9f, 0}, {20.4f, 0}, {21.6f, 1}, {24, 1}};
    horizonColor = ClearHorizon();

    const Color moon(0.26f, 0.30f, 0.46f);
    // One light plays both sun and moon, so its evening colour change sits around the zero
    // elevation at 20.5: dull red at 20.4, moon blue by 21.1, while the light is still low. Moving
    // these keys means moving those of lightCurve too.
    clearSky.nightDayColor = {{Hr(0), moon},
                              {Hr(4.9f), moon},
                              {Hr(5.8f), Color(0.85f, 0.55f, 0.48f)},
                              {Hr(6.6f), Color(1.0f, 0.80f, 0.66f)},
                              {Hr(8.5f), Color(1.0f, 0.93f, 0.83f)},
                              {Hr(13), Color(1.0f, 0.98f, 0.93f)},
                              {Hr(17.2f), Color(1.0f, 0.91f, 0.76f)},
                              {Hr(19.2f), Color(1.0f, 0.62f, 0.34f)},
                              {Hr(20.4f), Color(0.62f, 0.30f, 0.24f)},
                              {Hr(21.1f), moon},
                              {Hr(24), moon}};
    const Color nightAmbient(0.08f, 0.10f, 0.18f);
    clearSky.ambientColor = {{Hr(0), nightAmbient},
                             {Hr(4.9f), nightAmbient},
                             {Hr(6.2f), Color(0.36f, 0.30f, 0.32f)},
                             {Hr(9), Color(0.42f, 0.46f, 0.53f)},
                             {Hr(17), Color(0.42f, 0.45f, 0.52f)},
                             {Hr(19.4f), Color(0.40f, 0.31f, 0.30f)},
                             {Hr(21), nightAmbient},
                             {Hr(24), nightAmbient}};
    clearSky.nightDayFogColor = ClearHorizon();
    // The low fog is the horizon colour made slightly transparent. The storm version uses 0.95, so
    // at d = 0.5 the blended alpha is 0.925.
    clearSky.fogLowColor = WithAlpha(ClearHorizon(), 0.9f);
    clearSky.fogDistance = 2200;
    const Color nightCloud(0.13f, 0.15f, 0.22f, 0.85f);
    clearSky.cloudsColor = {{Hr(0), nightCloud},
                            {Hr(4.9f), nightCloud},
                            {Hr(6.1f), Color(1.0f, 0.80f, 0.80f, 0.9f)},
                            {Hr(8), Color(1.0f, 0.97f, 0.94f, 0.9f)},
                            {Hr(17.5f), Color(1.0f, 0.97f, 0.94f, 0.9f)},
                            {Hr(19.3f), Color(1.0f, 0.66f, 0.48f, 0.9f)},
                            {Hr(20.6f), Color(0.42f, 0.28f, 0.32f, 0.85f)},
                            {Hr(21.3f), nightCloud},
                            {Hr(24), nightCloud}};

    const Color stormNight(0.10f, 0.11f, 0.15f);
    stormSky.nightDayColor = {{Hr(0), stormNight},
                              {Hr(4.9f), stormNight},
                              {Hr(6.5f), Color(0.40f, 0.35f, 0.33f)},
                              {Hr(9), Color(0.50f, 0.53f, 0.57f)},
                              {Hr(17), Color(0.50f, 0.53f, 0.57f)},
                              {Hr(19.4f), Color(0.40f, 0.33f, 0.30f)},
                              {Hr(21), stormNight},
                              {Hr(24), stormNight}};
    const Color stormNightAmbient(0.04f, 0.05f, 0.07f);
    stormSky.ambientColor = {{Hr(0), stormNightAmbient},          {Hr(4.9f), stormNightAmbient},
                             {Hr(7), Color(0.30f, 0.31f, 0.34f)}, {Hr(17.5f), Color(0.32f, 0.33f, 0.36f)},
                             {Hr(21), stormNightAmbient},         {Hr(24), stormNightAmbient}};
    stormSky.nightDayFogColor = StormHorizon();
    stormSky.fogLowColor = WithAlpha(StormHorizon(), 0.95f);
    // Must be set, because the struct's default is the clear distance of 2200 and rain would
    // otherwise not bring the fog closer.
    stormSky.fogDistance = 650;
    const Color stormNightCloud(0.05f, 0.055f, 0.07f, 0.95f);
    stormSky.cloudsColor = {{Hr(0), stormNightCloud},
                            {Hr(4.9f), stormNightCloud},
                            {Hr(6.5f), Color(0.34f, 0.31f, 0.32f, 0.95f)},
                            {Hr(9), Color(0.40f, 0.42f, 0.45f, 0.95f)},
                            {Hr(17), Color(0.40f, 0.42f, 0.45f, 0.95f)},
                            {Hr(19.4f), Color(0.32f, 0.27f, 0.27f, 0.95f)},
                            {Hr(21), stormNightCloud},
                            {Hr(24), stormNightCloud}};

    // The sky: a deep zenith by day, a warm band low down at dawn and dusk, blue-black at night;
    // the same light makes a small pale moon after dark.
    skyProperties.skyGradientCurve = {{0, 1.2f},  {5, 1.2f},     {6.2f, 2.6f}, {9, 1.6f},
                                      {17, 1.6f}, {19.4f, 2.8f}, {21, 1.2f},   {24, 1.2f}};
    // Keyed in plain hours, unlike the colours below. The disc is largest near the horizon, 0.07
    // at 6 and 0.075 at 19.6, against 0.045 by day.
    skyProperties.sunSizeCurve = {{0, 0.018f},     {5, 0.018f},     {6, 0.07f},     {8.5f, 0.045f},
                                  {17.5f, 0.045f}, {19.6f, 0.075f}, {20.8f, 0.02f}, {24, 0.018f}};
    const Color moonTint(0.55f, 0.60f, 0.72f);
    skyProperties.sunTintColor = {{Hr(0), moonTint},
                                  {Hr(5), moonTint},
                                  {Hr(5.8f), Color(1.0f, 0.62f, 0.45f)},
                                  {Hr(7.5f), Color(1.0f, 0.85f, 0.62f)},
                                  {Hr(9), Color(1.0f, 0.95f, 0.85f)},
                                  {Hr(17), Color(1.0f, 0.93f, 0.80f)},
                                  {Hr(19.4f), Color(1.0f, 0.50f, 0.22f)},
                                  {Hr(20.6f), Color(0.70f, 0.35f, 0.30f)},
                                  {Hr(21.2f), moonTint},
                                  {Hr(24), moonTint}};
    const Color nightTop(0.006f, 0.010f, 0.035f);
    skyProperties.skyTopColor = {{Hr(0), nightTop},
                                 {Hr(4.8f), nightTop},
                                 {Hr(6.2f), Color(0.22f, 0.32f, 0.58f)},
                                 {Hr(9), Color(0.08f, 0.26f, 0.62f)},
                                 {Hr(17), Color(0.09f, 0.27f, 0.62f)},
                                 {Hr(19.4f), Color(0.16f, 0.20f, 0.42f)},
                                 {Hr(20.8f), Color(0.04f, 0.05f, 0.14f)},
                                 {Hr(21.6f), nightTop},
                                 {Hr(24), nightTop}};
    const Color nightMid(0.018f, 0.03f, 0.075f);
    skyProperties.skyMiddleColor = {{Hr(0), nightMid},
                                    {Hr(4.8f), nightMid},
                                    {Hr(6.2f), Color(0.56f, 0.58f, 0.76f)},
                                    {Hr(9), Color(0.30f, 0.52f, 0.84f)},
                                    {Hr(17), Color(0.32f, 0.53f, 0.83f)},
                                    {Hr(19.4f), Color(0.58f, 0.42f, 0.48f)},
                                    {Hr(20.6f), Color(0.14f, 0.10f, 0.18f)},
                                    {Hr(21.4f), nightMid},
                                    {Hr(24), nightMid}};
    skyProperties.skyEquatorColor = ClearHorizon();
    Gradient ground = ClearHorizon();
    // Darkens the horizon and leaves it slightly bluer, since blue is cut less: (0.74, 0.83, 0.90)
    // at 9:30 becomes about (0.33, 0.37, 0.45).
    for (auto& key : ground.keys)
        key.color = key.color * Color(0.45f, 0.45f, 0.5f);
    skyProperties.skyGroundColor = ground;
}

Light* DayTimeLightProperties::mainLight() const {
    // May be null, so callers have to test it as the methods here do.
    return mainLight_.Get();
}

void DayTimeLightProperties::Initialize(float hour, float stormDistance, QualityLevel quality) {
    mainLight_ = gameObject().GetComponent<Light>();
    useFog = quality != QualityLevel::Low;
    // Written at every quality level, so at Low it also turns off fog that an earlier scene left
    // on in these global settings.
    RenderSettings::fog = useFog;
    if (useFog) {
        RenderSettings::fogMode = FogMode::Linear;
        // Linear fog from zero thickens evenly up to the end distance: with a clear end of 2200 m,
        // things 1100 m away are half fogged.
        RenderSettings::fogStartDistance = 0;
    }
    // The clone keeps SetSky's writes off the loaded material, which others may share.
    skyMat_ = Material::Load("Skybox")->Clone();
    RenderSettings::skybox = skyMat_;
    if (mainLight_) RenderSettings::sun = mainLight_.Get();
    // Comes last because it uses what was set above: without the light, useFog or the sky
    // material, the matching parts would be skipped.
    SetDayTime(hour, stormDistance);
}

void DayTimeLightProperties::SetDayTime(float hour, float d) {
    hour_ = hour;
    // Stored before SetSky runs, since that method takes only the hour and reads the storm factor
    // from this field. Calling SetSky alone therefore reuses the last weather given here.
    distance_ = d;
    SetAtmosphere(hour, d);
    SetSky(hour);
    transform().SetEulerAngles({SunAngle(hour), 0, 0});
}

float DayTimeLightProperties::SunAngle(float hour) const {
    const float e = std::fabs(lightCurve.Evaluate(hour)) * 90.0f;
    // The second range continues the descent past midnight: hours 24 and 0 both give 180 - 32.4 =
    // 147.6 degrees.
    const bool sinking = (hour >= 13.5f && hour <= 24.0f) || (hour >= 0.0f && hour < 1.5f);
    return sinking ? 180.0f - e : e;
}

// Leaves the stored hour and storm factor alone, so CurrentHour and CurrentStormDistance follow
// SetDayTime only.
void DayTimeLightProperties::SetAtmosphere(float hour, float d) {
    const float t = hour / 24.0f;
    if (mainLight_) mainLight_->color = BlendClearStorm(clearSky.nightDayColor, stormSky.nightDayColor, t, d);
    RenderSettings::ambientLight = BlendClearStorm(clearSky.ambientColor, stormSky.ambientColor, t, d);
    if (useFog) {
        RenderSettings::fogColor = GetFogColor(hour, d);
        // Halfway into rain, d = 0.5, the fog ends at 1100 + 325 = 1425 m.
        RenderSettings::fogEndDistance = clearSky.fogDistance * d + stormSky.fogDistance * (1 - d);
    }
}

void DayTimeLightProperties::SetSky(float hour) {
    // There is no sky material until Initialize has made one.
    if (!skyMat_) return;
    const float t = hour / 24.0f;
    // The property ids are looked up on the first call that gets here and then reused, which
    // spares the name lookups on later calls.
    static const int sunSize = Shader::PropertyToID("_SunSize"), exponent = Shader::PropertyToID("_SkyExponent"),
                     tint = Shader::PropertyToID("_SunTint"), top = Shader::PropertyToID("_SkyTopColor"),
                     mid = Shader::PropertyToID("_SkyMidColor"), equator = Shader::PropertyToID("_SkyEquatorColor"),
                     ground = Shader::PropertyToID("_GroundColor"), haze = Shader::PropertyToID("_HazeColor"),
                     storm = Shader::PropertyToID("_StormBlend");
    // The two curves take the hour itself, the gradients below the day fraction.
    skyMat_->SetFloat(sunSize, skyProperties.sunSizeCurve.Evaluate(hour));
    skyMat_->SetFloat(exponent, skyProperties.skyGradientCurve.Evaluate(hour));
    skyMat_->SetColor(tint, skyProperties.sunTintColor.Evaluate(t));
    skyMat_->SetColor(top, skyProperties.skyTopColor.Evaluate(t));
    skyMat_->SetColor(mid, skyProperties.skyMiddleColor.Evaluate(t));
    skyMat_->SetColor(equator, skyProperties.skyEquatorColor.Evaluate(t));
    skyMat_->SetColor(ground, skyProperties.skyGroundColor.Evaluate(t));
    // The low sky takes the fog's colour, so the sea meets it without a seam in any weather, and
    // rain greys the whole dome.
    skyMat_->SetColor(haze, GetFogColor(hour, distance_));
    // The sky gradients have no storm versions, so weather reaches the sky only through this value
    // and the haze colour: 0 when clear, 1 in full rain.
    skyMat_->SetFloat(storm, 1 - distance_);
}

Color DayTimeLightProperties::GetClearSkyCloudsColor(float hour) const {
    return clearSky.cloudsColor.Evaluate(hour / 24.0f);
}

Color DayTimeLightProperties::GetStormSkyCloudsColor(float hour, float d) const {
    const float t = hour / 24.0f;
    // At d = 1 this equals GetClearSkyCloudsColor, so switching between the two getters in clear
    // weather shows no step.
    return stormSky.cloudsColor.Evaluate(t) * (1 - d) + clearSky.cloudsColor.Evaluate(t) * d;
}

Color DayTimeLightProperties::GetFogColor(float hour, float d) const {
    return BlendClearStorm(clearSky.nightDayFogColor, stormSky.nightDayFogColor, hour / 24.0f, d);
}

Color DayTimeLightProperties::GetFogLowColor(float hour, float d) const {
    return BlendClearStorm(clearSky.fogLowColor, stormSky.fogLowColor, hour / 24.0f, d);
}

float DayTimeLightProperties::GetStarsAlphaValue(float hour) const {
    // Read at the hour, not the day fraction, because this is a curve.
    return starsAlphaCurve.Evaluate(hour);
}

Color DayTimeLightProperties::GetWaterHorizonColor(float hour) const {
    // Takes no storm factor: with the default look it matches the fog colour at d = 1 whatever the
    // weather.
    return horizonColor.Evaluate(hour / 24.0f);
}

Color DayTimeLightProperties::GetSkyReflectionColor(float hour, float d) const {
    const Color high = skyProperties.skyMiddleColor.Evaluate(hour / 24.0f);
    // The storm factor acts twice, in the fog colour and in this mix. At d = 0.5 the result is
    // half middle sky, a quarter clear fog and a quarter storm fog; at d = 0 it is the storm fog
    // alone.
    return Color::LerpUnclamped(GetFogColor(hour, d), high, d);
}

} // namespace portolan
