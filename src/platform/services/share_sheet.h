#pragma once
#include <functional>
#include <string>
#include <vector>

namespace portolan {

/// The platform's share sheet for a file. A desktop has none, so sharing opens the file's folder
/// in the desktop's file manager (xdg-open), where the player can pick the picture up. The program
/// is started directly, never through a shell, with the folder as its one argument.
class ShareSheet {
public:
    /// Starts a program from its argument list; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Offers the file; false (with a log line) when there is nothing to share or nothing could be started.
    static bool Share(const std::string& filePath);
    /// The command that shares this file: {"xdg-open", folder}.
    static std::vector<std::string> CommandFor(const std::string& filePath);
    /// Replaces how programs are started (tests); an empty launcher restores the real one.
    static void SetLauncher(Launcher launcher);
    /// Collects programs started earlier that have finished (so none lingers as a zombie).
    static void ReapFinished();
};

} // namespace portolan
