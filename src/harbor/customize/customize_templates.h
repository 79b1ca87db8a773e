#pragma once

namespace portolan {

/// Registers "Interfaces/CustomizeInterface" and the three editors' templates.
void RegisterCustomizeTemplates();

} // namespace portolan
