#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// The game services' own screens on the desktop, reached from the statistics: every achievement
/// with whether it is unlocked, and the player's best score on each leaderboard, read from the
/// local store. Their close button goes back to the popup they replaced.
class AchievementsPopup : public GenericPopup {
public:
    static constexpr const char* kName = "AchievementsPopup";
    struct Row {
        Ref<Text> icon;
        Ref<Text> title;
        Ref<Text> info;
    };
    Ref<Text> titleText;
    Ref<Text> countText;
    /// One per achievement, in the order of the enumeration.
    std::vector<Row> rows;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void WriteTexts();
    static void RegisterTemplate();
};

class LeaderboardsPopup : public GenericPopup {
public:
    static constexpr const char* kName = "LeaderboardsPopup";
    struct Row {
        Ref<Text> title;
        Ref<Text> score;
    };
    Ref<Text> titleText;
    /// One per leaderboard, in the order of the enumeration.
    std::vector<Row> rows;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void WriteTexts();
    /// A best score as the board's unit shows it; "" for no score.
    static std::string ScoreText(int board, long long score);
    static void RegisterTemplate();
};

} // namespace portolan
