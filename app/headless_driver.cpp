/*
 * Passes the engine the same time step on each frame, so the step does not depend on how fast the
 * machine runs.
 */
#include "headless_driver.h"

#include "platform/core/engine.h"

namespace portolan {

void RunHeadless(int frames, const std::function<void(int)>& beforeFrame) {
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        // Tested before the callback, so a quit requested in one frame keeps the next from
        // starting.
        if (Engine::QuitRequested()) break;
        if (beforeFrame) beforeFrame(frame);
        Engine::RunFrame(kFrameSeconds);
    }
}

} // namespace portolan
