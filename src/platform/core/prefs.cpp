/*
 * Keeps typed key-value settings in one in-memory JSON object that mirrors a file. Getters and
 * setters alike go through Values(), which loads the file on first use and again when the data
 * path has changed. Setters change memory only; Save() writes the whole object out.
 */
#include "platform/core/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

struct PrefsState {
    nlohmann::json values = nlohmann::json::object();
    std::string loadedFrom;
    bool loaded = false;
};

PrefsState& PrefsGlobals() {
    static PrefsState state;
    return state;
}

std::string PrefsPath() {
    return Application::PersistentDataPath() + "/prefs.json";
}

nlohmann::json& Values() {
    PrefsState& s = PrefsGlobals();
    std::string path = PrefsPath();
    if (s.loaded && s.loadedFrom == path) return s.values;
    // Set before the read, so a missing or broken file gives an empty object once instead of being
    // read again on every call.
    s.loaded = true;
    s.loadedFrom = path;
    s.values = nlohmann::json::object();
    if (auto bytes = Files::ReadAll(path)) {
        // With exceptions off, bad JSON yields a discarded value; that and valid JSON of another
        // shape, such as [1, 2], fail the is_object() test.
        auto parsed = nlohmann::json::parse(*bytes, nullptr, false);
        if (parsed.is_object())
            s.values = std::move(parsed);
        else
            Log::Warning("Preferences file " + path + " is unreadable; starting with defaults.");
    }
    return s.values;
}

} // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
    auto& v = Values();
    auto it = v.find(key);
    // A value of another type counts as absent: after SetFloat("x", 2.0f), GetInt("x", 7) returns
    // 7, while GetFloat accepts stored integers.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Prefs::HasKey(const std::string& key) {
    return Values().contains(key);
}
void Prefs::SetInt(const std::string& key, int value) {
    Values()[key] = value;
}
void Prefs::SetFloat(const std::string& key, float value) {
    Values()[key] = value;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
}
void Prefs::DeleteKey(const std::string& key) {
    Values().erase(key);
}
void Prefs::DeleteAll() {
    Values() = nlohmann::json::object();
}

bool Prefs::Save() {
    std::string error;
    if (!Files::WriteAtomic(PrefsPath(), Values().dump(2), &error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    return true;
}

void Prefs::Reload() {
    // Values() does the actual read on the next access; unsaved changes are dropped then.
    PrefsGlobals().loaded = false;
}

} // namespace portolan
