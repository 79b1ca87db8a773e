#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Transform;

/// Another ship at anchor: bobs and rolls gently on the water, in step with every other bot.
class BotController : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    /// Kept for the ports' calls; bots do not react to it.
    void SetBotForPort(float /*power*/) {}

    // Points on the template; the bobbing does not use them.
    Ref<Transform> centerOfMass;
    Ref<Transform> instinatiatePosition;
    Ref<Transform> rudderFront;
    Ref<Transform> rudderBack;
    bool isInitialize = false;
    float initialYPos = 0;
};

} // namespace portolan
