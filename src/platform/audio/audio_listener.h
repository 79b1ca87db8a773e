#pragma once
#include "platform/core/component.h"

namespace portolan {

/// The ears of the scene: sounds are placed relative to this object's position and rotation.
/// One is expected; if several are enabled the most recently enabled one is heard.
class AudioListener final : public Component {
public:
    /// The listener in use, or nullptr (then the ears sit at the origin, facing +z).
    static AudioListener* Active();
    /// Master volume of everything heard, 0 … 1.
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace portolan
