/*
 * Saves the progress record to the backend account and loads it back, one operation at a time as
 * seen through a class-wide busy flag. BeginOperation reports Waiting and either lets the
 * operation go on or starts a login, after which ContinueAfterLogin starts the remembered
 * operation again from the top. Ends are reported through TriggerCloudOperation. A load has two
 * halves: the decoded copy waits in waitingCopy_, and ConfirmCloudCopy then takes or drops it.
 */
#include "online/play_fab_manager.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "common/player_state_lookup.h"
#include "online/cloud_save_codec.h"
#include "online/fb_functions.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/backend_client.h"
#include "platform/services/save_package.h"
#include "state/game_status_tracker.h"

namespace portolan {
namespace {

// A clock this far off makes the countdowns of the game wrong; worth a line in the log.
constexpr long long kClockWarningMillis = 5 * 60 * 1000;

// In milliseconds, to match the server time it is subtracted from.
long long UnixMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

PlayFabManager* PlayFabManager::Current() {
    return FindObjectOfType<PlayFabManager>(true);
}

// The state changes before the event is raised, so a listener that asks IsBusy() gets the new
// answer. For example, (Save, Waiting) sets busy_ and clears unheard_; a following (Save, Success)
// with no subscribers clears busy_ and keeps that pair for TakeUnheardResult.
void PlayFabManager::TriggerCloudOperation(Operation operation, ResultOperation result) {
    busy_ = result == ResultOperation::Waiting;
    unheard_.reset();
    if (!busy_ && onCloudOperation.SubscriberCount() == 0) unheard_ = std::make_pair(operation, result);
    onCloudOperation.Raise(operation, result);
}

void PlayFabManager::ResetClassState() {
    onCloudOperation.Clear();
    onCloudCopyReady.Clear();
    busy_ = false;
    unheard_.reset();
}

// Handing the result out also clears it, so one end is not shown twice.
std::optional<std::pair<Operation, ResultOperation>> PlayFabManager::TakeUnheardResult() {
    auto result = unheard_;
    unheard_.reset();
    return result;
}

GameStatusTracker* PlayFabManager::Status() {
    return FindPlayerState();
}

// The reason is stored before the event, so a listener can read LastFailure() and LastError() at
// once.
void PlayFabManager::Fail(Operation operation, Failure failure, const std::string& error) {
    lastFailure_ = failure;
    lastError_ = error;
    TriggerCloudOperation(operation, ResultOperation::Fail);
}

// True means that a client exists and is logged in at this moment. The save and the load rely on
// this when they use BackendClient::Shared() without a null check.
bool PlayFabManager::HasIdentity() {
    // A session the server revoked (or that expired) leaves the identity without a way in.
    BackendClient* client = BackendClient::Shared();
    if (!playFabID.empty() && (!client || !client->IsLoggedIn())) playFabID.clear();
    return !playFabID.empty();
}

bool PlayFabManager::BeginOperation(Operation operation) {
    lastFailure_ = Failure::None;
    lastError_.clear();
    TriggerCloudOperation(operation, ResultOperation::Waiting);
    // Must be set before the login starts. A kept session answers inside the call below, and
    // ContinueAfterLogin chooses its next step by this value.
    currentOperation = operation;
    if (HasIdentity()) return true;
    // The login goes on with currentOperation once it has the identity.
    LoginOnPlayFabWithFacebook();
    // The login may already have started the operation again by now, so the caller has to stop
    // here or it would run twice.
    return false;
}

// When a login is needed this runs twice, so listeners can see Waiting, Waiting, Success for one
// save. The record is encoded in the second run and holds the progress as it is after the login.
void PlayFabManager::SaveDataOnCloud() {
    if (!BeginOperation(Operation::Save)) return;
    GameStatusTracker* status = Status();
    if (!status) {
        Log::Error("SAVE ON CLOUD FAILLLLLLLLLLL");
        Fail(Operation::Save, Failure::Backend, "there is no player record");
        return;
    }
    const std::string value = CloudSaveCodec::Encode(status->GetUserSavedProperties());
    Ref<PlayFabManager> self(this);
    BackendClient::Shared()->WriteUserData({{saveCloudFileName, value}}, [self](const BackendResult& result) {
        if (!self) return;
        if (result.ok) {
            TriggerCloudOperation(Operation::Save, ResultOperation::Success);
            Log::Info("SAVE ON CLOUD SUCCESSSSSSSS");
        } else {
            Log::Error("SAVE ON CLOUD FAILLLLLLLLLLL");
            Log::Error(result.error);
            self->Fail(Operation::Save, Failure::Backend, result.error);
        }
    });
}

void PlayFabManager::LoadDataFromCloud() {
    // Drops a copy left from an earlier load, so ConfirmCloudCopy cannot apply it while a new one
    // is being fetched.
    waitingCopy_.reset();
    if (!BeginOperation(Operation::Load)) return;
    Ref<PlayFabManager> self(this);
    BackendClient::Shared()->ReadUserData([self](const BackendResult& result) {
        if (!self) return;
        if (!result.ok) {
            Log::Error("LOAD FROM CLOUD FAILLLLLLLLLLLLLL");
            Log::Error(result.error);
            self->Fail(Operation::Load, Failure::Backend, result.error);
            return;
        }
        auto entry = result.data.find(self->saveCloudFileName);
        // An empty entry counts as no copy. Decode would refuse it as well, but the player would
        // then be told of a damaged copy.
        if (entry == result.data.end() || entry->second.empty()) {
            Log::Info("No user data available: " + std::to_string(result.data.size()) + " other keys");
            self->Fail(Operation::Load, Failure::NoCloudCopy, "there is no cloud copy");
            return;
        }
        SavedPlayerProperties record;
        std::string error;
        if (!CloudSaveCodec::Decode(entry->second, record, error)) {
            Log::Error("LOAD FROM CLOUD FAILLLLLLLLLLLLLL");
            Log::Error("The cloud copy is refused, local progress kept: " + error);
            self->Fail(Operation::Load, Failure::DamagedCopy, error);
            return;
        }
        // The copy is stored before the event, so a listener may confirm it straight away. No end
        // is raised here, and the operation stays busy until ConfirmCloudCopy.
        self->waitingCopy_ = std::move(record);
        onCloudCopyReady.Raise();
    });
}

// The copy is taken out before anything is reported, so a second call finds none and does nothing.
// A missing player record ends the load as Declined, just like a refusal.
void PlayFabManager::ConfirmCloudCopy(bool replace) {
    if (!waitingCopy_) return;
    SavedPlayerProperties record = std::move(*waitingCopy_);
    waitingCopy_.reset();
    GameStatusTracker* status = Status();
    if (!replace || !status) {
        Log::Info("The cloud copy was not taken; local progress kept.");
        Fail(Operation::Load, Failure::Declined, "declined");
        return;
    }
    // The local record stays beside the new one until the next cloud load.
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::string path = status->PlayerFilePath();
    // The backup is written only after an Ok read; with any other read status the replacement goes
    // on without one. A failed write ends the load before the local record is touched.
    if (SavePackage::ReadFileBytes(path, bytes, error) == SavePackage::ReadStatus::Ok &&
        !SavePackage::WriteFileAtomically(path + kBackupSuffix, bytes, error)) {
        Log::Error("LOAD FROM CLOUD FAILLLLLLLLLLLLLL");
        Log::Error("No backup of the local progress could be written, so it is kept: " + error);
        Fail(Operation::Load, Failure::Backend, error);
        return;
    }
    status->SetUserSavedProperties(record);
    TriggerCloudOperation(Operation::Load, ResultOperation::Success);
    Log::Info("LOAD FROM CLOUD SUCCESSSSSSSS");
}

// Leaves the busy flag and the last failure alone, so it can run beside a save or load. Either
// callback may be empty, and without a client the failure callback runs before this returns.
void PlayFabManager::GetServerTime(std::function<void(const std::string& error)> onServerTimeFailed,
                                   std::function<void(const ServerTime& time)> onServerTimeSuccess) {
    BackendClient* client = BackendClient::Shared();
    if (!client) {
        if (onServerTimeFailed) onServerTimeFailed("not configured");
        return;
    }
    client->GetServerTime([onServerTimeFailed, onServerTimeSuccess](const BackendResult& result) {
        if (!result.ok) {
            if (onServerTimeFailed) onServerTimeFailed(result.error);
            return;
        }
        if (onServerTimeSuccess) onServerTimeSuccess({result.serverTime, result.serverUnixMillis});
    });
}

void PlayFabManager::LinkFacebookAccount(const std::string& token) {
    if (token.empty()) return;
    if (BackendClient* client = BackendClient::Shared()) client->LinkDevice(token, false, [](const BackendResult&) {});
}

// Either callback can run before this returns, for example when a session is kept or no backend is
// configured.
void PlayFabManager::LoginOnPlayFabWithFacebook() {
    Log::Info("APELEZ FUNCTIA SA MA LOGHEZ CU FACEBOOK");
    Ref<PlayFabManager> self(this);
    FbFunctions::RootGateway()->CallFBLogin(
        [self] {
            if (self) self->ContinueAfterLogin();
        },
        [self] {
            if (self) self->FailLoginOnPlayFabWithFacebook();
        });
}

void PlayFabManager::ContinueAfterLogin() {
    BackendClient* client = BackendClient::Shared();
    // The identity must be in place before the operation starts again; otherwise BeginOperation
    // would find none and begin another login.
    playFabID = client ? client->PlayerId() : std::string();
    if (playFabID.empty()) {
        LoginFacebookFail("the backend gave no player identity");
        return;
    }
    // Later runs get in with this device once its session has run out.
    LinkFacebookAccount(client->DeviceIdentity(true));
    // The answer only feeds a log line, so the operation below does not wait for it.
    GetServerTime([](const std::string& error) { Log::Warning("Cloud: no server time: " + error); },
                  [](const ServerTime& time) {
                      // Positive when the server is ahead. An offset of 360000 ms is over the
                      // limit of 300000 and is logged as 360 s; one of 120000 ms is not logged.
                      const long long offset = time.unixMillis - UnixMillisNow();
                      if (std::llabs(offset) > kClockWarningMillis)
                          Log::Warning("Cloud: this computer's clock is " + std::to_string(offset / 1000) +
                                       " s off the server's " + time.iso8601);
                  });
    switch (currentOperation) {
    case Operation::Save:
        SaveDataOnCloud();
        break;
    case Operation::Load:
        LoadDataFromCloud();
        break;
    case Operation::Login:
        // A plain login has no further step, so it ends here.
        TriggerCloudOperation(Operation::Login, ResultOperation::Success);
        break;
    }
}

// Reports the end under Login, not under currentOperation, so a save whose login fails ends as
// (Login, Fail). The gateway's reason is used only when a backend is configured, with a general
// text when that reason is empty.
void PlayFabManager::FailLoginOnPlayFabWithFacebook() {
    BackendClient* client = BackendClient::Shared();
    const bool configured = client && client->IsConfigured();
    lastFailure_ = configured ? Failure::Backend : Failure::NotConfigured;
    const std::string& why = FbFunctions::RootGateway()->LastLoginError();
    lastError_ = configured ? (why.empty() ? std::string("the login failed") : why) : std::string("not configured");
    TriggerCloudOperation(Operation::Login, ResultOperation::Fail);
}

// Reached when the gateway reported a login but the client has no player id.
void PlayFabManager::LoginFacebookFail(const std::string& error) {
    Log::Warning("PlayFabManager: login failed: " + error);
    lastFailure_ = Failure::Backend;
    lastError_ = error;
    TriggerCloudOperation(Operation::Login, ResultOperation::Fail);
}

} // namespace portolan
