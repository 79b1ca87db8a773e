#pragma once

namespace portolan {

/// The title and the popups around the voyages.
class FrontEnd {
public:
    /// Registers the templates of the title and of every front-end popup. Safe to call again.
    static void RegisterTemplates();
};

} // namespace portolan
