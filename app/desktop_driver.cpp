/*
 * Runs the game in a real window, from opening it to the exit code. After window, renderer, input
 * and audio are connected and the game has started, each pass polls events, plays the frame
 * script, steps the engine and takes the pictures due. Counted runs step a fixed 1/60 s without
 * waiting, while open-ended ones measure real time and pace themselves. The first non-zero rc ends
 * the loop and is what the caller gets.
 */
#include "desktop_driver.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "game_start.h"
#include "open_window.h"
#include "platform/audio/audio_device.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"

namespace portolan {

int RunDesktop(const Options& options, UiSystem& ui) {
    auto window = OpenWindow("Portolan", options.windowWidth, options.windowHeight, options.fullscreen, options.frames);
    if (!window) return 1;
    auto renderer = Renderer::CreateForWindow(*window);
    if (!renderer) {
        std::fprintf(stderr,
                     "portolan: OpenGL 3.3 could not be started; run with --headless to play without a window.\n");
        return 1;
    }
    Application::SetHasDisplay(true);
    SdlInputBackend input;
    Input::SetBackend(&input);
    Input::SetScreenSize(window->width(), window->height());
    window->SetEventHandler([&input](const SDL_Event& event) { input.HandleEvent(event); });
    Window* raw = window.get();
    // The window holds this handler itself, so a plain pointer is enough. The size is read back
    // from the window and the event's numbers are ignored.
    window->SetResizeHandler([raw](int, int) { Input::SetScreenSize(raw->width(), raw->height()); });
    Engine::AddSystem(renderer.get());
    Renderer::AddOverlaySource(&ui);
    // The sound card when there is one; otherwise the game runs silent rather than failing.
    AudioDevice::Initialize(AudioBackendKind::Auto);
    // A failed start skips the loop through rc but still goes through the full teardown below.
    int rc = StartGame(options) ? 0 : 2;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto nextFrame = last;
    for (int frame = 0; rc == 0 && (options.frames < 0 || frame < options.frames); ++frame) {
        if (!window->PollEvents() || Engine::QuitRequested()) break;
        RunFrameScript(options, frame, ui, nullptr);
        float dt = 1.0f / 60.0f;
        if (options.frames < 0) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        Engine::RunFrame(dt);
        for (const auto& shot : options.screenshotsAt)
            if (shot.frame == frame && !Renderer::CaptureScreenshot(shot.value)) rc = 1;
        if (options.frames < 0) {
            // Cap the loop at the target rate even when the driver does not wait for vsync.
            int fps = Engine::TargetFrameRate() > 0 ? Engine::TargetFrameRate() : 60;
            // The deadline moves in fixed steps (16666 µs at 60), so oversleeping does not add up.
            // A late frame resets it to now, which avoids a burst of rushed frames.
            nextFrame += std::chrono::microseconds(1000000 / fps);
            auto now = Clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now;
        }
    }
    if (rc == 0) rc = Engine::ExitCode();
    if (rc == 0 && !options.screenshotPath.empty() && !Renderer::CaptureScreenshot(options.screenshotPath)) rc = 1;
    std::printf("%s\n", ScreensLine().c_str());
    Renderer::RemoveOverlaySource(&ui);
    Engine::Reset();
    AudioDevice::Shutdown();
    Input::SetBackend(nullptr);
    // Unregistered before it is destroyed, and destroyed before the window it draws to.
    Engine::RemoveSystem(renderer.get());
    renderer.reset();
    window.reset();
    return rc;
}

} // namespace portolan
