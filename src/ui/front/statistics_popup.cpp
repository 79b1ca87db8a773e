/*
 * Shows the player's record and sends four of its figures to the leaderboards. The template
 * builder creates the widgets and stores them in the popup's fields, Start has WriteTexts fill
 * them, and clicks are matched by object name. Fixed labels are written first and appear even
 * without a status tracker, while the figures need one. PlayTimeMilliseconds feeds both the play
 * time on screen and the submitted score, so the two come from the same conversion.
 */
#include "ui/front/statistics_popup.h"

#include <cmath>

#include "common/game_service_names.h"
#include "common/general_functions.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/services/game_services.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "state/time_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/front/game_services_popups.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "world/mission_properties.h"

namespace portolan {

namespace {

// The wide parameter lets the 64-bit level progress and the int amounts go through one formatter.
std::string Thousands(long long value) {
    return MissionProperties::FormatThousands(value);
}

} // namespace

int64_t StatisticsPopup::PlayTimeMilliseconds(const GameStatusTracker& status) {
    // The count is in seconds. The product is a double and the cast below drops its fraction, so
    // 1.2345 s becomes 1234 ms.
    const double ms = status.RealGameTime().count() * 1000.0;
    // Zero, negative, NaN and infinite times give 0. NaN fails the comparison and infinity fails
    // isfinite; neither may reach the cast, whose result would be undefined.
    return ms > 0 && std::isfinite(ms) ? int64_t(ms) : 0;
}

void StatisticsPopup::Start() {
    GenericPopup::Start();
    WriteTexts();
}

void StatisticsPopup::WriteTexts() {
    auto text = [](TextIds id) { return TextLoaderManager::GetText(id); };
    FrontWidgets::SetText(progressText, text(TextIds::Statistics));
    FrontWidgets::SetText(creditsText, text(TextIds::Credits));
    FrontWidgets::SetText(coinsText, text(TextIds::Coins));
    FrontWidgets::SetText(xpPointsText, "XP " + text(TextIds::Points));
    FrontWidgets::SetText(distanceTraveledText, text(TextIds::DistanceTraveled));
    FrontWidgets::SetText(playTimeText, text(TextIds::PlayTime));
    FrontWidgets::SetText(jobsDoneText, text(TextIds::JobsDone));
    FrontWidgets::SetText(viewScoreText, text(TextIds::ViewScore));
    FrontWidgets::SetText(submitScoreText, text(TextIds::SubmitScore));
    FrontWidgets::SetText(achievementsText, text(TextIds::Achievements));

    GameStatusTracker* status = GameStatus();
    if (!status) return;
    const int level = status->GetUserXPLevel();
    const int perLevel = status->xpToLevelUp;
    // The tracker counts levels from 0 and the screen from 1: level 4 shows 5 on the left of the
    // bar and 6, the next one, on the right.
    FrontWidgets::SetText(levelLeftText, text(TextIds::Level) + " " + std::to_string(level + 1));
    FrontWidgets::SetText(levelRightText, text(TextIds::Level) + " " + std::to_string(level + 2));
    // Points earned since the current level began, with the same cost for each level. For 2300
    // points, 500 per level and level 4 this is 2300 - 2000 = 300. The casts make the product 64
    // bits wide, so it cannot overflow an int.
    const long long progress = (long long)status->TotalXP() - (long long)perLevel * level;
    FrontWidgets::SetText(xpToNextLevelText, Thousands(progress) + " / " + Thousands(perLevel));
    if (levelProgressBar) {
        Vector3 scale = levelProgressBar->localScale();
        // The x scale is the filled share of the bar: 300 of 500 gives 0.6. A cost of zero or less
        // gives an empty bar instead of a division by zero. The value stays between 0 and 1 as
        // long as the level and the total XP agree.
        scale.x = perLevel > 0 ? float(double(progress) / perLevel) : 0.0f;
        levelProgressBar->SetLocalScale(scale);
    }
    FrontWidgets::SetText(creditsValueText, Thousands(status->AllTimeCredits()));
    FrontWidgets::SetText(coinsValueText, Thousands(status->AllTimeCoins()));
    // The number and its unit come from two separate calls and belong together; changing one alone
    // would mislabel the distance.
    FrontWidgets::SetText(distanceTraveledValueText,
                          Thousands(GeneralFunctions::GetDistance(status->DistanceTraveled())) +
                              GeneralFunctions::GetDistanceUnit());
    FrontWidgets::SetText(xpPointsValueText, std::to_string(status->TotalXP()));
    FrontWidgets::SetText(playTimeValueText, FormatPlayTime(PlayTimeMilliseconds(*status)));
    FrontWidgets::SetText(jobsDoneValueText, Thousands(status->JobsDone()));
}

void StatisticsPopup::SubmitScores(const GameStatusTracker& status) {
    GameServices& services = GameServices::Local();
    auto board = [](LeaderboardNames name) { return std::string(ToString(name)); };
    services.SubmitScore(board(LeaderboardNames::AllTimeEarnings), status.AllTimeCoins());
    // The distance goes out as the tracker keeps it, cut to a whole number, and not as the
    // converted figure that WriteTexts shows.
    services.SubmitScore(board(LeaderboardNames::OverallDistanceSailed), int64_t(status.DistanceTraveled()));
    // This board and the next take finer figures than their names say: total XP points rather than
    // a level number, and milliseconds rather than hours. Changing the unit would make new scores
    // incomparable with those already sent.
    services.SubmitScore(board(LeaderboardNames::LevelReached), status.TotalXP());
    services.SubmitScore(board(LeaderboardNames::HoursPlayed), PlayTimeMilliseconds(status));
    Log::Info("Statistics: scores submitted");
}

void StatisticsPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    // May be null. The two branches that open another popup test it, while closing and submitting
    // do not need it.
    AssetsLoaderManager* loader = AssetsLoader();
    if (name == "CloseButton") {
        ClosePopup(true);
    } else if (name == "SubmitScoreButton") {
        if (GameStatusTracker* status = GameStatus()) SubmitScores(*status);
    } else if (name == "ViewScoreButton") {
        // The board replaces this popup; its close comes back here.
        if (loader) loader->Load(LeaderboardsPopup::kName, nullptr);
    } else if (name == "AchievementsButton") {
        if (loader) loader->Load(AchievementsPopup::kName, nullptr);
    }
}

void StatisticsPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::StatisticsPopup)),
        [](GameObject& root) {
            const Vector2 size{1500, 940};
            ScreenTemplates::SetupPopupRoot(root, size);
            auto* popup = root.AddComponent<StatisticsPopup>();
            popup->progressText = FrontWidgets::PopupTitle(root, size.x);
            FrontWidgets::CloseButton(root);

            // Level: "LEVEL n" on either side of the bar, the points toward the next level below it.
            const float barY = -210;
            popup->levelLeftText =
                FrontWidgets::FitLabel(root, "LevelLeftText", {0.5f, 1}, {-560, barY}, {260, 70}, 38);
            popup->levelRightText =
                FrontWidgets::FitLabel(root, "LevelRightText", {0.5f, 1}, {560, barY}, {260, 70}, 38);
            GameObject* track = CreateUiObject("LevelTrack", root);
            RectTransform::Of(*track).SetFixed({0.5f, 1}, {0, barY}, {780, 44});
            auto* trackImage = track->AddComponent<Image>();
            trackImage->color = Color(0.55f, 0.55f, 0.5f, 0.5f);
            GameObject* fill = CreateUiObject("LevelProgressBar", *track);
            // The fill has the size of its track and is held at the left edge, with the pivot
            // there too. Scaling along x therefore shrinks it toward the left; a centred pivot
            // would pull in both ends.
            RectTransform::Of(*fill).SetFixed({0, 0.5f}, {0, 0}, {780, 44}, {0, 0.5f});
            auto* fillImage = fill->AddComponent<Image>();
            fillImage->color = HudIcons::Brass();
            // WriteTexts changes only the scale of this transform. The width stays 780, so a scale
            // of 0.6 shows 468 units of brass.
            popup->levelProgressBar = &fill->transform();
            popup->xpToNextLevelText =
                FrontWidgets::FitLabel(root, "XpToNextLevelText", {0.5f, 1}, {0, barY - 65}, {600, 56}, 34);

            // The figures, two columns of three.
            struct Row {
                const char* label;
                const char* value;
                // Pointers to members let a row name the popup fields its two texts belong in, so
                // one loop can both create the texts and store them.
                Ref<Text> StatisticsPopup::*labelField;
                Ref<Text> StatisticsPopup::*valueField;
            };
            // The order here is the order on screen: the first three rows fill the left column
            // from the top down, the last three the right column.
            const Row rows[] = {
                {"CreditsText", "CreditsValueText", &StatisticsPopup::creditsText, &StatisticsPopup::creditsValueText},
                {"CoinsText", "CoinsValueText", &StatisticsPopup::coinsText, &StatisticsPopup::coinsValueText},
                {"XpPointsText", "XpPointsValueText", &StatisticsPopup::xpPointsText,
                 &StatisticsPopup::xpPointsValueText},
                {"DistanceTraveledText", "DistanceTraveledValueText", &StatisticsPopup::distanceTraveledText,
                 &StatisticsPopup::distanceTraveledValueText},
                {"PlayTimeText", "PlayTimeValueText", &StatisticsPopup::playTimeText,
                 &StatisticsPopup::playTimeValueText},
                {"JobsDoneText", "JobsDoneValueText", &StatisticsPopup::jobsDoneText,
                 &StatisticsPopup::jobsDoneValueText},
            };
            // The count has to match the table above, and the column and row sums below assume
            // three rows to a column.
            for (int i = 0; i < 6; ++i) {
                const float x = i < 3 ? -350.0f : 350.0f;
                // Row 4 has i % 3 = 1, so it lands in the right column at y = -400 - 105 = -505.
                // The step of 105 leaves 15 units between cells 90 high, and the columns are 700
                // apart for cells 640 wide.
                const float y = -400.0f - 105.0f * float(i % 3);
                GameObject* cell = CreateUiObject(std::string(rows[i].label) + "Cell", root);
                RectTransform::Of(*cell).SetFixed({0.5f, 1}, {x, y}, {640, 90});
                auto* back = cell->AddComponent<Image>();
                back->color = Color(1, 1, 1, 0.45f);
                // The plate is only a background, so it is kept out of pointer hit tests.
                back->raycastTarget = false;
                Text* label = FrontWidgets::FitLabel(*cell, rows[i].label, {0, 0.5f}, {160, 0}, {300, 70}, 30);
                label->alignment = TextAnchor::MiddleLeft;
                Text* value = FrontWidgets::FitLabel(*cell, rows[i].value, {1, 0.5f}, {-160, 0}, {300, 70}, 36);
                value->alignment = TextAnchor::MiddleRight;
                // The . and [] operators bind tighter than ->*, so the member pointer is read from
                // the row first and then applied to the popup.
                popup->*rows[i].labelField = label;
                popup->*rows[i].valueField = value;
            }

            // The game services.
            const float buttonsY = 110;
            struct Action {
                const char* name;
                float x;
                uint32_t icon;
                Ref<Text> StatisticsPopup::*field;
            };
            // These names are the ones PerformClickActionsPopup compares. A name changed only here
            // would leave its button without an action.
            const Action actions[] = {
                {"ViewScoreButton", -460, FrontWidgets::kChart, &StatisticsPopup::viewScoreText},
                {"SubmitScoreButton", 0, FrontWidgets::kUpload, &StatisticsPopup::submitScoreText},
                {"AchievementsButton", 460, FrontWidgets::kTrophy, &StatisticsPopup::achievementsText},
            };
            for (const Action& a : actions) {
                MyButton* b = FrontWidgets::PopupButton(root, a.name, {0.5f, 0}, {a.x, buttonsY}, {420, 110}, "",
                                                        FrontWidgets::ButtonFace(), a.icon);
                // The button was made with an empty caption; keeping its label in the field is
                // what lets WriteTexts fill it in.
                popup->*a.field = FrontWidgets::LabelOf(*b);
            }
        });
}

} // namespace portolan
