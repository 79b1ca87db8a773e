#include "platform/services/share_sheet.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/files.h"
#include "platform/core/log.h"

extern char** environ;

namespace portolan {
namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

bool Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Warning("Share: could not start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    Children().push_back(pid);
    return true;
}

ShareSheet::Launcher& CurrentLauncher() {
    static ShareSheet::Launcher launcher;
    return launcher;
}

} // namespace

std::vector<std::string> ShareSheet::CommandFor(const std::string& filePath) {
    std::string folder = ".";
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
    bool started = CurrentLauncher() ? CurrentLauncher()(command) : Spawn(command);
    if (started) Log::Info("Share: opened " + command[1] + " for " + filePath);
    return started;
}

void ShareSheet::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

void ShareSheet::ReapFinished() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace portolan
