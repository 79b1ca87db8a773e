/*
 * Shows two read-only lists from the local game services: achievements with their locked state,
 * and best scores per leaderboard. Each template builds one row per enumerator and stores its
 * texts in the popup's rows; Start then calls WriteTexts, which walks the rows by the same index.
 * The enumerator's name ties everything together, as it is both the key in the services and the
 * key of the translated text. The lists are read when the popup starts and do not follow later
 * changes by themselves.
 */
#include "ui/front/game_services_popups.h"

#include "common/game_service_names.h"
#include "common/general_functions.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/services/game_services.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/time_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/screen_templates.h"
#include "world/mission_properties.h"

namespace portolan {

namespace {

// Closing loads the parent popup by name instead of just closing this one. Without an assets
// loader nothing happens.
void BackToParent(GenericPopup& popup) {
    if (AssetsLoaderManager* loader = popup.AssetsLoader())
        loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
}

// The position is that of the cell's centre line below the root's top edge, hence the negative y
// values of the callers. The translucent backing ignores the pointer, as the rows are not
// clickable.
GameObject* RowCell(GameObject& root, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* cell = CreateUiObject(name, root);
    RectTransform::Of(*cell).SetFixed({0.5f, 1}, position, size);
    auto* back = cell->AddComponent<Image>();
    back->color = Color(1, 1, 1, 0.45f);
    back->raycastTarget = false;
    return cell;
}

} // namespace

void AchievementsPopup::Start() {
    GenericPopup::Start();
    WriteTexts();
}

// Row i belongs to enumerator i, so rows must be pushed in the order of the enumeration. The loop
// stops at the shorter of the two, and an absent text is skipped. The unlocked count covers only
// the rows visited, while the total shown beside it is the size of the enumeration.
void AchievementsPopup::WriteTexts() {
    const GameServices& services = GameServices::Local();
    int unlocked = 0;
    for (size_t i = 0; i < rows.size() && i < size_t(kEnumCount<AchievementNames>); ++i) {
        const std::string name(ToString(AchievementNames(i)));
        const bool done = services.IsUnlocked(name);
        unlocked += done ? 1 : 0;
        const Row& row = rows[i];
        if (row.icon) {
            row.icon->SetText(HudIcons::Glyph(done ? FrontWidgets::kTrophy : FrontWidgets::kLock));
            row.icon->color = done ? HudIcons::Brass() : Color(0.45f, 0.47f, 0.5f, 1);
        }
        if (row.title) {
            row.title->SetText(TextLoaderManager::GetText(name));
            row.title->color = done ? FrontWidgets::Ink() : Color(0.4f, 0.42f, 0.46f, 1);
        }
        // The description's text key is the achievement's name with "Info" appended, so a new
        // achievement needs both texts.
        if (row.info) row.info->SetText(TextLoaderManager::GetText(name + "Info"));
    }
    if (titleText) titleText->SetText(TextLoaderManager::GetText(TextIds::Achievements));
    if (countText)
        countText->SetText(TextLoaderManager::GetText("Unlocked") + ": " + std::to_string(unlocked) + " / " +
                           std::to_string(kEnumCount<AchievementNames>));
}

void AchievementsPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (button && button->name() == "CloseButton") BackToParent(*this);
}

void AchievementsPopup::RegisterTemplate() {
    Resources::RegisterTemplate(std::string(AssetsLoaderManager::kPopupsPath) + kName, [](GameObject& root) {
        const Vector2 size{1640, 980};
        ScreenTemplates::SetupPopupRoot(root, size);
        auto* popup = root.AddComponent<AchievementsPopup>();
        popup->titleText = FrontWidgets::PopupTitle(root, size.x);
        FrontWidgets::CloseButton(root);
        popup->countText = FrontWidgets::FitLabel(root, "CountText", {0.5f, 1}, {0, -140}, {800, 50}, 32);
        const int count = kEnumCount<AchievementNames>;
        // Rounds up, so an odd count puts the extra row on the left: nine achievements give five
        // and four.
        const int perColumn = (count + 1) / 2;
        for (int i = 0; i < count; ++i) {
            const float x = i < perColumn ? -395.0f : 395.0f;
            // The remainder restarts the right column at the top: with five per column, item 4
            // sits at -708 on the left and item 5 at -220 on the right. The panel is 980 high and
            // a cell 108, so six rows fit in a column (the last at -830); a seventh would reach
            // -1006, so more than twelve achievements need another layout.
            const float y = -220.0f - 122.0f * float(i % perColumn);
            const std::string name(ToString(AchievementNames(i)));
            GameObject* cell = RowCell(root, name, {x, y}, {760, 108});
            Row row;
            // The lock and its colour are only a starting look; WriteTexts sets both from the
            // unlocked state.
            row.icon =
                FrontWidgets::IconText(*cell, "Icon", {0, 0.5f}, {60, 0}, 52, FrontWidgets::kLock, HudIcons::Brass());
            Text* title = FrontWidgets::FitLabel(*cell, "Title", {0, 1}, {400, -32}, {560, 52}, 36);
            title->alignment = TextAnchor::MiddleLeft;
            Text* info =
                FrontWidgets::FitLabel(*cell, "Info", {0, 0}, {400, 28}, {560, 44}, 28, Color(0.3f, 0.32f, 0.36f, 1));
            info->alignment = TextAnchor::MiddleLeft;
            row.title = title;
            row.info = info;
            popup->rows.push_back(row);
        }
    });
}

void LeaderboardsPopup::Start() {
    GenericPopup::Start();
    WriteTexts();
}

// The board chooses the unit: coins, distance converted to the player's unit, XP or play time. A
// board outside these four falls through to the bare number, so a score of 7 gives "7". Negative
// means no score and is dealt with first, before it can be formatted.
std::string LeaderboardsPopup::ScoreText(int board, long long score) {
    if (score < 0) return {};
    switch (LeaderboardNames(board)) {
    case LeaderboardNames::AllTimeEarnings:
        return MissionProperties::FormatThousands(score) + " " + TextLoaderManager::GetText(TextIds::Coins);
    case LeaderboardNames::OverallDistanceSailed:
        return MissionProperties::FormatThousands(GeneralFunctions::GetDistance(float(score))) +
               GeneralFunctions::GetDistanceUnit();
    case LeaderboardNames::LevelReached:
        return MissionProperties::FormatThousands(score) + " XP";
    case LeaderboardNames::HoursPlayed:
        return FormatPlayTime(score);
    }
    return std::to_string(score);
}

void LeaderboardsPopup::WriteTexts() {
    const GameServices& services = GameServices::Local();
    for (size_t i = 0; i < rows.size() && i < size_t(kEnumCount<LeaderboardNames>); ++i) {
        const std::string name(ToString(LeaderboardNames(i)));
        const long long best = services.BestScore(name);
        if (rows[i].title) rows[i].title->SetText(TextLoaderManager::GetText(name));
        // Zero counts as a real score and is shown as the player's best; only a negative value
        // brings up the "NoScoreYet" text.
        if (rows[i].score)
            rows[i].score->SetText(best < 0 ? TextLoaderManager::GetText("NoScoreYet")
                                            : TextLoaderManager::GetText("YourBest") + ": " + ScoreText(int(i), best));
    }
    if (titleText) titleText->SetText(TextLoaderManager::GetText("Leaderboards"));
}

void LeaderboardsPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (button && button->name() == "CloseButton") BackToParent(*this);
}

// Registered under kName below the popups path, so the popup has to be loaded by that same name.
void LeaderboardsPopup::RegisterTemplate() {
    Resources::RegisterTemplate(std::string(AssetsLoaderManager::kPopupsPath) + kName, [](GameObject& root) {
        const Vector2 size{1300, 800};
        ScreenTemplates::SetupPopupRoot(root, size);
        auto* popup = root.AddComponent<LeaderboardsPopup>();
        popup->titleText = FrontWidgets::PopupTitle(root, size.x);
        FrontWidgets::CloseButton(root);
        for (int i = 0; i < kEnumCount<LeaderboardNames>; ++i) {
            const std::string name(ToString(LeaderboardNames(i)));
            // Rows are 150 apart and 130 high, so the fourth, centred at -640, ends at -705 within
            // the 800-high panel. A fifth would end at -855, outside it.
            GameObject* cell = RowCell(root, name, {0, -190.0f - 150.0f * float(i)}, {1100, 130});
            FrontWidgets::IconText(*cell, "Icon", {0, 0.5f}, {70, 0}, 56, FrontWidgets::kChart, HudIcons::Brass());
            Text* title = FrontWidgets::FitLabel(*cell, "Title", {0, 1}, {560, -38}, {860, 56}, 40);
            title->alignment = TextAnchor::MiddleLeft;
            Text* score =
                FrontWidgets::FitLabel(*cell, "Score", {0, 0}, {560, 36}, {860, 52}, 36, Color(0.3f, 0.32f, 0.36f, 1));
            score->alignment = TextAnchor::MiddleLeft;
            popup->rows.push_back({title, score});
        }
    });
}

} // namespace portolan
