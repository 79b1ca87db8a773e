#pragma once

namespace portolan {

/// Runs the frame loop without a window on a virtual clock of 1/60 s per frame.
/// Stops after `frames` frames (or when the game asks to quit, if frames < 0).
void RunHeadless(int frames);

} // namespace portolan
