#pragma once
#include <functional>

namespace portolan {

/// Runs the frame loop without a window on a virtual clock of 1/60 s per frame.
/// Stops after `frames` frames (or when the game asks to quit, if frames < 0).
/// `beforeFrame` (optional) runs before each frame with the frame's number, from 0.
void RunHeadless(int frames, const std::function<void(int)>& beforeFrame = {});

} // namespace portolan
