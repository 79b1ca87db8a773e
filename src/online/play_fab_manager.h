#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/state_enums.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "state/saved_player_properties.h"

namespace portolan {

class GameStatusTracker;

/// Copies the progress record to the player's portolan-cloud account under "GameSave" and back,
/// reporting each step through onCloudOperation. Requests go through the backend client; their
/// answers arrive on the main thread at the start of a frame. A downloaded copy is checked in
/// full and waits for the player's word (ConfirmCloudCopy) before it replaces local progress.
class PlayFabManager : public Component {
public:
    /// Why the last operation failed, for the progress popup's second line.
    enum class Failure { None, Backend, NotConfigured, NoCloudCopy, DamagedCopy, Declined };

    static inline Event<Operation, ResultOperation> onCloudOperation;
    /// A checked cloud copy is waiting for ConfirmCloudCopy.
    static inline Event<> onCloudCopyReady;

    std::string saveCloudFileName = "GameSave";
    std::string playFabID;
    Operation currentOperation = Operation::Save;

    /// The manager on the application root, if there is one.
    static PlayFabManager* Current();

    static void TriggerCloudOperation(Operation operation, ResultOperation result);

    void SaveDataOnCloud();
    void LoadDataFromCloud();
    /// Replaces the local record with the waiting copy (keeping the "Player" file beside it as
    /// "Player.before-cloud") when `replace`, or drops the copy; ends the load either way.
    void ConfirmCloudCopy(bool replace);
    bool HasCloudCopyWaiting() const { return waitingCopy_.has_value(); }

    struct ServerTime {
        std::string iso8601;
        long long unixMillis = 0;
    };
    void GetServerTime(std::function<void(const std::string& error)> onServerTimeFailed,
                       std::function<void(const ServerTime& time)> onServerTimeSuccess);
    /// Links a device identity to the logged-in player, never moving it from another; the outcome is ignored.
    void LinkFacebookAccount(const std::string& token);
    /// Logs in through the social gateway (the backend account), sets playFabID and goes on with
    /// currentOperation; a failed login raises (Login, Fail).
    void LoginOnPlayFabWithFacebook();
    void FailLoginOnPlayFabWithFacebook();
    void LoginFacebookFail(const std::string& error);

    /// An operation has started and not yet ended.
    static bool IsBusy() { return busy_; }
    /// The last end of an operation that no popup heard (it ended while its popup was replaced
    /// by the login); empty once taken or when a new operation starts.
    static std::optional<std::pair<Operation, ResultOperation>> TakeUnheardResult();

    /// Forgets the class-wide events and the operation state (tests start clean).
    static void ResetClassState();

    Failure LastFailure() const { return lastFailure_; }
    /// The backend's words for the last failure ("not configured", "timed out", ...).
    const std::string& LastError() const { return lastError_; }

    /// The "Player" file's backup name.
    static constexpr const char* kBackupSuffix = ".before-cloud";

private:
    void Fail(Operation operation, Failure failure, const std::string& error);
    /// Raises (operation, Waiting); true when the identity is there, else the login has started.
    bool BeginOperation(Operation operation);
    bool HasIdentity();
    void ContinueAfterLogin();
    GameStatusTracker* Status();

    static inline bool busy_ = false;
    static inline std::optional<std::pair<Operation, ResultOperation>> unheard_;
    Failure lastFailure_ = Failure::None;
    std::string lastError_;
    std::optional<SavedPlayerProperties> waitingCopy_;
};

} // namespace portolan
