#pragma once

namespace portolan {

/// Adds the harbor stage to the game's scene "Harbor" (the title and the shipyard show it; the
/// sailing scene loads it beside itself, hidden) and registers the templates it uses; when no
/// scene of that name is registered (tools, tests), registers one of just the stage.
void RegisterHarborScene();

} // namespace portolan
