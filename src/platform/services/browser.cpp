/*
 * Checks a web address, turns it into an xdg-open command and hands that to the replaceable
 * launcher, or to ProgramLauncher when none is set. The launcher is one process-wide value, so
 * setting it affects later calls everywhere.
 */
#include "platform/services/browser.h"

#include "platform/core/log.h"
#include "platform/services/program_launcher.h"

namespace portolan {
namespace {

Browser::Launcher& BrowserLauncher() {
    static Browser::Launcher launcher;
    return launcher;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

bool Browser::IsOpenable(const std::string& url) {
    size_t scheme = StartsWith(url, "https://") ? 8 : StartsWith(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() <= scheme) return false;
    // Unsigned, so UTF-8 bytes above 0x7f pass instead of comparing as negative.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::vector<std::string> Browser::CommandFor(const std::string& url) {
    return {"xdg-open", url};
}

bool Browser::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("Browser: \"" + url + "\" is not a web address; nothing opened.");
        return false;
    }
    std::vector<std::string> command = CommandFor(url);
    bool started = BrowserLauncher() ? BrowserLauncher()(command) : ProgramLauncher::Start(command);
    if (started) Log::Info("Browser: opened " + url);
    return started;
}

void Browser::SetLauncher(Launcher launcher) {
    BrowserLauncher() = std::move(launcher);
}

} // namespace portolan
