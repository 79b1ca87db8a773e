#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace portolan {

/// The desktop's game services: unlocked achievements and the best submitted leaderboard scores,
/// kept in "GameServices.json" in the data folder and rewritten atomically after each change.
class GameServices {
public:
    static constexpr const char* kFileName = "GameServices.json";

    /// The store of the application's data folder (reloaded when the folder changes).
    static GameServices& Local();

    explicit GameServices(std::string folder);

    /// True when the achievement was new. Unlocking twice keeps one entry.
    bool UnlockAchievement(const std::string& name);
    bool IsUnlocked(const std::string& name) const { return achievements_.count(name) > 0; }
    /// Keeps the higher of the held and the submitted score.
    void SubmitScore(const std::string& board, std::int64_t score);
    /// The best score of a board, or -1 when none was submitted.
    std::int64_t BestScore(const std::string& board) const;
    const std::set<std::string>& Achievements() const { return achievements_; }
    const std::string& Folder() const { return folder_; }
    std::string FilePath() const;

private:
    void Load();
    void Save() const;

    std::string folder_;
    std::set<std::string> achievements_;
    std::map<std::string, std::int64_t> scores_;
};

} // namespace portolan
