#pragma once
#include <memory>
#include <string>

#include "platform/render/window.h"

namespace portolan {

/// Opens the game's window; a run with a frame count (`frames` ≥ 0) goes without vsync, as fast as
/// it can. When no window can be opened it says why on standard error, points to --headless and
/// returns nullptr.
std::unique_ptr<Window> OpenWindow(const std::string& title, int width, int height, bool fullscreen, int frames);

} // namespace portolan
