/*
 * Keeps achievements and best scores in memory and mirrors them to one JSON file. The constructor
 * loads the file once; after that memory leads, and a change that really alters something rewrites
 * the whole file before the call returns. A failed write is only logged, so the change still
 * counts for the running game.
 */
#include "platform/services/game_services.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace portolan {

GameServices& GameServices::Local() {
    static std::unique_ptr<GameServices> store;
    const std::string& folder = Application::PersistentDataPath();
    // Replacing the store destroys the old one, so a reference from an earlier call must not be
    // kept across a change of folder.
    if (!store || store->Folder() != folder) store = std::make_unique<GameServices>(folder);
    return *store;
}

GameServices::GameServices(std::string folder) : folder_(std::move(folder)) {
    Load();
}

std::string GameServices::FilePath() const {
    return folder_.empty() ? std::string(kFileName) : folder_ + "/" + kFileName;
}

void GameServices::Load() {
    std::optional<std::string> bytes = Files::ReadAll(FilePath());
    if (!bytes) return; // nothing unlocked yet
    // With exceptions turned off, malformed text comes back as a discarded value, tested on the
    // next line.
    nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("GameServices: " + FilePath() + " is not readable JSON; starting with no achievements.");
        return;
    }
    // Entries of the wrong type are skipped one by one, so the good ones survive; the skipped ones
    // disappear from the file at the next Save.
    if (auto it = doc.find("achievements"); it != doc.end() && it->is_array())
        for (const auto& a : *it)
            if (a.is_string()) achievements_.insert(a.get<std::string>());
    if (auto it = doc.find("scores"); it != doc.end() && it->is_object())
        for (auto s = it->begin(); s != it->end(); ++s)
            if (s->is_number_integer()) scores_[s.key()] = s->get<std::int64_t>();
}

void GameServices::Save() const {
    nlohmann::json doc = {{"achievements", nlohmann::json::array()}, {"scores", nlohmann::json::object()}};
    for (const std::string& a : achievements_)
        doc["achievements"].push_back(a);
    for (const auto& [board, score] : scores_)
        doc["scores"][board] = score;
    std::string error;
    if (!Files::WriteAtomic(FilePath(), doc.dump(2), &error))
        Log::Warning("GameServices: cannot write " + FilePath() + ": " + error);
}

bool GameServices::UnlockAchievement(const std::string& name) {
    if (!achievements_.insert(name).second) return false;
    Log::Info("GameServices: achievement " + name + " unlocked.");
    Save();
    return true;
}

void GameServices::SubmitScore(const std::string& board, std::int64_t score) {
    auto it = scores_.find(board);
    // An equal score also returns here, which spares a file write: with 500 held, 500 changes
    // nothing and 501 is saved.
    if (it != scores_.end() && it->second >= score) return;
    scores_[board] = score;
    Save();
}

std::int64_t GameServices::BestScore(const std::string& board) const {
    auto it = scores_.find(board);
    return it == scores_.end() ? -1 : it->second;
}

} // namespace portolan
