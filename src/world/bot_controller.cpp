#include "world/bot_controller.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace portolan {

void BotController::Start() {
    initialYPos = transform().localPosition().y;
    isInitialize = true;
}

void BotController::FixedUpdate() {
    if (!isInitialize) return;
    // One clock for every bot, so they all rise and roll together.
    const float s = float(std::sin(Time::TimeSinceStart()));
    Vector3 p = transform().localPosition();
    p.y = initialYPos + s / 7.0f;
    transform().SetLocalPosition(p);
    const float yaw = transform().localEulerAngles().y;
    transform().SetLocalEulerAngles({-s / 3.0f, yaw, s});
}

} // namespace portolan
