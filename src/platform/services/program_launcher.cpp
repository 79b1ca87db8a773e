/*
 * Spawns programs without waiting for them and remembers their process ids. Each non-empty Start
 * first collects the children that have ended, so the list shrinks without a background thread.
 */
#include "platform/services/program_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

extern char** environ;

namespace portolan {
namespace {

std::vector<pid_t>& StartedPrograms() {
    static std::vector<pid_t> children;
    return children;
}

} // namespace

bool ProgramLauncher::Start(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    ReapFinished();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which outlive the spawn call.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number is returned rather than left in errno.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Warning("Could not start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    StartedPrograms().push_back(pid);
    return true;
}

void ProgramLauncher::ReapFinished() {
    std::erase_if(StartedPrograms(), [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // Zero means still running, so the id stays; ECHILD means there is no such child left to
        // wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace portolan
