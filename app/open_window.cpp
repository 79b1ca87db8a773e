/*
 * Fills in the WindowOptions, with vsync derived from the frame count, and passes ownership of the
 * window to the caller, who must test for nullptr because a failure is only printed here.
 */
#include "open_window.h"

#include <cstdio>

namespace portolan {

std::unique_ptr<Window> OpenWindow(const std::string& title, int width, int height, bool fullscreen, int frames) {
    WindowOptions wo;
    wo.title = title;
    wo.width = width;
    wo.height = height;
    wo.fullscreen = fullscreen;
    wo.vsync = frames < 0; // counted runs go as fast as they can
    std::string error;
    auto window = Window::Create(wo, &error);
    if (!window)
        std::fprintf(stderr,
                     "portolan: cannot open the window: %s\nportolan: run with --headless to play without one.\n",
                     error.c_str());
    return window;
}

} // namespace portolan
