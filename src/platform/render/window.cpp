#include "platform/render/window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"

namespace portolan {
namespace {

int g_openWindows = 0;

// The desktop shows this picture in the title bar and the task switcher; a missing file only costs the icon.
void SetWindowIcon(SDL_Window* window, const std::string& path) {
    int width = 0, height = 0;
    std::string error;
    std::vector<std::uint8_t> pixels = Texture::ReadRgbaFile(path, false, width, height, error);
    if (pixels.empty()) {
        Log::Warning("Window icon not loaded: " + path + " (" + error + ")");
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

SDL_Window* W(void* p) {
    return static_cast<SDL_Window*>(p);
}

} // namespace

namespace {

// Mesa's software renderer starts a drawing thread for every processor of the machine, even when
// the game may run on only a few of them; the spare threads then wait for one another every frame.
// It is given one thread more than the processors the game may use, unless the player chose a
// count: the game's own thread also does the renderer's vertex work, and on two processors three
// drawing threads keep both busier than two (measured: about a fifth more frames a second).
void FitSoftwareRendererThreads() {
#ifdef __linux__
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return;
    const int count = CPU_COUNT(&cpus);
    if (count > 0) setenv("LP_NUM_THREADS", std::to_string(count + 1).c_str(), 0);
#endif
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    FitSoftwareRendererThreads(); // before the first GL display is opened
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        Log::Error(why);
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("No display available: ") + SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see is no
    // window. They stay available when asked for by name (SDL_VIDEODRIVER=offscreen).
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !requested) {
        // SDL's own pick now and then skips a display that is there (seen under Xvfb after a
        // quit and re-init); ask for the real drivers by name before giving up.
        SDL_VideoQuit();
        for (const char* candidate : {"x11", "wayland"})
            if (SDL_VideoInit(candidate) == 0) break;
        if (!SDL_GetCurrentVideoDriver()) SDL_VideoInit(nullptr);
        driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    }
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        if (g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("No display available (no X11 or Wayland display; SDL offers only its \"" + driver + "\" driver)");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, options.openGlEs ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene has a depth buffer of its own; the window only takes the finished scene and the UI.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags);
    if (!sdlWindow) {
        std::string why = std::string("Window not opened: ") + SDL_GetError();
        if (g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    if (!options.icon.empty()) SetWindowIcon(sdlWindow, Resources::ContentPath(options.icon));
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        std::string why = std::string(options.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                          " context not available: " + SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        if (g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->fullscreen_ = options.fullscreen;
    window->openGlEs_ = options.openGlEs;
    ++g_openWindows;
    SDL_GL_MakeCurrent(sdlWindow, context);
    window->SetVSync(options.vsync);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->glDescription_ = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    Log::Info("Window " + std::to_string(window->drawableWidth()) + "x" + std::to_string(window->drawableHeight()) +
              ", OpenGL " + window->glDescription_);
    Application::SetHasDisplay(true);
    return window;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(W(window_));
    if (--g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && resizeHandler_)
                resizeHandler_(drawableWidth(), drawableHeight());
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
            break;
        default:
            break;
        }
        if (handler_) handler_(event);
    }
    return !closeRequested_;
}

bool Window::WaitEvents(int milliseconds) {
    // A null event leaves the event in the queue for PollEvents.
    if (milliseconds > 0) SDL_WaitEventTimeout(nullptr, milliseconds);
    return PollEvents();
}

bool Window::hidden() const {
    return (SDL_GetWindowFlags(W(window_)) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(W(window_));
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(W(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    if (resizeHandler_) resizeHandler_(drawableWidth(), drawableHeight());
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(W(window_), std::max(1, width), std::max(1, height));
}

void Window::SetVSync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning(std::string("Vertical sync not available: ") + SDL_GetError());
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(W(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(W(window_), &w, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(W(window_), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(W(window_), &w, &h);
    return h;
}

} // namespace portolan
