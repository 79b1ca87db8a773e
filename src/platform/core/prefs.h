#pragma once
#include <string>

namespace portolan {

/// Key-value preferences kept in a file of the data folder ("prefs.json"). Writes go to disk on Save()
/// (and every Set* call marks them for the next Save).
class Prefs {
public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the file atomically; false (and a log line) on failure.
    static bool Save();
    /// Forgets what is in memory and reads the file of the current data folder again.
    static void Reload();
};

} // namespace portolan
