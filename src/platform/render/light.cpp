#include "platform/render/light.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace portolan {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}

} // namespace

Vector3 Light::direction() const {
    return transform().forward();
}

const std::vector<Light*>& Light::All() {
    return Registry();
}

Light::~Light() {
    if (registered_) OnDisable();
}

void Light::OnEnable() {
    if (registered_) return;
    Registry().push_back(this);
    registered_ = true;
}

void Light::OnDisable() {
    std::erase(Registry(), this);
    registered_ = false;
}

Light* Light::Active() {
    if (Light* s = RenderSettings::sun.Get(); s && s->registered_) return s;
    return Registry().empty() ? nullptr : Registry().front();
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
