/*
 * Plays whole cloud saves and loads against a server process, with callbacks in the tests standing
 * in for the player. A save or load starts on the manager, frames run until the recorded events
 * show its end, and the record and the bytes of its file are compared with what they were before.
 * A load makes one extra stop: it signals that a copy is ready and changes nothing until
 * ConfirmCloudCopy answers. Moving the data folder and calling UseClient with another session file
 * turns the same process into a second device. The last two tests need no server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "online/cloud_save_codec.h"
#include "online_fixture.h"
#include "platform/core/files.h"
#include "platform/services/base64.h"
#include "platform/services/save_package.h"
#include "state/full_record.h"

namespace portolan::testing {
namespace {

// Raw bytes let a test see that a file on disk is unchanged, which comparing records in memory
// would not show.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    SavePackage::ReadFileBytes(path, bytes, error);
    return bytes;
}

using CloudSaveTest = OnlineTest;

TEST_F(CloudSaveTest, SavedOnOneDeviceLoadedOnAnotherAfterTheLocalCopyIsKept) {
    StartServer();
    BackendClient& first = UseClient(server->url());
    LogIn("Pytheas", "massalia-330", true);

    // Device A: a long-played record, saved locally, then to the cloud twice (the second replaces).
    const SavedPlayerProperties played = testing_support::FullPlayerRecord();
    status->savedPlayerProperties = played;
    // The first upload differs from `played` only in its coins, so the comparison after the second
    // one would fail if the older copy survived on the server.
    status->savedPlayerProperties.totalCoins = 1;
    manager->SaveDataOnCloud();
    ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
    status->savedPlayerProperties = played;
    // Writes the Player file from the same record that is uploaded next; the byte comparison with
    // the stored text depends on it.
    status->SaveGameStatus(true);
    // Without this, Ended() would be true at once because of the first save's Success, and the
    // wait below would not wait.
    events.clear();
    manager->SaveDataOnCloud();
    ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
    // The exact list also shows that no Login event comes between: LogIn has already given this
    // client its session.
    EXPECT_EQ(events, (std::vector<Event>{{Operation::Save, ResultOperation::Waiting},
                                          {Operation::Save, ResultOperation::Success}}));
    EXPECT_EQ(manager->playFabID, first.PlayerId());
    std::optional<BackendResult> stored;
    first.ReadUserData([&](const BackendResult& r) { stored = r; });
    ASSERT_TRUE(FramesUntil([&] { return stored.has_value(); }));
    ASSERT_EQ(stored->data.count("GameSave"), 1u);
    // Right after a local save the cloud text is the Player file's bytes in Base64.
    EXPECT_EQ(stored->data.at("GameSave"), Base64::Encode(FileBytes(status->PlayerFilePath())));

    // Device B: a fresh data folder with a little progress of its own and no session yet.
    status->SetDataFolder((dir.path() / "device-b").string());
    std::filesystem::create_directories(status->DataFolder());
    status->savedPlayerProperties = SavedPlayerProperties{};
    status->savedPlayerProperties.totalCoins = 777;
    status->SaveGameStatus(true);
    // Taken after the save, together with the file's bytes, as the reference for the refused load
    // and later for the backup.
    const SavedPlayerProperties local = status->savedPlayerProperties;
    const std::vector<std::uint8_t> localBytes = FileBytes(status->PlayerFilePath());
    // The new session file holds no login. UseClient also takes the first client out of the
    // engine, so only this one gets frames from here on.
    UseClient(server->url(), "session-b.json");
    // The manager still carries the player id from device A and would otherwise not start as a
    // fresh run does.
    manager->playFabID.clear();
    int loginScreens = 0;
    // Stands in for the login popup: it logs in to the existing account as soon as it is asked
    // for, and the counter tells how often that happened.
    FbFunctions::SetLoginScreenOpener([&] {
        ++loginScreens;
        gateway->LoginWithAccount("Pytheas", "massalia-330", false);
    });
    bool ready = false;
    PlayFabManager::onCloudCopyReady.Subscribe([&] { ready = true; });

    // The first copy is refused: nothing changes.
    events.clear();
    manager->LoadDataFromCloud();
    // Waits for the signal rather than for Ended(), since the load reports its end only after
    // ConfirmCloudCopy.
    ASSERT_TRUE(FramesUntil([&] { return ready; }));
    EXPECT_EQ(loginScreens, 1);
    EXPECT_TRUE(PlayFabManager::IsBusy()) << "the load waits for the player's word";
    EXPECT_EQ(status->savedPlayerProperties, local);
    manager->ConfirmCloudCopy(false);
    EXPECT_EQ(events.back(), (Event{Operation::Load, ResultOperation::Fail}));
    EXPECT_EQ(manager->LastFailure(), PlayFabManager::Failure::Declined);
    EXPECT_EQ(status->savedPlayerProperties, local);
    EXPECT_EQ(FileBytes(status->PlayerFilePath()), localBytes);

    // The second is taken: the whole record is replaced and the local file kept beside it.
    ready = false;
    events.clear();
    manager->LoadDataFromCloud();
    // `ready` had to be reset along with the events, or this would return on the first load's
    // signal.
    ASSERT_TRUE(FramesUntil([&] { return ready; }));
    EXPECT_EQ(loginScreens, 1) << "the identity stays for the run";
    manager->ConfirmCloudCopy(true);
    EXPECT_EQ(events, (std::vector<Event>{{Operation::Load, ResultOperation::Waiting},
                                          {Operation::Load, ResultOperation::Success}}));
    EXPECT_EQ(status->savedPlayerProperties, played);
    // The backup holds the bytes from before the load, so it has to be made before the Player file
    // is overwritten.
    EXPECT_EQ(FileBytes(status->PlayerFilePath() + PlayFabManager::kBackupSuffix), localBytes);
    // A second tracker reads the folder from scratch, which proves the cloud record reached the
    // disk and not only the live object.
    GameStatusTracker reread((dir.path() / "device-b").string());
    ASSERT_TRUE(reread.LoadGameStatus());
    EXPECT_EQ(reread.savedPlayerProperties, played);
}

TEST_F(CloudSaveTest, ALinkedDeviceGetsBackInWithoutThePlayersWordsOnceItsSessionIsGone) {
    StartServer();
    // Opened before the client exists, so the search at the end covers the lines of both runs.
    LogCapture log;
    UseClient(server->url(), "session-1.json", "device_id");
    int loginScreens = 0;
    FbFunctions::SetLoginScreenOpener([&] {
        ++loginScreens;
        gateway->LoginWithAccount("Euthymenes", "senegal-550", true);
    });
    manager->SaveDataOnCloud();
    ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
    ASSERT_EQ(events.back(), (Event{Operation::Save, ResultOperation::Success}));
    EXPECT_EQ(loginScreens, 1);
    const std::string devicePath = (dir.path() / "device_id").string();
    // The save's Success need not be the end of the traffic, so the device file is looked at only
    // when no request is pending.
    ASSERT_TRUE(FramesUntil([&] { return clients.back()->PendingCount() == 0; }));
    struct stat st {};
    ASSERT_EQ(::stat(devicePath.c_str(), &st), 0);
    // The mask drops the file type bits. 0600 lets the owner read and write and gives group and
    // others nothing, as this identity alone logs the player in further down.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string identity = *Files::ReadAll(devicePath);
    EXPECT_EQ(identity.size(), 64u);

    // A later run whose session is gone: the device logs in, no login screen.
    BackendClient& later = UseClient(server->url(), "session-2.json", "device_id");
    // The session file is new but the device file is the one from the first run, so only the
    // device can tell who the player is.
    EXPECT_FALSE(later.IsLoggedIn());
    manager->playFabID.clear();
    events.clear();
    manager->SaveDataOnCloud();
    ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
    EXPECT_EQ(events.back(), (Event{Operation::Save, ResultOperation::Success}));
    EXPECT_EQ(loginScreens, 1);
    EXPECT_EQ(later.PlayerName(), "Euthymenes");
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(identity), std::string::npos) << line;
}

TEST_F(CloudSaveTest, ACopyThatIsMissingOrDoesNotDecodeLeavesTheLocalProgressAlone) {
    StartServer();
    BackendClient& client = UseClient(server->url());
    LogIn("Hanno", "carthage-500", true);
    status->savedPlayerProperties.totalCoins = 4321;
    status->SaveGameStatus(true);
    const SavedPlayerProperties local = status->savedPlayerProperties;
    const std::vector<std::uint8_t> localBytes = FileBytes(status->PlayerFilePath());
    // Wraps the JSON in a valid package and valid Base64, so a case built with it can fail only on
    // the JSON inside.
    auto encoded = [](std::string_view json) { return Base64::Encode(SavePackage::EncodeText(json, true)); };
    struct Case {
        const char* what;
        BackendClient::UserData stored;
        PlayFabManager::Failure failure;
    };
    // The cases work from the outside in: key, text, Base64, package, JSON root, field type, field
    // range. The first two count as no copy, the other five as a damaged one.
    const Case cases[] = {
        {"no GameSave key", {{"Other", "x"}}, PlayFabManager::Failure::NoCloudCopy},
        {"an empty GameSave", {{"GameSave", ""}}, PlayFabManager::Failure::NoCloudCopy},
        {"not Base64", {{"GameSave", "not base64!"}}, PlayFabManager::Failure::DamagedCopy},
        {"Base64 of noise",
         {{"GameSave", Base64::Encode(std::vector<std::uint8_t>{1, 2, 3})}},
         PlayFabManager::Failure::DamagedCopy},
        {"not an object", {{"GameSave", encoded("[1,2]")}}, PlayFabManager::Failure::DamagedCopy},
        {"a value of the wrong type",
         {{"GameSave", encoded(R"({"totalCoins":"lots"})")}},
         PlayFabManager::Failure::DamagedCopy},
        {"a fuel out of range",
         {{"GameSave", encoded(R"({"owenedBoats":[{"name":7,"fuel":99999,"damage":100}]})")}},
         PlayFabManager::Failure::DamagedCopy},
    };
    // Shared by the cases and never set back: a bad copy must fail before the player is asked
    // about it.
    bool ready = false;
    PlayFabManager::onCloudCopyReady.Subscribe([&] { ready = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<BackendResult> written;
        // Each write replaces the copy the case before left.
        client.WriteUserData(c.stored, [&](const BackendResult& r) { written = r; });
        ASSERT_TRUE(FramesUntil([&] { return written.has_value(); }));
        ASSERT_TRUE(written->ok) << written->error;
        events.clear();
        manager->LoadDataFromCloud();
        ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
        EXPECT_FALSE(ready);
        EXPECT_EQ(events.back(), (Event{Operation::Load, ResultOperation::Fail}));
        EXPECT_EQ(manager->LastFailure(), c.failure);
        EXPECT_EQ(status->savedPlayerProperties, local);
        EXPECT_EQ(FileBytes(status->PlayerFilePath()), localBytes);
        // A backup belongs to a copy that was taken, so a failed load must not leave one.
        EXPECT_FALSE(Files::Exists(status->PlayerFilePath() + PlayFabManager::kBackupSuffix));
    }
}

TEST_F(CloudSaveTest, WithoutAServerTheLoginFailsAtOnceAsNotConfigured) {
    UseClient("");
    int loginScreens = 0;
    FbFunctions::SetLoginScreenOpener([&] { ++loginScreens; });
    for (bool save : {true, false}) {
        events.clear();
        save ? manager->SaveDataOnCloud() : manager->LoadDataFromCloud();
        const Operation operation = save ? Operation::Save : Operation::Load;
        // No frame is run before this check, so both events arrive inside the call. The failure is
        // reported under Login, not under the operation that was asked for.
        EXPECT_EQ(events, (std::vector<Event>{{operation, ResultOperation::Waiting},
                                              {Operation::Login, ResultOperation::Fail}}));
        EXPECT_EQ(manager->LastFailure(), PlayFabManager::Failure::NotConfigured);
        EXPECT_FALSE(PlayFabManager::IsBusy());
    }
    EXPECT_EQ(loginScreens, 0);
}

TEST(CloudSaveCodec, TheStoredTextRoundTripsEveryFieldAndIsStandardBase64) {
    const SavedPlayerProperties played = testing_support::FullPlayerRecord();
    const std::string text = CloudSaveCodec::Encode(played);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Base64::Decode(text, bytes));
    // The stored text is Base64 over the package bytes and nothing more.
    EXPECT_EQ(bytes, SavePackage::EncodeRecord(played, true));
    SavedPlayerProperties back;
    std::string error;
    ASSERT_TRUE(CloudSaveCodec::Decode(text, back, error)) << error;
    EXPECT_EQ(back, played);
    // A cut copy is refused, and the record handed in stays as it was.
    SavedPlayerProperties untouched;
    untouched.totalCoins = 5;
    // The length is a multiple of four, so cutting six characters leaves a remainder of two and
    // the last group incomplete. The preset coins would reveal a record overwritten before the
    // failure.
    EXPECT_FALSE(CloudSaveCodec::Decode(text.substr(0, text.size() - 6), untouched, error));
    EXPECT_EQ(untouched.totalCoins, 5);
}

} // namespace
} // namespace portolan::testing
