#pragma once
#include <functional>
#include <memory>
#include <string>

namespace portolan {

class InputBackend;
class Renderer;
class ScriptedInput;
class UiSystem;
class Window;

/// What a host opens. The entry point picks the host once; everything after that runs the same on both.
struct HostOptions {
    std::string title = "Portolan";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Desktop: wait for the display's refresh. Counted runs turn it off to go as fast as they can.
    bool vsync = true;
    bool resizable = true;
    /// A UiSystem as engine system, drawn over the 3D view.
    bool ui = true;
    /// The sound output: the sound card when there is one (desktop), the loopback mixer (headless).
    bool audio = true;
    /// Headless: the null renderer that walks the scene and draws nothing. Simulation-only runs
    /// (trials, scripted voyages) go without it; a desktop host always draws.
    bool renderer = true;
    /// Desktop: keys and buttons come from a script (ScriptedInput) instead of the window, as they
    /// do headless; the window still draws and the sound card still plays.
    bool scriptedInput = false;

    /// Only the simulation: no picture, no sound, no UI (ship trials, scripted voyages).
    static HostOptions SimulationOnly() {
        HostOptions o;
        o.ui = false;
        o.audio = false;
        o.renderer = false;
        return o;
    }
};

/// What a played loop waits on: a steady clock in seconds, sleeping, input and the window's state.
/// The desktop's is the real clock and the window's events; tests give their own.
class FrameWaiter {
public:
    virtual ~FrameWaiter() = default;
    virtual double Now() = 0;
    virtual void SleepUntil(double seconds) = 0;
    /// Waits until `seconds` or until input comes, whichever is first.
    virtual void WaitForInputUntil(double seconds) = 0;
    /// Minimised or hidden: nothing drawn would be seen.
    virtual bool Hidden() = 0;
    /// Blocks a while (or until something happens to the window) while it is hidden.
    virtual void WaitWhileHidden() = 0;
};

/// One run of the frame loop.
struct FrameLoop {
    /// Frames to run; negative: until the game asks to quit or the window is closed.
    int frames = -1;
    /// Game time of one counted frame. A desktop run without a count goes by the real clock instead,
    /// capped at the engine's target frame rate.
    float frameSeconds = 1.0f / 60.0f;
    /// Called with the frame's number (from 0) before and after each frame; both optional.
    std::function<void(int)> beforeFrame;
    std::function<void(int)> afterFrame;
    /// Plays the run by this clock and waiter instead of the window's (tests). Played runs sleep
    /// to the engine's target frame rate, draw nothing while hidden, and drop to a slow rate while
    /// the renderer has nothing new to show, waking on input.
    FrameWaiter* waiter = nullptr;
    /// Played runs: logs the frame rate this often (frames drawn, frames with nothing new, time
    /// hidden); 0: never.
    double reportSeconds = 0;
};

/// The engine's services for one run: window (desktop), renderer, input backend, audio and UI,
/// registered with the engine on creation and taken down in order when the host goes (engine reset,
/// audio closed, input detached, renderer and window destroyed).
class Host {
public:
    /// Opens the window and OpenGL; nullptr with the reason in `error` when either cannot start.
    static std::unique_ptr<Host> CreateDesktop(const HostOptions& options, std::string* error = nullptr);
    /// No window, no GPU, no sound card: scripted input and a virtual clock.
    static std::unique_ptr<Host> CreateHeadless(const HostOptions& options = {});

    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    int width() const;
    int height() const;
    /// Null when the options asked for none (headless renderer, UI) or on a headless host (window).
    Renderer* renderer() const { return renderer_.get(); }
    UiSystem* ui() const { return ui_.get(); }
    Window* window() const { return window_.get(); }
    /// The headless host's input: frames of key, mouse and touch events to play; null on the desktop.
    ScriptedInput* scriptedInput() const { return scripted_; }

    /// Handles the window's pending events; false once it was asked to close (always true headless).
    bool PollEvents();
    /// One frame of `seconds`: events, then the engine's frame. False, without a frame, once closed.
    bool RunFrame(float seconds);
    /// Runs the loop; returns the number of frames run.
    int RunFrames(const FrameLoop& loop);

private:
    Host();
    void Attach(const HostOptions& options);
    void Teardown();

    // Destroyed bottom up: the renderer and the input backend go before the window.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InputBackend> input_;
    std::unique_ptr<UiSystem> ui_;
    ScriptedInput* scripted_ = nullptr;
    bool audio_ = false;
    bool attached_ = false;
};

/// Host::CreateDesktop for the executable's windowed runs: when no window can be opened it says why
/// on standard error, points to --headless and returns nullptr.
std::unique_ptr<Host> OpenDesktopHost(const HostOptions& options);

} // namespace portolan
