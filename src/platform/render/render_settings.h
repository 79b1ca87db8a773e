#pragma once
#include <memory>

#include "platform/core/object.h"
#include "platform/math/color.h"

namespace portolan {

class Material;
class Light;

enum class FogMode { Linear };

/// Scene-wide look: ambient light, linear fog, the sky material and the sun. Reset with the engine.
class RenderSettings {
public:
    static inline Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    /// Drawn by cameras that clear with the sky; nullptr: those cameras clear with their background colour.
    static inline std::shared_ptr<Material> skybox;
    /// The light the sky's sun follows and the lit shaders use; empty: the first enabled light.
    static inline Ref<Light> sun;

    static void Reset();
};

} // namespace portolan
