#pragma once
#include <string>

#include "options.h"

namespace portolan {

/// Registers the game's scenes and templates, applies --start and loads the intro scene.
/// False (after printing why) when the options name nothing that can be started.
bool StartGame(const Options& options);
/// Makes the named ship (owned at once if need be) the one the sailing scene builds; false when the
/// name is not a ship.
bool SailThisShip(const std::string& name);
/// --quality, --resolution, --open-sea and --no-tutorial: set on every scene as it comes in.
void ApplyRunSettings(const Options& options);

class ScriptedInput;
class UiSystem;

/// Runs the scripted actions of the command line that fall on `frame`: a click is a mouse press
/// and release at the centre of the named button, hit-tested by the UI like a real one; the back
/// key goes through `script` when there is one (headless), else straight to the button hub.
void RunFrameScript(const Options& options, int frame, UiSystem& ui, ScriptedInput* script);

/// "screens: scene=NAME interface=NAME|none popup=NAME|none" for the screens shown now.
std::string ScreensLine();

} // namespace portolan
