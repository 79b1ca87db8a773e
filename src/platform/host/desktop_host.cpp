/*
 * Builds the windowed host step by step: window, renderer, input backend, event handlers, and last
 * the engine registration in Attach. A failure in the first two steps returns before the engine
 * has been touched.
 */
#include <cstdio>

#include <SDL.h>

#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace portolan {

std::unique_ptr<Host> Host::CreateDesktop(const HostOptions& options, std::string* error) {
    WindowOptions wo;
    wo.title = options.title;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.resizable = options.resizable;
    std::string why;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Host> host(new Host());
    host->window_ = Window::Create(wo, &why);
    if (!host->window_) {
        if (error) *error = "cannot open the window: " + why;
        return nullptr;
    }
    host->renderer_ = Renderer::CreateForWindow(*host->window_);
    if (!host->renderer_) {
        // Returning drops the host, which closes the window already opened; Teardown does nothing
        // because attached_ is still false.
        if (error) *error = "OpenGL 3.3 could not be started";
        return nullptr;
    }
    Window* window = host->window_.get();
    SdlInputBackend* sdl = nullptr;
    if (options.scriptedInput) {
        auto input = std::make_unique<ScriptedInput>();
        // A borrowed pointer: input_ owns the object.
        host->scripted_ = input.get();
        host->input_ = std::move(input);
    } else {
        auto input = std::make_unique<SdlInputBackend>();
        sdl = input.get();
        host->input_ = std::move(input);
    }
    // With scripted input `sdl` stays null, so window events still ask for redraws but no real key
    // reaches the game. The pointer is borrowed from input_, so no event may arrive once that
    // backend is destroyed.
    window->SetEventHandler([sdl](const SDL_Event& event) {
        // An uncovered window may have lost its picture: a frame that would show nothing new is drawn.
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
             event.window.event == SDL_WINDOWEVENT_SHOWN))
            Renderer::RedrawNextFrame();
        if (sdl) sdl->HandleEvent(event);
    });
    window->SetResizeHandler([window](int, int) { Input::SetScreenSize(window->width(), window->height()); });
    // Gives Input its size before any resize has happened.
    Input::SetScreenSize(window->width(), window->height());
    // Comes last because it registers the renderer and input made above.
    host->Attach(options);
    return host;
}

std::unique_ptr<Host> OpenDesktopHost(const HostOptions& options) {
    std::string error;
    auto host = Host::CreateDesktop(options, &error);
    if (!host)
        std::fprintf(stderr, "portolan: %s\nportolan: run with --headless to play without a window.\n", error.c_str());
    return host;
}

} // namespace portolan
