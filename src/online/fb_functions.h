#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace portolan {

class Texture;

/// A social-network user.
struct FbUser {
    std::string id;
    std::string name;
    std::shared_ptr<Texture> texture; ///< the profile picture; empty when there is none
    int score = 0;
};

/// How a share ended. Only a confirmed share earns a screen's share reward; a desktop's share
/// sheet can only offer the picture, never confirm that it was posted.
enum class ShareOutcome { Failed, Offered, Confirmed };

/// The game's one gateway to the social network. On a desktop the "social network" account is the
/// player's portolan-cloud account (name and password, through the backend client); sharing
/// offers a picture of the game through the desktop's share sheet; there are no friends and no
/// profile pictures. Screens hand it completion callbacks and never talk to the network themselves.
class FbFunctions : public Component {
public:
    using Action = std::function<void()>;
    using TextureCallback = std::function<void(std::shared_ptr<Texture> texture, const std::string& id)>;

    static inline std::string logMessage;
    /// Every login's end: logged in or not, and why not.
    static inline Event<bool, const std::string&> onLoginAnswered;
    std::vector<FbUser> userFriends;
    FbUser userInfo;
    std::vector<std::string> readPermisions{"email,public_profile"};
    std::vector<std::string> publishPermisions{"publish_actions"};
    int scoreToSubmit = 0;
    /// One client per process, so its initialisation is shared by every gateway component.
    static inline bool fbIsInit = false;
    Action CompleteMethodLogin, CompleteMethodLoginFailed;
    Action CompleteMethodShare;
    std::function<void(const FbUser&)> CompleteMethodUserInfo;
    /// Runs when the profile request ends without a picture.
    Action CompleteMethodUserInfoFailed;
    std::function<void(const std::vector<FbUser>&)> CompleteMethodUserFriendsInfo;
    std::function<void(bool, const std::string&)> CompleteMethodSubmitScore;
    bool requestPublish = true;

    /// The shared gateway: the object "FacebookObject" (surviving scene loads), made on first use.
    static FbFunctions* Instance();
    /// The application root's own gateway (initialisation, the cloud save's login); the shared one
    /// when the root has none.
    static FbFunctions* RootGateway();
    /// Called by the application root on the component it keeps.
    void MarkAsRootGateway();

    void CallFBInit();
    void OnInitComplete();
    void OnHideUnity(bool isGameShown);

    /// Logs in with the backend account: at once when a session is kept, else with this device's
    /// identity when it was linked before, else through the login screen (SetLoginScreenOpener);
    /// fails at once without a configured backend.
    void CallFBLogin(Action CompleteMethod, Action CompleteMethodFailed);
    void CallFBLogin();
    /// The login screen's answers: log in (or create the account and log in) with these words.
    void LoginWithAccount(const std::string& name, const std::string& password, bool createAccount);
    /// The login screen was left without logging in.
    void LoginCancelled();
    bool IsLoggedIn() const;
    /// Why the last login failed ("not configured", the server's words, ...).
    const std::string& LastLoginError() const { return lastLoginError_; }

    /// Offers a picture of the game; CompleteMethod runs only once a share is confirmed.
    void ShareOnFacebook(Action CompleteMethod);
    /// The share's end, from the share sheet.
    void OnShareFinished(ShareOutcome outcome);

    /// The player's profile: the account name, and the picture when there is one.
    void GetUserInfo(std::function<void(const FbUser&)> CompleteMethod, Action CompleteMethodFailed = nullptr);
    void ReadFriendsInfo(std::function<void(const std::vector<FbUser>&)> CompleteMethod);
    /// Fetches a profile picture; a desktop account has none, so an empty `url` (or any url, as
    /// there is no picture service here) calls back without a texture.
    RoutineId LoadPictureEnumerator(const std::string& id, const std::string& url, TextureCallback callback);
    void MyPictureCallback(std::shared_ptr<Texture> texture, const std::string& id);
    void ErrorOccured(const std::string& message);

    void ActivateApp() {}
    void LoadUserScore() {}
    void FailLoadUserScore() {}
    void FailGetUserInfo() {}
    void GetFriendsInfo() {}
    void FailGetFriendsInfo() {}

    /// How the login screen is opened; the screens register it (they sit above this module).
    static void SetLoginScreenOpener(Action opener);
    /// Forgets the class-wide log, events, login screen and gateways (tests start clean).
    static void ResetClassState();
    /// Where the shared picture is written.
    static std::string SharePicturePath();

private:
    void OpenLoginScreen();
    void LoginSucceeded();
    void LoginFailed(const std::string& why);
    void AppendLog(const std::string& line);

    bool loginPending_ = false;
    std::string lastLoginError_;
    static inline Ref<FbFunctions> instance_;
    static inline Ref<FbFunctions> root_;
};

} // namespace portolan
