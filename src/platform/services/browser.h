#pragma once
#include <functional>
#include <string>
#include <vector>

namespace portolan {

/// Opens web pages in the desktop's browser through xdg-open, started directly with the address
/// as its one argument (never through a shell).
class Browser {
public:
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// An address the browser may be handed: http:// or https://, something after it, no spaces
    /// or control characters.
    static bool IsOpenable(const std::string& url);
    /// {"xdg-open", url}.
    static std::vector<std::string> CommandFor(const std::string& url);
    /// Opens the page; false (logged) when the address is not openable or nothing could be started.
    static bool Open(const std::string& url);
    /// Replaces how programs are started (tests); an empty launcher restores the real one.
    static void SetLauncher(Launcher launcher);
};

} // namespace portolan
