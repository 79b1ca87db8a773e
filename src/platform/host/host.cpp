/*
 * Ties window, renderer, input, audio and UI to the engine for one run, and drives the frame loop.
 * Attach registers the services and Teardown, called by the destructor, takes them out again.
 * RunFrames repeats one cycle: poll events, sit out hidden time, run an engine frame, wait for the
 * next slot. With a waiter, frame times come from its clock through FramePacer; without one, each
 * frame lasts frameSeconds and nothing sleeps.
 */
#include "platform/host/host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/log.h"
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
    // Without a window, the size is the one last given to Input.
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
        // The overlay link needs both objects, so a run without a renderer or without UI has none.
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
    // Lets the teardown run once, and skips a host whose creation failed before Attach.
    if (!attached_) return;
    attached_ = false;
    if (renderer_ && ui_) Renderer::RemoveOverlaySource(ui_.get());
    // The engine is reset while its systems are still alive and registered and the audio is still
    // open.
    Engine::Reset();
    if (audio_) AudioDevice::Shutdown();
    Input::SetBackend(nullptr);
    if (renderer_) Engine::RemoveSystem(renderer_.get());
    if (ui_) Engine::RemoveSystem(ui_.get());
    RenderSettings::Reset();
    // Destroyed only after the engine and Input have let go of their raw pointers. The window goes
    // last, since the renderer was created for it.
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

namespace {

// The real clock and the window's events.
class WindowWaiter final : public FrameWaiter {
public:
    explicit WindowWaiter(Window& window) : window_(window) {}
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double seconds) override {
        // A moment already past gives a negative rest and returns at once.
        const double left = seconds - Now();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    void WaitForInputUntil(double seconds) override {
        const double left = seconds - Now();
        // Whole milliseconds, at least 1: 0.4 ms left would otherwise be cut to 0.
        if (left > 0) window_.WaitEvents(std::max(1, int(left * 1000)));
    }
    bool Hidden() override { return window_.hidden(); }
    // Bounded, so that RunFrames comes round to check for closing and quitting even while hidden.
    void WaitWhileHidden() override { window_.WaitEvents(250); }

private:
    Window& window_;
};

// What a played run did since its last report.
struct PlayReport {
    double start = 0;
    int drawn = 0, still = 0;
    double hidden = 0;

    void Log(double now) {
        // The floors here and below keep the divisions away from zero. Hidden time is left out of
        // the rate: 600 frames in 20 s, 10 of them hidden, report 60 fps.
        const double span = std::max(1e-6, now - start);
        char line[160];
        std::snprintf(line, sizeof line,
                      "Frame rate: %.1f fps over %.1f s (%d drawn, %d with nothing new, %.1f s hidden)",
                      double(drawn + still) / std::max(1e-6, span - hidden), span, drawn, still, hidden);
        Log::Info(line);
        *this = PlayReport{now};
    }
};

} // namespace

int Host::RunFrames(const FrameLoop& loop) {
    // A desktop run without a frame count is played: real frame times, capped at the target rate
    // by sleeping, also where the driver does not wait for vsync (Xvfb, some laptops).
    std::optional<WindowWaiter> windowWaiter;
    if (!loop.waiter && window_ && loop.frames < 0) windowWaiter.emplace(*window_);
    // The caller's waiter wins over the window's; null means a run on fixed frame times.
    FrameWaiter* waiter = loop.waiter ? loop.waiter : windowWaiter ? &*windowWaiter : nullptr;
    FramePacer pacer(waiter ? waiter->Now() : 0.0, Engine::TargetFrameRate());
    PlayReport report{waiter ? waiter->Now() : 0.0};
    auto reportWhenDue = [&] {
        // Uses `waiter` unchecked, so it may be called only where a waiter exists, as both calls
        // below do.
        if (loop.reportSeconds > 0 && waiter->Now() - report.start >= loop.reportSeconds) report.Log(waiter->Now());
    };
    bool muted = false;
    float volumeBeforeHidden = 1;
    int frame = 0;
    while (loop.frames < 0 || frame < loop.frames) {
        if (!PollEvents() || Engine::QuitRequested()) break;
        if (waiter && waiter->Hidden()) {
            // Nobody sees the window: no frame at all until it is back, and then a frame of one
            // slot rather than the whole wait. The game stands still, so its sounds go quiet.
            if (audio_ && !muted) {
                // Saved once per hidden spell; a second pass would read back the 0 set here.
                volumeBeforeHidden = AudioDevice::MasterVolume();
                AudioDevice::SetMasterVolume(0);
                muted = true;
            }
            const double before = waiter->Now();
            waiter->WaitWhileHidden();
            report.hidden += waiter->Now() - before;
            reportWhenDue();
            // Resume restarts the pacing from now. `continue` skips ++frame, so hidden passes do
            // not use up a counted run.
            pacer.Resume(waiter->Now());
            continue;
        }
        if (muted) {
            AudioDevice::SetMasterVolume(volumeBeforeHidden);
            muted = false;
        }
        // Runs before the rate is read, so a target rate changed in this callback already holds
        // for this frame.
        if (loop.beforeFrame) loop.beforeFrame(frame);
        pacer.SetRate(Engine::TargetFrameRate());
        Engine::RunFrame(waiter ? pacer.BeginFrame(waiter->Now()) : loop.frameSeconds);
        if (loop.afterFrame) loop.afterFrame(frame);
        ++frame;
        if (waiter) {
            const bool still = renderer_ && renderer_->lastFrameUnchanged();
            ++(still ? report.still : report.drawn);
            reportWhenDue();
            const FramePacer::Wait wait = pacer.EndFrame(waiter->Now(), still);
            // The first wait keeps to the frame rate whatever the input; only the extra wait after
            // an unchanged frame can be cut short by input.
            waiter->SleepUntil(wait.until);
            if (wait.inputUntil > wait.until) waiter->WaitForInputUntil(wait.inputUntil);
        }
    }
    // The loop can end while hidden, and the volume must not stay at 0 after it.
    if (muted) AudioDevice::SetMasterVolume(volumeBeforeHidden);
    return frame;
}

} // namespace portolan
