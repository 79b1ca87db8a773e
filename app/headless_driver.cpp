#include "headless_driver.h"

#include "platform/core/engine.h"

namespace portolan {

void RunHeadless(int frames) {
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (Engine::QuitRequested()) break;
        Engine::RunFrame(kFrameSeconds);
    }
}

} // namespace portolan
