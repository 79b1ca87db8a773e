#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

/// A directional light (the sun or moon): it shines along its transform's forward axis.
class Light final : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;

    /// Direction the light travels, world space.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    /// RenderSettings::sun when set and enabled, else the first enabled light; nullptr when none.
    static Light* Active();
    static const std::vector<Light*>& All();

private:
    bool registered_ = false;
};

} // namespace portolan
