#pragma once
#include <string>

#include "common/state_enums.h"

namespace portolan {

/// What the preview shows besides the console itself.
struct HudPreviewOptions {
    InputOptions scheme = InputOptions::Wheel;
    bool showHelp = false;
    bool showMessage = true;
    /// Presses the shutter two thirds of the way through, so the last frame shows the share screen.
    bool takePicture = false;
    /// The hull's life and the fuel the console shows.
    float life = 76;
    float fuel = 1130;
};

/// Opens a window of w x h, builds the console over a plain sea-coloured scene with a player state,
/// a real control scheme, the speed boost and sample telemetry, runs `frames` frames and writes a
/// screenshot to `screenshotPath`. Returns 0 on success, 1 when no window or picture could be made.
int RunHudPreview(int w, int h, const std::string& screenshotPath, int frames);
int RunHudPreview(int w, int h, const std::string& screenshotPath, int frames, const HudPreviewOptions& options);

} // namespace portolan
