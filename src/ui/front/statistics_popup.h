#pragma once
#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class GameStatusTracker;
class Transform;
class Text;

/// The player's record: level and progress to the next, money earned, distance, play time and
/// jobs; the way to the leaderboards and the achievements.
class StatisticsPopup : public GenericPopup {
public:
    // Labels.
    Ref<Text> progressText, creditsText, coinsText, xpPointsText, distanceTraveledText, playTimeText, jobsDoneText,
        viewScoreText, submitScoreText, achievementsText;
    // Values.
    Ref<Text> creditsValueText, coinsValueText, xpPointsValueText, distanceTraveledValueText, playTimeValueText,
        jobsDoneValueText;
    Ref<Text> levelLeftText, levelRightText, xpToNextLevelText;
    /// Scaled along x from 0 (no progress) to 1 (the next level).
    Ref<Transform> levelProgressBar;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    void WriteTexts();
    /// Sends the four scores to the game services, in order.
    static void SubmitScores(const GameStatusTracker& status);
    /// Total real playing time in whole milliseconds (64 bits: 24.9 days overflow 32).
    static int64_t PlayTimeMilliseconds(const GameStatusTracker& status);

    static void RegisterTemplate();
};

} // namespace portolan
