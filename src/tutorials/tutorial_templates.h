#pragma once

namespace portolan {

/// Registers "Popups/" + the name of every first-run tutorial popup and of "TutorialPausePopup".
void RegisterTutorialTemplates();

} // namespace portolan
