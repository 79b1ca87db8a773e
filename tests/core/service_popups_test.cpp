/*
 * Drives the refuel, repair, rescue and speed boost popups against a loaded sailing scene and
 * compares coins, credits, fuel, hull life and the renderer's hold on the scene with worked
 * numbers. The fixture starts the root, loads the scene and keeps its LevelManager; a test then
 * opens a popup, lets 60 frames pass and looks it up by type. Button presses and video callbacks
 * are called directly on the popup, and their effect is read back from the status tracker and the
 * ship's managers. Balances and tank or hull levels have to be set before the popup opens, or be
 * followed by a Refresh, because its offer is worked out from them.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/harbor_scene.h"
#include "core/level_manager.h"
#include "core/sailing_root_fixture.h"
#include "core/sailing_scene.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ship/boat_engine.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"
#include "ui/my_button.h"
#include "ui/screen_root.h"
#include "ui/service/service_popups.h"
#include "ui/service/speed_boost_popup.h"

namespace portolan::testing {
namespace {

/// The sailing scene with its display; the service popups are opened as the service points open them.
class ServicePopups : public SailingRootTest {
protected:
    LevelManager* level = nullptr;

    void SetUp() override {
        SailingRootTest::SetUp();
        // Has to come first: status is null until the root has started.
        StartRoot();
        // The other tutorials stay unseen on purpose. TheFirstSpeedBoostHasNoWayOut starts by
        // asserting that TutorialUseSpeedboost can still be shown, so marking them all here would
        // break it.
        status->MarkAsSeen(ShowOneTime::TutorialAnchor);
        status->SetCurrentPort("Athens");
        RegisterSailingScene();
        ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
        Frames(1);
        level = LevelManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use level
        // without checking it again.
        ASSERT_NE(level, nullptr);
    }
    // Calls the given LevelManager method and then searches by type. Nothing ties the two
    // together, so the caller must name the popup that the method really opens; a mismatch gives
    // null.
    template <class Popup> Popup* Open(void (LevelManager::*open)()) {
        (level->*open)();
        Frames(60); // past the opening animation
        return FindObjectOfType<Popup>();
    }

    /// Opened with the display as parent, as its SOS button opens it.
    SOSPopup* OpenSos() {
        IScreenRoot* root = IScreenRoot::Find();
        AssetsLoaderManager* loader = root ? root->AssetsLoader() : nullptr;
        // A missing root or loader comes back as null, so it fails the caller's ASSERT_NE instead
        // of crashing here.
        if (!loader) return nullptr;
        loader->Load("SOSPopup", FindObjectOfType<InGameInterface>());
        Frames(60);
        return FindObjectOfType<SOSPopup>();
    }
};

TEST_F(ServicePopups, RefuelBuysWhatTheCoinsAllowUpToAFullTankAndTheBarFollows) {
    // A unit costs 80 coins in these rows. With 1000 coins, 1000 / 80 = 12.5 buys 12 units for 960
    // and leaves 40; with 100000 coins, the 30.6 missing are cut to 30 units for 2400.
    struct Case {
        int coins;
        float missing;
        int units, price;
        bool enabled;
    } cases[] = {
        {1000, 30.6f, 12, 960, true},    // coins run out first
        {100000, 30.6f, 30, 2400, true}, // the tank fills first: whole units only
        {1000, 0.0f, 0, 0, false},       // full tank
        {1000, 0.4f, 0, 0, false},       // less than a unit missing counts as full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.coins << " coins, " << c.missing << " missing");
        FuelManager* fuel = FuelManager::Instance();
        ASSERT_NE(fuel, nullptr);
        fuel->SetFuel(fuel->MaxFuel() - c.missing);
        status->SetTotalCoins(c.coins);
        auto* popup = Open<RefuelPopup>(&LevelManager::RefuelBoat);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->units, c.units);
        EXPECT_EQ(popup->totalPrice, c.price);
        EXPECT_EQ(popup->serviceButton->interactable(), c.enabled);
        // Read after the opening frames, so the sums below start from the level at the moment of
        // the press.
        const float before = fuel->Fuel();
        EXPECT_NEAR(popup->bar->value(), before / fuel->MaxFuel(), 1e-4f);
        // The handler is called even in the rows whose button is disabled. Their units and price
        // are 0, so the checks below then demand that coins and fuel stay as they were.
        popup->PerformClickActionsPopup(&popup->serviceButton->gameObject(), -1);
        EXPECT_EQ(status->TotalCoins(), c.coins - c.price);
        EXPECT_NEAR(fuel->Fuel(), before + float(c.units), 1e-3f);
        // The purchase must reach the saved fuel of the selected boat too, not just the running
        // tank.
        EXPECT_NEAR(status->GetBoatFuel(status->SelectedBoat()), fuel->Fuel(), 1e-3f);
        // The bar starts from where it was and moves a whole bar per second to the new level.
        EXPECT_NEAR(popup->bar->value(), before / fuel->MaxFuel(), 1e-4f);
        // The wait has to outlast the bar's travel; a shorter one would read a value between the
        // old and the new level.
        Frames(90);
        EXPECT_NEAR(popup->bar->value(), fuel->Fuel() / fuel->MaxFuel(), 1e-4f);
        // After the purchase the popup offers only what is still missing and affordable.
        EXPECT_EQ(popup->totalPrice, popup->units * popup->pricePerFuel);
        popup->ClosePopup(true);
        Frames(60);
        // An old popup left over would be found by the next row's search and show this row's
        // figures.
        ASSERT_EQ(FindObjectOfType<RefuelPopup>(), nullptr);
    }
}

TEST_F(ServicePopups, RepairWithCoinsBelowOneUnitSendsToTheShopAndChangesNothing) {
    DamageManager* damage = DamageManager::Instance();
    ASSERT_NE(damage, nullptr);
    damage->SetLife(damage->MaxLife() - 10);
    // One coin short of a unit, which costs 5000 here.
    status->SetTotalCoins(4999);
    auto* popup = Open<RepairPopup>(&LevelManager::RepairBoat);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->units, 0);
    EXPECT_EQ(popup->totalPrice, 0);
    // Ten points of hull are missing, so the button stays usable although no unit is affordable:
    // the press leads to the shop. In the refuel rows it is disabled because nothing is missing.
    EXPECT_TRUE(popup->serviceButton->interactable());
    LogCapture log;
    popup->PerformClickActionsPopup(&popup->serviceButton->gameObject(), -1);
    EXPECT_TRUE(log.Contains("coin shop")) << "the press is not silently wasted";
    EXPECT_EQ(status->TotalCoins(), 4999);
    EXPECT_FLOAT_EQ(damage->Life(), damage->MaxLife() - 10);

    // With 15,000 coins the same hull takes three units.
    status->SetTotalCoins(15000);
    // The coins changed while the popup was open, so the offer is worked out again: 15000 / 5000 =
    // 3 units, fewer than the 10 missing.
    popup->Refresh(false);
    EXPECT_EQ(popup->units, 3);
    popup->PerformClickActionsPopup(&popup->serviceButton->gameObject(), -1);
    EXPECT_EQ(status->TotalCoins(), 0);
    EXPECT_FLOAT_EQ(damage->Life(), damage->MaxLife() - 7);
    EXPECT_FLOAT_EQ(status->GetBoatLife(status->SelectedBoat()), damage->Life());
}

// Paused behind a popup nothing at sea moves, so the renderer keeps the scene's picture and draws
// only the popup again; sailing, and paused scenes that move (photo mode), are drawn every frame.
TEST_F(ServicePopups, APopupThatPausesTheVoyageHoldsTheSceneWhileItIsOpen) {
    // Past the first-run tutorial, whose popups stand over the scene at its start.
    MarkEveryTutorialSeen();
    ASSERT_NE(SceneManager::LoadSceneNow("Game"), nullptr);
    Frames(2);
    // The scene was loaded a second time, so the pointer taken in SetUp belongs to the replaced
    // one.
    level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(AssetsLoaderManager::CurrentPopUp(), nullptr);
    EXPECT_FALSE(Renderer::SceneHeld()) << "sailing";
    level->GamePause();
    Frames(2);
    EXPECT_FALSE(Renderer::SceneHeld()) << "paused behind no popup";
    level->GameResume();
    auto* popup = Open<RepairPopup>(&LevelManager::RepairBoat);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(level->IsPaused());
    EXPECT_TRUE(Renderer::SceneHeld());
    level->doNotResume = true;
    Frames(1);
    EXPECT_FALSE(Renderer::SceneHeld()) << "photo mode moves the camera while paused";
    // The popup is still open and the voyage still paused, so clearing the flag alone must bring
    // the hold back.
    level->doNotResume = false;
    Frames(1);
    EXPECT_TRUE(Renderer::SceneHeld());
    popup->ClosePopup(true);
    Frames(60);
    EXPECT_FALSE(Renderer::SceneHeld()) << "the popup closed";
    level->RepairBoat();
    Frames(60);
    // Fatal, because without a hold in place the last check would pass without showing that
    // leaving the scene releases it.
    ASSERT_TRUE(Renderer::SceneHeld());
    RegisterHarborScene();
    ASSERT_NE(SceneManager::LoadSceneNow("Harbor"), nullptr);
    Frames(1);
    EXPECT_FALSE(Renderer::SceneHeld()) << "the sailing scene is gone and lets go";
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(ServicePopups, RescueNeedsTheFullPriceAndAVideoRescuesOnlyOnce) {
    status->SetTotalCoins(49999);
    auto* popup = OpenSos();
    ASSERT_NE(popup, nullptr);
    LogCapture log;
    popup->PerformClickActionsPopup(GameObject::Find("SOSButton"), -1);
    EXPECT_TRUE(log.Contains("coin shop"));
    EXPECT_EQ(status->TotalCoins(), 49999);
    EXPECT_FALSE(level->SOS);

    status->SetTotalCoins(50000);
    // With an empty tank, the 100 units read below can come from nothing but the rescue.
    FuelManager::Instance()->SetFuel(0);
    popup->PerformClickActionsPopup(GameObject::Find("SOSButton"), -1);
    EXPECT_EQ(status->TotalCoins(), 0);
    EXPECT_TRUE(level->SOS);
    EXPECT_FLOAT_EQ(FuelManager::Instance()->Fuel(), 100.0f) << "the rescue's fuel";
    Frames(60);
    EXPECT_EQ(FindObjectOfType<SOSPopup>(), nullptr);

    // The video: a repeated callback must not tow the ship a second time.
    level->SOS = false;
    popup = OpenSos();
    ASSERT_NE(popup, nullptr);
    FuelManager::Instance()->SetFuel(0);
    popup->VideoRewardWasSeen();
    EXPECT_TRUE(level->SOS);
    EXPECT_FLOAT_EQ(FuelManager::Instance()->Fuel(), 100.0f);
    // SOS is already true and cannot reveal a second rescue. Emptying the tank can: another grant
    // would fill it to 100 again.
    FuelManager::Instance()->SetFuel(0);
    popup->VideoRewardWasSeen();
    EXPECT_FLOAT_EQ(FuelManager::Instance()->Fuel(), 0.0f);
    EXPECT_EQ(status->TotalCoins(), 0);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

TEST_F(ServicePopups, TheSpeedBoostIsBoughtWithCoinsOrCreditsOrOneWatchedVideo) {
    SpeedBoostManager* boost = level->GetSpeedBoostManager();
    ASSERT_NE(boost, nullptr);
    // Both prices are tried from one below and exactly: 25 credits and 5000 coins. The row with
    // 4999 coins also holds 100 credits, which must not be spent instead. In refused rows the
    // category is a filler and is not compared.
    const struct {
        const char* button;
        int coins, credits;
        bool bought;
        SpeedBoostCategory category;
        int coinsAfter, creditsAfter;
    } cases[] = {
        {"BuyCreditsButton", 0, 24, false, SpeedBoostCategory::Coins, 0, 24},
        {"BuyCreditsButton", 0, 25, true, SpeedBoostCategory::Credits, 0, 0},
        {"BuyCoinsButton", 4999, 100, false, SpeedBoostCategory::Coins, 4999, 100},
        {"BuyCoinsButton", 5000, 100, true, SpeedBoostCategory::Coins, 0, 100},
    };
    for (const auto& c : cases) {
        // Clears the boost of an earlier row, so HasSpeedBoost answers for this row's press.
        boost->RemoveSpeedBoost();
        status->SetTotalCoins(c.coins);
        status->SetTotalCredits(c.credits);
        level->GetInGameInterface()->PerformClickActions(GameObject::Create("SpeedBoostButton"), -1);
        Frames(60);
        auto* popup = FindObjectOfType<SpeedBoostPopup>();
        ASSERT_NE(popup, nullptr) << c.button;
        EXPECT_EQ(popup->xSpeedCoinsText->text(), "x8");
        EXPECT_EQ(popup->xSpeedVideoText->text(), "x15");
        EXPECT_EQ(popup->xSpeedCreditsText->text(), "x35");
        LogCapture log;
        popup->PerformClickActionsPopup(GameObject::Find(c.button), -1);
        EXPECT_EQ(boost->HasSpeedBoost(), c.bought) << c.button << " " << c.coins << " " << c.credits;
        EXPECT_EQ(status->TotalCoins(), c.coinsAfter);
        EXPECT_EQ(status->TotalCredits(), c.creditsAfter);
        if (c.bought) {
            EXPECT_EQ(status->SpeedBoostCategory(), c.category);
            EXPECT_FLOAT_EQ(boost->XSpeedBoost(), c.category == SpeedBoostCategory::Credits ? 35 : 8);
        } else {
            // The search is for the bare word because one refused row is short of credits and the
            // other of coins.
            EXPECT_TRUE(log.Contains("shop")) << "short of money: the shop";
            // A purchase closes the popup by itself, while a refusal leaves it open and it must be
            // closed here.
            popup->ClosePopup(true);
        }
        Frames(60);
        EXPECT_EQ(FindObjectOfType<SpeedBoostPopup>(), nullptr);
    }

    // A watched video grants the x15 boost once; an unfinished one and a second callback nothing.
    boost->RemoveSpeedBoost();
    level->GetInGameInterface()->PerformClickActions(GameObject::Create("SpeedBoostButton"), -1);
    Frames(60);
    auto* popup = FindObjectOfType<SpeedBoostPopup>();
    ASSERT_NE(popup, nullptr);
    popup->VideoRewardWasSeen(false);
    EXPECT_FALSE(boost->HasSpeedBoost());
    popup->VideoRewardWasSeen(true);
    EXPECT_TRUE(boost->HasSpeedBoost());
    EXPECT_FLOAT_EQ(boost->XSpeedBoost(), 15);
    boost->RemoveSpeedBoost();
    // The boost was just removed, so a second grant would show. No frame passes between the
    // callbacks, and the same popup receives them.
    popup->VideoRewardWasSeen(true);
    EXPECT_FALSE(boost->HasSpeedBoost());
}

TEST_F(ServicePopups, TheFirstSpeedBoostHasNoWayOut) {
    ASSERT_TRUE(status->CanShow(ShowOneTime::TutorialUseSpeedboost));
    IScreenRoot::Find()->AssetsLoader()->Load("SpeedBoostPopup", FindObjectOfType<InGameInterface>());
    Frames(60);
    auto* popup = FindObjectOfType<SpeedBoostPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->closeButton->activeSelf());
    // Opening the popup has already used up the one-time tutorial, which is why the second opening
    // below has its close button.
    EXPECT_FALSE(status->CanShow(ShowOneTime::TutorialUseSpeedboost));
    // Closing from code still works while the button is hidden.
    popup->ClosePopup(true);
    Frames(60);
    IScreenRoot::Find()->AssetsLoader()->Load("SpeedBoostPopup", FindObjectOfType<InGameInterface>());
    Frames(60);
    popup = FindObjectOfType<SpeedBoostPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->closeButton->activeSelf());
}

} // namespace
} // namespace portolan::testing
