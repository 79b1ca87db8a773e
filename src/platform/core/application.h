#pragma once
#include <string>

namespace portolan {

/// Process-wide facts: the persistent data folder, the device language, the platform name.
class Application {
public:
    /// `$XDG_DATA_HOME/portolan` (default `~/.local/share/portolan`) unless set; created on first use.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    /// English name of the system language ("English", "French", "ChineseSimplified", ...), from LANG.
    static std::string SystemLanguage();
    static void SetSystemLanguageOverride(const std::string& language);
    static std::string Platform();
    /// Installed memory in megabytes; 0 when the system does not say.
    static int SystemMemoryMegabytes();
    /// The game's version, set once in the build.
    static const char* Version();
    /// Screen sleep time-out in seconds; -1 means never sleep.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
    /// Whether the run has a window (false when headless).
    static bool HasDisplay();
    static void SetHasDisplay(bool hasDisplay);
};

} // namespace portolan
