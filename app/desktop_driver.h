#pragma once
#include "options.h"

namespace portolan {

class UiSystem;

/// Runs the game in a window: SDL events go to the input backend, the frame loop is capped at the
/// engine's target frame rate (60), F11 toggles full screen. With --frames N it runs N frames of
/// 1/60 s each (as fast as it can) so that --screenshot-at frames are reproducible.
/// Returns the process exit code.
int RunDesktop(const Options& options, UiSystem& ui);

} // namespace portolan
