#pragma once

namespace portolan {

/// Registers the templates of the job board, docking choice, result and finances popups.
void RegisterJobPopupTemplates();

} // namespace portolan
