/*
 * Follows a job through the sailing scene: service points open popups, the board offers jobs, the
 * result screen pays, and the finances come after every fourth job. Each test starts at Athens
 * with the scene loaded and the game running, then triggers a step through the level or an event
 * and waits for its popup. The save behind `status` is the shared state: popups read it and change
 * it, so the checks compare it before and after. Popups close over several frames, and the next
 * step waits until none is current.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sailing_root_fixture.h"
#include "core/sailing_scene.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/game_services.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"
#include "ui/jobs/income_overview_popup.h"
#include "ui/jobs/level_complete_popup.h"
#include "ui/jobs/select_mission_popup.h"
#include "ui/my_button.h"
#include "ui/service/service_popups.h"
#include "world/mission_properties.h"
#include "world/service_point.h"
#include "world/xp_manager.h"

namespace portolan::testing {
namespace {

/// The sailing scene from a fresh save at Athens, every tutorial seen.
class JobLoop : public SailingRootTest {
protected:
    LevelManager* level = nullptr;

    // The save is completed before the scene is loaded. Resuming at the end matters to tests that
    // check IsPaused, which would otherwise hold from the start.
    void SetUp() override {
        SailingRootTest::SetUp();
        StartRoot();
        UseKeyboard();
        MarkEveryTutorialSeen();
        status->SetCurrentPort("Athens");
        RegisterSailingScene();
        ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
        level->GameResume();
    }
};

TEST_F(JobLoop, EachServicePointOpensItsPopupAndHoldsTheGame) {
    // Raising the event takes the place of a ship arriving at the point.
    ServicePoint::onServiceReached.Raise(ServicesPointType::Refuel);
    EXPECT_TRUE(level->IsPaused());
    RefuelPopup* refuel = Shown<RefuelPopup>();
    ASSERT_NE(refuel, nullptr);
    refuel->ClosePopup(true);
    // The closing popup has to be gone before the next point is raised, or the wait could meet the
    // old one.
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    ServicePoint::onServiceReached.Raise(ServicesPointType::Repair);
    EXPECT_TRUE(level->IsPaused());
    RepairPopup* repair = Shown<RepairPopup>();
    ASSERT_NE(repair, nullptr);
    repair->ClosePopup(true);
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    ServicePoint::onServiceReached.Raise(ServicesPointType::SelectMission);
    EXPECT_TRUE(level->IsPaused()) << "the job board exists and holds the game";
    EXPECT_NE(Shown<SelectMissionPopup>(), nullptr);
}

TEST_F(JobLoop, TakingAJobStoresItWithItsExperienceAndKeepsTheOffersUntilThen) {
    level->SelectMission();
    SelectMissionPopup* board = WaitFor<SelectMissionPopup>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(status->missionInfo.size(), 5u);
    ASSERT_EQ(board->Cards().size(), 5u);
    // A copy, because taking a job empties the list in the save while the checks below still need
    // the first offer.
    const std::vector<MissionInfo> offers = status->missionInfo;
    // The card shows the destination, the distance and the prize with thousands separators.
    const MissionProperties* card = board->Cards()[0]->GetComponent<MissionProperties>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->prizeText->text(), MissionProperties::FormatThousands(offers[0].prize) + " $");

    // Closing and coming back shows the same offers.
    board->ClosePopup(true);
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    level->SelectMission();
    board = WaitFor<SelectMissionPopup>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(status->missionInfo.size(), offers.size());
    for (size_t i = 0; i < offers.size(); ++i)
        EXPECT_EQ(status->missionInfo[i].portName, offers[i].portName);

    board->TakeJob(0);
    EXPECT_TRUE(status->ActiveMission());
    EXPECT_EQ(status->GetDestinationPort(), ToString(offers[0].portName));
    EXPECT_EQ(status->GetCurrentMissionPrize(), offers[0].prize);
    EXPECT_TRUE(status->missionInfo.empty());
    // A tenth of the distance, cut to a whole number, counts twice: on top of a base of 1000 and
    // again as the bonus. A distance of 425 gives 1042 and 42.
    EXPECT_EQ(status->MissionXP(), int(offers[0].distance / 10) + 1000);
    EXPECT_EQ(status->BonusXP(), int(offers[0].distance / 10));
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    EXPECT_FALSE(level->IsPaused());
}

TEST_F(JobLoop, TwelveOffersAtLevelElevenFitTheBoard) {
    // Sets the total experience to exactly eleven levels' worth before the board opens, as the
    // number of offers grows with the level.
    status->SetTotalXP(11 * status->xpToLevelUp);
    level->SelectMission();
    SelectMissionPopup* board = WaitFor<SelectMissionPopup>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Cards().size(), 12u);
    const RectTransform& row = *board->missionHolder;
    // The visible width is the row's own width times its scale, with 0.5 allowed for float error.
    // The scale below 1 shows that the row was shrunk to fit.
    EXPECT_LE(row.sizeDelta().x * row.transform().localScale().x, SelectMissionPopup::kRowRoom + 0.5f);
    EXPECT_LT(row.transform().localScale().x, 1.0f);
}

TEST_F(JobLoop, TheResultPaysOnceAndOneDoubleRewardOnly) {
    status->SaveMission(true, AllPorts::Crete, 10000, 400);
    XPManager* xp = XPManager::CachedInstance();
    ASSERT_NE(xp, nullptr);
    // Experience is prepared by hand, since the mission was saved directly and not taken from the
    // board.
    xp->SetFromDistance(400);
    level->starNumberFromParking = 5;
    level->dockingMode = DockingMode::Captain;
    // Kept as a baseline, because the credits earned vary: the checks accept a gain of 6 to 8.
    const int credits = status->TotalCredits();
    level->LevelComplete();
    LevelCompletePopup* result = WaitFor<LevelCompletePopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(status->TotalCoins(), 10000);
    EXPECT_EQ(result->coinsValueText->text(), "10,000");
    EXPECT_GE(status->TotalCredits(), credits + 4 + 2);
    EXPECT_LE(status->TotalCredits(), credits + 6 + 2);
    const bool night = level->GetHourOfDay() < 7 || level->GetHourOfDay() > 21;
    // The distance of 400 gives 1000 + 40 for the mission and 40 as its bonus. With the 500 that
    // makes 1580, or 1780 when the hour is before 7 or after 21.
    EXPECT_EQ(status->TotalXP(), 1000 + 40 + 40 + 500 + (night ? 200 : 0));
    EXPECT_EQ(result->starResult, 4);
    EXPECT_TRUE(result->bonusParkingObject->activeSelf());
    EXPECT_EQ(status->JobsDone(), 1);
    EXPECT_FALSE(status->ActiveMission());
    EXPECT_EQ(status->DockingMode(), DockingMode::None);

    // Reported twice on purpose: the first adds the prize of 10000 once more, the second must
    // change nothing.
    result->VideoRewardWasSeen();
    result->VideoRewardWasSeen();
    EXPECT_EQ(status->TotalCoins(), 20000) << "a second video pays nothing";
    EXPECT_EQ(status->AllTimeCoins(), 20000);
    EXPECT_EQ(result->coinsValueText->text(), "20,000");
    EXPECT_FALSE(result->videoRewardButton->IsInteractable());

    result->ClosePopup(true);
    RunUntil([&] { return !AssetsLoaderManager::CurrentPopUp(); });
    EXPECT_FALSE(level->levelComplete);
    // The posted score stays at the prize of 10000, without the video's second 10000, although the
    // all-time coins include it.
    EXPECT_EQ(GameServices::Local().BestScore("AllTimeEarnings"), 10000);
}

TEST_F(JobLoop, FinancesShowTheLastPeriodAndStartANewOne) {
    status->SetTotalCoins(5000); // income 5000
    status->SetTotalCoins(3000); // spending 2000
    status->SetCoinsPreviousBalance(IncomeOverview{100, 900});
    // Completing the mission raises this to 4, the count at which the finances appear.
    status->SetJobsDone(3);
    status->SaveMission(true, AllPorts::Crete, 1000, 10);
    level->LevelComplete();
    LevelCompletePopup* result = WaitFor<LevelCompletePopup>();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(status->JobsDone(), 4);
    // Copied before the popup closes, because opening the finances moves the current period into
    // the previous one and sets the current one to zero.
    const IncomeOverview current = status->CoinsCurrentBalance();
    result->ClosePopup(true);
    IncomeOverviewPopup* finances = WaitFor<IncomeOverviewPopup>();
    ASSERT_NE(finances, nullptr) << "the finances follow every fourth job";
    EXPECT_EQ(finances->coinsStats.incomeLine.valueCurrentMonthText->text(),
              MissionProperties::FormatThousands(current.income));
    EXPECT_EQ(finances->coinsStats.spendingLine.valuePreviousMonthText->text(), "900");
    // Income 100 less spending 900 is -800; searching for it within the text allows for other
    // characters around the number.
    EXPECT_NE(finances->coinsStats.balanceLine.valuePreviousMonthText->text().find("-800"), std::string::npos);
    EXPECT_EQ(status->CoinsPreviousBalance().income, current.income);
    EXPECT_EQ(status->CoinsCurrentBalance().income, 0);
    EXPECT_EQ(status->CoinsCurrentBalance().spending, 0);
}

} // namespace
} // namespace portolan::testing
