#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/gradient.h"

namespace portolan {

class DayTimeLightProperties;

/// Recolours its particle object ("_EmisColor") with the scene fog's clear colour once a second.
class FogColor final : public Component {
public:
    Ref<DayTimeLightProperties> dayTimeLightProperties;
    float restartCourutine = 1;

    void Start() override;

private:
    Routine Refresh();
};

/// Recolours its particle object with the clear clouds' colour once a second.
class CloudsBedColor final : public Component {
public:
    Ref<DayTimeLightProperties> dayTimeLightProperties;
    float restartCourutine = 1;

    void Start() override;

private:
    Routine Refresh();
};

/// Colours its particle object and its direct children's by the hour, blended toward the storm
/// colour in rain when `blendingColor`; once a second, and only while a sailing scene's weather runs.
class ParticleColor final : public Component {
public:
    Gradient particleColor;
    Gradient particleStormColor;
    bool blendingColor = false;
    float elapsedTime = 0;
    float restartCourutine = 1;

    void OnEnable() override;
    void Update() override;
};

} // namespace portolan
