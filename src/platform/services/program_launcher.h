#pragma once
#include <functional>
#include <string>
#include <vector>

namespace portolan {

/// Starts desktop programs (the file manager, the browser) from an argument list, never through
/// a shell, so no text handed over can become a command.
class ProgramLauncher {
public:
    /// Starts a program from its argument list; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Starts `argv[0]` (looked up on PATH) with the rest as its arguments; false (logged) when it
    /// cannot be started.
    static bool Start(const std::vector<std::string>& argv);
    /// Collects programs started earlier that have finished (so none lingers as a zombie).
    static void ReapFinished();
};

} // namespace portolan
