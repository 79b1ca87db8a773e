/*
 * Exercises the social gateway and the ship given for sharing, with lambdas in place of the share
 * launcher, the shipyard and the login callbacks. Share results are fed in by hand through
 * OnShareFinished, while the profile test logs in to a server process. Callbacks and log text are
 * how the gateway's answers are observed.
 */
#include <gtest/gtest.h>

#include "online/fb_events.h"
#include "online/share_reward.h"
#include "online_fixture.h"
#include "platform/services/share_sheet.h"

namespace portolan::testing {
namespace {

using SocialGatewayTest = OnlineTest;

TEST_F(SocialGatewayTest, OnlyAConfirmedShareRunsTheLastCallbackHandedIn) {
    std::vector<std::vector<std::string>> started;
    // Records the command instead of running it and reports success, so a test run opens nothing
    // on the desktop.
    ShareSheet::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    std::vector<int> rewarded;
    FbFunctions* shared = FbFunctions::Instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->gameObject().name(), "FacebookObject");
    EXPECT_EQ(FbFunctions::Instance(), shared);
    shared->ShareOnFacebook([&] { rewarded.push_back(1); });
    shared->ShareOnFacebook([&] { rewarded.push_back(2); });
    // A headless run has no picture to offer, and a desktop never confirms: no reward either way.
    EXPECT_TRUE(started.empty());
    // The callback has to survive Offered and Failed, because the later Confirmed still runs it.
    shared->OnShareFinished(ShareOutcome::Offered);
    shared->OnShareFinished(ShareOutcome::Failed);
    EXPECT_TRUE(rewarded.empty());
    shared->OnShareFinished(ShareOutcome::Confirmed);
    EXPECT_EQ(rewarded, std::vector<int>{2});
    // The launcher holds a reference to the local `started`, so it must be removed before the test
    // returns.
    ShareSheet::SetLauncher(nullptr);
}

TEST_F(SocialGatewayTest, TheShareRewardGivesTheCruiseShipOnce) {
    status->savedPlayerProperties = SavedPlayerProperties{};
    // Called for its side effect: the blank record gains a first boat, so the grant brings the
    // count to 2. The last part skips this call and ends at 1.
    status->SelectedBoat();
    ASSERT_TRUE(ShareReward::GrantToCurrentPlayer());
    EXPECT_TRUE(status->ShareOnFacebook());
    EXPECT_TRUE(status->OwnedBoat(BoatName::Cruise_Ship_2));
    EXPECT_EQ(status->GetMyOwnedBoatNumber(), 2);
    EXPECT_EQ(status->GetBoatFuel(BoatName::Cruise_Ship_2), GameStatusTracker::maxFuel);
    EXPECT_EQ(status->GetBoatLife(BoatName::Cruise_Ship_2), GameStatusTracker::maxLife);
    // Saved at once: a new run finds the ship.
    GameStatusTracker reread(status->DataFolder());
    ASSERT_TRUE(reread.LoadGameStatus());
    EXPECT_TRUE(reread.OwnedBoat(BoatName::Cruise_Ship_2));
    // A second share (or a player who owns every ship) changes nothing.
    std::vector<BoatName> bought;
    auto yard = [&](BoatName boat) {
        bought.push_back(boat);
        status->BuyBoat(MyBoat(boat, UpgradeVisual{}, 1600, 100));
    };
    // Grant refuses before it reaches the yard, which the empty `bought` confirms.
    EXPECT_FALSE(ShareReward::Grant(*status, yard));
    EXPECT_EQ(status->GetMyOwnedBoatNumber(), 2);
    EXPECT_TRUE(bought.empty());
    // The shipyard can make the record itself.
    status->savedPlayerProperties = SavedPlayerProperties{};
    ASSERT_TRUE(ShareReward::Grant(*status, yard));
    EXPECT_EQ(bought, std::vector<BoatName>{BoatName::Cruise_Ship_2});
    EXPECT_EQ(status->GetMyOwnedBoatNumber(), 1);
}

TEST_F(SocialGatewayTest, LoginsReportTheInitialisationAndTheirFailures) {
    LogCapture log;
    std::vector<std::string> errors;
    FbEvents::onErrorMessage.Subscribe([&](const std::string& e) { errors.push_back(e); });
    int ok = 0, failed = 0;
    UseClient("");
    gateway->CallFBLogin([&] { ++ok; }, [&] { ++failed; });
    // The logged line ends in the initialisation state, so it reads False here and True once
    // CallFBInit has run.
    EXPECT_TRUE(log.Contains("ACUM VREAU SA MA LOGHEZ      False"));
    gateway->CallFBInit();
    EXPECT_TRUE(FbFunctions::fbIsInit);
    EXPECT_NE(FbFunctions::logMessage.find("\nFB.Init started"), std::string::npos);
    // Again with the remembered callbacks.
    gateway->CallFBLogin();
    EXPECT_TRUE(log.Contains("ACUM VREAU SA MA LOGHEZ      True"));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 2);
    // No frame is run in this test: each login fails inside its own call.
    EXPECT_EQ(errors, (std::vector<std::string>{"not configured", "not configured"}));
    EXPECT_EQ(gateway->LastLoginError(), "not configured");
}

TEST_F(SocialGatewayTest, TheProfileIsTheAccountWithNoPictureAndNoFriends) {
    StartServer();
    UseClient(server->url());
    int infos = 0, missing = 0;
    gateway->GetUserInfo([&](const FbUser&) { ++infos; }, [&] { ++missing; });
    // Answered inside the call, unlike the request after the login, which needs frames.
    EXPECT_EQ(missing, 1) << "no profile before a login";
    LogIn("Nearchus", "indus-325", true);
    gateway->GetUserInfo([&](const FbUser&) { ++infos; }, [&] { ++missing; });
    ASSERT_TRUE(FramesUntil([&] { return missing == 2; }, 5));
    EXPECT_EQ(infos, 0);
    // Name and id are filled in even though the request ended in the `missing` callback.
    EXPECT_EQ(gateway->userInfo.name, "Nearchus");
    EXPECT_FALSE(gateway->userInfo.id.empty());
    EXPECT_NE(FbFunctions::logMessage.find("\nTexture was null"), std::string::npos);
    std::optional<size_t> friends;
    // A planted entry shows that the answer is not just the old list handed back.
    gateway->userFriends.push_back(FbUser{});
    gateway->ReadFriendsInfo([&](const std::vector<FbUser>& list) { friends = list.size(); });
    // An unset optional does not equal 0, so this also proves the callback ran.
    EXPECT_EQ(friends, 0u);
}

} // namespace
} // namespace portolan::testing
