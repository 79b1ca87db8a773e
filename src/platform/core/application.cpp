/*
 * Answers questions about the process and its machine from one shared AppState, environment
 * variables and sysconf. The data path is worked out and its folder created on the first request,
 * unless SetPersistentDataPath ran earlier. Language is looked up afresh on each call, with the
 * override winning. Nothing here locks the shared state, so setters must not run alongside other
 * calls.
 */
#include "platform/core/application.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/core/log.h"

namespace portolan {
namespace {

struct AppState {
    std::string dataPath;
    std::string languageOverride;
    int sleepTimeout = 0;
    bool hasDisplay = false;
};

// A local static is built on first call, so other static initialisers can use it whatever their
// order.
AppState& AppGlobals() {
    static AppState state;
    return state;
}

// Empty variables count as unset. With neither one available, the data goes under the working
// folder and the warning tells the user where.
std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/portolan";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/portolan";
    std::error_code ec;
    const std::string here = (std::filesystem::current_path(ec) / "portolan-data").string();
    Log::Warning("Neither HOME nor XDG_DATA_HOME is set: saves and the log go to " + here +
                 " (choose another folder with --data-dir)");
    return here;
}

} // namespace

const std::string& Application::PersistentDataPath() {
    if (AppGlobals().dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
    return AppGlobals().dataPath;
}

// Trailing slashes are cut, but a lone "/" survives. The path is stored even if the folder cannot
// be created; that failure is only logged.
void Application::SetPersistentDataPath(const std::string& path) {
    std::string clean = path;
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(clean, ec);
    if (ec) Log::Error("Cannot create the data folder " + clean + ": " + ec.message());
    AppGlobals().dataPath = clean;
}

std::string Application::SystemLanguage() {
    if (!AppGlobals().languageOverride.empty()) return AppGlobals().languageOverride;
    // Listed in POSIX order of precedence; the first one that is not empty decides.
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* v : vars)
        if (const char* value = std::getenv(v); value && *value) {
            locale = value;
            break;
        }
    if (locale.size() < 2 || locale == "C" || locale == "POSIX") return "English";
    // Only the two-letter language code counts, so "pt_BR.UTF-8" gives Portuguese. "C.UTF-8"
    // passes the test above but matches no code and ends as English.
    std::string code = locale.substr(0, 2);
    if (code == "fr") return "French";
    if (code == "de") return "German";
    if (code == "es") return "Spanish";
    if (code == "it") return "Italian";
    if (code == "ro") return "Romanian";
    if (code == "pt") return "Portuguese";
    if (code == "ru") return "Russian";
    if (code == "zh") {
        // The region picks the script: "zh_TW.UTF-8" is traditional, while "zh_CN" and a bare "zh"
        // are simplified.
        bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    if (code == "ja") return "Japanese";
    if (code == "ko") return "Korean";
    if (code == "tr") return "Turkish";
    if (code == "el") return "Greek";
    if (code == "ar") return "Arabic";
    return "English";
}

void Application::SetSystemLanguageOverride(const std::string& language) {
    AppGlobals().languageOverride = language;
}

int Application::SystemMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so the byte count fits: 4194304 pages of 4096 bytes give 16384.
    // The cap keeps the result within int.
    return int(std::min<long long>((long long)pages * pageSize / (1024 * 1024), 1 << 30));
}

std::string Application::Platform() {
    return "LinuxPlayer";
}

int Application::SleepTimeout() {
    return AppGlobals().sleepTimeout;
}

void Application::SetSleepTimeout(int seconds) {
    AppGlobals().sleepTimeout = seconds;
}

bool Application::HasDisplay() {
    return AppGlobals().hasDisplay;
}

void Application::SetHasDisplay(bool hasDisplay) {
    AppGlobals().hasDisplay = hasDisplay;
}

const char* Application::Version() {
    return PORTOLAN_VERSION;
}

} // namespace portolan
