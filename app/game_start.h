#pragma once
#include <string>

#include "options.h"

namespace portolan {

/// Registers the game's scenes and templates, applies --start and loads the intro scene.
/// False (after printing why) when the options name nothing that can be started.
bool StartGame(const Options& options);

/// Runs the scripted actions of the command line that fall on `frame` (clicks, back key).
void RunFrameScript(const Options& options, int frame);

/// "screens: scene=NAME interface=NAME|none popup=NAME|none" for the screens shown now.
std::string ScreensLine();

} // namespace portolan
