/*
 * Shares a file by opening its folder through a started program. Share first reaps finished
 * programs, then checks that the file exists, builds the command and hands it to the set launcher,
 * or to ProgramLauncher when none is set.
 */
#include "platform/services/share_sheet.h"

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/services/program_launcher.h"

namespace portolan {
namespace {

// An empty launcher, the initial state, means the real one.
ShareSheet::Launcher& CurrentLauncher() {
    static ShareSheet::Launcher launcher;
    return launcher;
}

} // namespace

std::vector<std::string> ShareSheet::CommandFor(const std::string& filePath) {
    std::string folder = ".";
    // "shots/a.png" gives "shots", "/a.png" gives "/", and "a.png" has no slash and keeps ".".
    size_t slash = filePath.find_last_of('/');
    if (slash == 0)
        folder = "/";
    else if (slash != std::string::npos)
        folder = filePath.substr(0, slash);
    // A folder that starts with '-' would be read as an option.
    if (!folder.empty() && folder[0] == '-') folder = "./" + folder;
    return {"xdg-open", folder};
}

bool ShareSheet::Share(const std::string& filePath) {
    ReapFinished();
    if (filePath.empty() || !Files::Exists(filePath)) {
        Log::Warning("Share: there is no picture at \"" + filePath + "\" to share.");
        return false;
    }
    std::vector<std::string> command = CommandFor(filePath);
    bool started = CurrentLauncher() ? CurrentLauncher()(command) : ProgramLauncher::Start(command);
    if (started) Log::Info("Share: opened " + command[1] + " for " + filePath);
    return started;
}

void ShareSheet::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

void ShareSheet::ReapFinished() {
    ProgramLauncher::ReapFinished();
}

} // namespace portolan
