#pragma once
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace portolan {

struct WindowOptions {
    std::string title = "Portolan";
    int width = 1280; // logical size; the drawable may be larger on high-DPI screens
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    /// An OpenGL ES 3.0 context instead of desktop 3.3 core (what phones get); same renderer.
    bool openGlEs = false;
    /// PNG shown by the desktop for the window, relative to the content folder; empty for none.
    std::string icon = "Icons/portolan-64.png";
};

/// The desktop window with its OpenGL 3.3 core (or OpenGL ES 3.0) context. It owns the SDL event pump: PollEvents
/// handles quit, resize and F11 (full screen) itself and passes every event to the handler set
/// with SetEventHandler (the input backend).
class Window {
public:
    /// Opens the window; on failure (no display, no GL 3.3) returns nullptr and puts the reason in `error`.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    using EventHandler = std::function<void(const SDL_Event&)>;
    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    /// Handles pending events; false once the window was asked to close.
    bool PollEvents();
    /// Waits up to `milliseconds` for an event (returning early when one comes), then PollEvents.
    bool WaitEvents(int milliseconds);
    /// Minimised or hidden: nothing drawn would be seen.
    bool hidden() const;
    bool closeRequested() const { return closeRequested_; }
    void SwapBuffers();

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    void SetVSync(bool on);
    /// Resizes the window (logical size); the drawable follows once the desktop has done it.
    void SetSize(int width, int height);
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    /// "4.5 (Core Profile) Mesa ..." and the renderer string.
    const std::string& glDescription() const { return glDescription_; }
    bool openGlEs() const { return openGlEs_; }
    /// Called after the drawable size changed (window resized or full screen toggled).
    void SetResizeHandler(std::function<void(int drawableWidth, int drawableHeight)> handler) {
        resizeHandler_ = std::move(handler);
    }

private:
    Window() = default;
    void* window_ = nullptr;  // SDL_Window*
    void* context_ = nullptr; // SDL_GLContext
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool openGlEs_ = false;
    EventHandler handler_;
    std::function<void(int, int)> resizeHandler_;
    std::string glDescription_;
};

} // namespace portolan
