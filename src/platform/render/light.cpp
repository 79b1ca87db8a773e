/*
 * Keeps the enabled lights in a list, in the order they were enabled, picks the active one from
 * it, and sets the scene-wide lighting and fog back to defaults.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace portolan {
namespace {

std::vector<Light*>& LightRegistry() {
    static std::vector<Light*> all;
    return all;
}

} // namespace

Vector3 Light::direction() const {
    return transform().forward();
}

const std::vector<Light*>& Light::All() {
    return LightRegistry();
}

Light::~Light() {
    // A light destroyed while still enabled must leave the list, or All() and Active() would hand
    // out a dangling pointer.
    if (registered_) OnDisable();
}

void Light::OnEnable() {
    if (registered_) return;
    LightRegistry().push_back(this);
    registered_ = true;
}

void Light::OnDisable() {
    std::erase(LightRegistry(), this);
    registered_ = false;
}

Light* Light::Active() {
    // A sun that is set but disabled is passed over for the light enabled longest.
    if (Light* s = RenderSettings::sun.Get(); s && s->registered_) return s;
    return LightRegistry().empty() ? nullptr : LightRegistry().front();
}

void RenderSettings::Reset() {
    ambientLight = {0.35f, 0.38f, 0.45f, 1.0f};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.6f, 0.7f, 0.8f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skybox.reset();
    sun.Reset();
}

} // namespace portolan
