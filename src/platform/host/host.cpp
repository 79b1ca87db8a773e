#include "platform/host/host.h"

#include <chrono>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"

namespace portolan {

Host::Host() = default;

Host::~Host() {
    Teardown();
}

int Host::width() const {
    return window_ ? window_->width() : Input::ScreenWidth();
}

int Host::height() const {
    return window_ ? window_->height() : Input::ScreenHeight();
}

void Host::Attach(const HostOptions& options) {
    // Every run starts on an empty engine.
    Engine::Reset();
    if (options.ui) {
        ui_ = std::make_unique<UiSystem>();
        Engine::AddSystem(ui_.get());
    }
    if (renderer_) {
        Engine::AddSystem(renderer_.get());
        if (ui_) Renderer::AddOverlaySource(ui_.get());
    }
    Input::SetBackend(input_.get());
    if (options.audio) {
        // Without a sound card the desktop runs silent rather than failing.
        AudioDevice::Initialize(window_ ? AudioBackendKind::Auto : AudioBackendKind::Loopback);
        audio_ = true;
    }
    attached_ = true;
}

void Host::Teardown() {
    if (!attached_) return;
    attached_ = false;
    if (renderer_ && ui_) Renderer::RemoveOverlaySource(ui_.get());
    Engine::Reset();
    if (audio_) AudioDevice::Shutdown();
    Input::SetBackend(nullptr);
    if (renderer_) Engine::RemoveSystem(renderer_.get());
    if (ui_) Engine::RemoveSystem(ui_.get());
    RenderSettings::Reset();
    ui_.reset();
    input_.reset();
    renderer_.reset();
    window_.reset();
}

bool Host::PollEvents() {
    return !window_ || window_->PollEvents();
}

bool Host::RunFrame(float seconds) {
    if (!PollEvents()) return false;
    Engine::RunFrame(seconds);
    return true;
}

int Host::RunFrames(const FrameLoop& loop) {
    // A desktop run without a frame count is played: real frame times, capped at the target rate
    // even where the driver does not wait for vsync (Xvfb, some laptops).
    const bool realTime = window_ && loop.frames < 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto nextFrame = last;
    int frame = 0;
    for (; loop.frames < 0 || frame < loop.frames; ++frame) {
        if (!PollEvents() || Engine::QuitRequested()) break;
        if (loop.beforeFrame) loop.beforeFrame(frame);
        float dt = loop.frameSeconds;
        if (realTime) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        Engine::RunFrame(dt);
        if (loop.afterFrame) loop.afterFrame(frame);
        if (realTime) {
            const int fps = Engine::TargetFrameRate() > 0 ? Engine::TargetFrameRate() : 60;
            nextFrame += std::chrono::microseconds(1000000 / fps);
            auto now = Clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now;
        }
    }
    return frame;
}

} // namespace portolan
