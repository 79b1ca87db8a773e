// The statistics: level and progress, the figures with the play time as days to seconds, the four
// scores sent to the local game services, and the boards and achievements screens behind it.
#include "common/game_service_names.h"
#include "common/general_functions.h"
#include "front_fixture.h"
#include "platform/core/transform.h"
#include "platform/services/game_services.h"
#include "platform/ui/text.h"
#include "ui/front/game_services_popups.h"
#include "ui/front/statistics_popup.h"

using namespace portolan;
using namespace portolan::front_testing;

// The tests put their figures into the record or the local store before opening the popup, and
// then compare the texts it shows.
class StatisticsTest : public FrontTest {
public:
    StatisticsPopup* Open() { return OpenPopup<StatisticsPopup>("StatisticsPopup"); }
};

TEST_F(StatisticsTest, LevelProgressAndPlayTime) {
    // One record and the texts expected from it; bar is the share of the current level already
    // earned, from 0 to 1.
    struct Case {
        int perLevel;
        int xp;
        double playSeconds;
        const char* left;
        const char* right;
        const char* progress;
        float bar;
        const char* playTime;
    };
    const double day = 86400;
    // Levels count from 1. With 1,000 points a level, 2,750 points make two full levels, so the
    // player is in level 3 with 750 left over and the bar at 0.75. Three days, four hours and five
    // seconds read 03:04:00:05.
    const Case cases[] = {
        {1000, 250, day + 3600 + 60 + 1, "LEVEL 1", "LEVEL 2", "250 / 1,000", 0.25f, "01:01:01:01"},
        {1000, 2750, 3 * day + 4 * 3600 + 5, "LEVEL 3", "LEVEL 4", "750 / 1,000", 0.75f, "03:04:00:05"},
        // Past 24.9 days the milliseconds no longer fit 32 bits.
        {5000, 0, 30 * day + 59, "LEVEL 1", "LEVEL 2", "0 / 5,000", 0.0f, "30:00:00:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTime);
        // The record is filled before Open, since the popup is opened anew for each case to show
        // its figures.
        status->xpToLevelUp = c.perLevel;
        status->SetTotalXP(c.xp);
        status->SetRealGameTime(GameStatusTracker::Seconds(c.playSeconds));
        StatisticsPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->levelLeftText->text(), c.left);
        EXPECT_EQ(popup->levelRightText->text(), c.right);
        EXPECT_EQ(popup->xpToNextLevelText->text(), c.progress);
        EXPECT_FLOAT_EQ(popup->levelProgressBar->localScale().x, c.bar);
        EXPECT_FLOAT_EQ(popup->levelProgressBar->localScale().y, 1.0f) << "only x is scaled";
        EXPECT_EQ(popup->playTimeValueText->text(), c.playTime);
        EXPECT_EQ(popup->xpPointsValueText->text(), std::to_string(c.xp)) << "experience is written plainly";
        popup->ClosePopup(true);
        // The next case opens a popup of the same name, so this one has to be gone first or its
        // old texts could be read.
        RunUntil([&] { return Popup<StatisticsPopup>("StatisticsPopup") == nullptr; });
    }
}

TEST_F(StatisticsTest, FiguresUseThousandsAndThePlayersUnits) {
    status->SetAllTimeCoins(1234567);
    status->SetAllTimeCredits(4321);
    status->SetJobsDone(1200);
    // The fraction shows that the distance is cut and not rounded: 15000.7 becomes 15,000 and not
    // 15,001.
    status->SetDistanceTraveled(15000.7f);
    // The units are shared by the whole class; the reset registered in the fixture puts them back
    // to knots.
    GeneralFunctions::SetMetric(Metrics::Metric);
    StatisticsPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->coinsValueText->text(), "1,234,567");
    EXPECT_EQ(popup->creditsValueText->text(), "4,321");
    EXPECT_EQ(popup->jobsDoneValueText->text(), "1,200");
    EXPECT_EQ(popup->distanceTraveledValueText->text(), "15,000 KM");
    EXPECT_EQ(popup->xpPointsText->text(), "XP POINTS");
}

TEST_F(StatisticsTest, SubmittingSendsTheFourScoresToTheLocalStore) {
    status->SetAllTimeCoins(90000);
    status->SetDistanceTraveled(321.9f);
    status->SetTotalXP(7000);
    // Thirty days are 2,592,000,000 milliseconds, above the signed 32-bit limit of 2,147,483,647.
    // The quarter second adds 250 and is exact in binary, so the sum can be compared without
    // tolerance.
    status->SetRealGameTime(GameStatusTracker::Seconds(30 * 86400.0 + 0.25));
    ASSERT_NE(Open(), nullptr);
    Click("SubmitScoreButton");
    GameServices& store = GameServices::Local();
    EXPECT_EQ(store.BestScore("AllTimeEarnings"), 90000);
    EXPECT_EQ(store.BestScore("OverallDistanceSailed"), 321) << "truncated";
    // This board receives the total experience, 7,000 here, and not the number of the level
    // despite its name.
    EXPECT_EQ(store.BestScore("LevelReached"), 7000);
    EXPECT_EQ(store.BestScore("HoursPlayed"), 2'592'000'250LL) << "milliseconds in 64 bits";
    // The store is a file of the data folder: a fresh reader sees the same.
    EXPECT_EQ(GameServices(dir.str()).BestScore("HoursPlayed"), 2'592'000'250LL);
}

TEST_F(StatisticsTest, TheBoardsAndAchievementsReplaceTheStatisticsAndComeBack) {
    // One achievement and one score are stored first, so each list has both a filled row and an
    // empty one to compare.
    GameServices::Local().UnlockAchievement("Trainee");
    GameServices::Local().SubmitScore("AllTimeEarnings", 5000);
    ASSERT_NE(Open(), nullptr);

    Click("AchievementsButton");
    AchievementsPopup* achievements = WaitForPopup<AchievementsPopup>(AchievementsPopup::kName);
    ASSERT_NE(achievements, nullptr);
    // The list takes the place of the statistics and does not lie on top of them, which is why
    // closing it must bring them back.
    EXPECT_EQ(Popup<StatisticsPopup>("StatisticsPopup"), nullptr);
    // An assertion and not an expectation, because the rows are indexed below and a short list
    // would be read past its end.
    ASSERT_EQ(achievements->rows.size(), size_t(kEnumCount<AchievementNames>));
    EXPECT_EQ(achievements->countText->text(), "UNLOCKED: 1 / 11");
    // Rows stand in the order of the enum, so an achievement's value is also its row index.
    const auto& trainee = achievements->rows[size_t(AchievementNames::Trainee)];
    const auto& mate = achievements->rows[size_t(AchievementNames::FirstMate)];
    EXPECT_EQ(trainee.title->text(), "TRAINEE");
    // Compares an unlocked row with a locked one, so the icons themselves can change without
    // breaking the test.
    EXPECT_NE(trainee.icon->text(), mate.icon->text()) << "an unlocked one looks different";
    Click("CloseButton");
    ASSERT_NE(WaitForPopup<StatisticsPopup>("StatisticsPopup"), nullptr) << "back to the statistics";

    Click("ViewScoreButton");
    LeaderboardsPopup* boards = WaitForPopup<LeaderboardsPopup>(LeaderboardsPopup::kName);
    ASSERT_NE(boards, nullptr);
    ASSERT_EQ(boards->rows.size(), size_t(kEnumCount<LeaderboardNames>));
    // Row 0 is the board that got the 5,000 above; row 1 got nothing and must say so instead of
    // showing a zero.
    EXPECT_EQ(boards->rows[0].score->text(), "YOUR BEST: 5,000 COINS");
    EXPECT_EQ(boards->rows[1].score->text(), "NO SCORE YET");
    Click("CloseButton");
    EXPECT_NE(WaitForPopup<StatisticsPopup>("StatisticsPopup"), nullptr);
}
