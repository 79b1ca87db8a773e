/*
 * Answers login, share and profile requests by keeping the caller's callbacks in members and
 * running them when the request ends. A login tries the kept session, then the linked device, then
 * the login screen, and it ends in LoginSucceeded or LoginFailed. A new request replaces the
 * stored callbacks of its kind, so only the latest caller is answered. The log text, the init
 * flag, the login event, the screen opener and the two gateway references are shared by the whole
 * class.
 */
#include "online/fb_functions.h"

#include "online/fb_events.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/services/backend_client.h"
#include "platform/services/share_sheet.h"

namespace portolan {
namespace {

// The function-local static is built on first call, so registering an opener does not depend on
// the order in which other files' statics are set up.
FbFunctions::Action& LoginScreenOpener() {
    static FbFunctions::Action opener;
    return opener;
}

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

// A profile picture needs a picture service; a backend account has none.
Routine PictureRoutine(Ref<FbFunctions> self, std::string id, std::string url, FbFunctions::TextureCallback callback) {
    FbFunctions::logMessage += "\n LoadPictureEnumerator";
    // The wait puts the callback in a later frame, after LoadPictureEnumerator has returned. The
    // strings are taken by value because references could dangle across it.
    co_await NextFrame();
    std::shared_ptr<Texture> texture;
    if (!url.empty()) Log::Warning("FbFunctions: no picture service on this platform; not loading " + url);
    FbFunctions::logMessage += "\n texture loaded ";
    FbFunctions::logMessage +=
        texture ? std::to_string(texture->width()) + "x" + std::to_string(texture->height()) : std::string("null");
    // The gateway may be gone after the wait. GetUserInfo's callback holds a plain this pointer,
    // so this check is what keeps it from running on a destroyed component.
    if (self && callback) callback(texture, id);
}

} // namespace

FbFunctions* FbFunctions::Instance() {
    if (!instance_) {
        GameObject* go = GameObject::Create("FacebookObject");
        DontDestroyOnLoad(go);
        instance_ = go->AddComponent<FbFunctions>();
    }
    return instance_.Get();
}

// The fallback creates the shared object when there is none yet.
FbFunctions* FbFunctions::RootGateway() {
    return root_ ? root_.Get() : Instance();
}

void FbFunctions::MarkAsRootGateway() {
    root_ = this;
}

void FbFunctions::SetLoginScreenOpener(Action opener) {
    LoginScreenOpener() = std::move(opener);
}

// The gateways are only forgotten here, not destroyed. Their own fields, such as the stored
// callbacks and loginPending_, keep their values, and the next Instance() call makes a new object.
void FbFunctions::ResetClassState() {
    logMessage.clear();
    fbIsInit = false;
    onLoginAnswered.Clear();
    FbEvents::onErrorMessage.Clear();
    LoginScreenOpener() = nullptr;
    instance_ = nullptr;
    root_ = nullptr;
}

std::string FbFunctions::SharePicturePath() {
    return Application::PersistentDataPath() + "/Share.png";
}

void FbFunctions::AppendLog(const std::string& line) {
    logMessage += line;
}

void FbFunctions::CallFBInit() {
    AppendLog("\nFB.Init started");
    // The backend client is ready as soon as the application has made it.
    OnInitComplete();
}

void FbFunctions::OnInitComplete() {
    fbIsInit = true;
    Log::Info("INIT COMPLETTTTTTTTTTTTTT");
}

void FbFunctions::OnHideUnity(bool isGameShown) {
    Log::Info(std::string("Is game showing? ") + TrueOrFalse(isGameShown));
}

// The callbacks are stored before the first check because every early exit answers through them.
// With no configured backend, a kept session or no login screen to open, a callback can run before
// this method returns.
void FbFunctions::CallFBLogin(Action CompleteMethod, Action CompleteMethodFailed) {
    Log::Info(std::string("ACUM VREAU SA MA LOGHEZ      ") + TrueOrFalse(fbIsInit));
    CompleteMethodLogin = std::move(CompleteMethod);
    CompleteMethodLoginFailed = std::move(CompleteMethodFailed);
    BackendClient* client = BackendClient::Shared();
    if (!client || !client->IsConfigured()) {
        LoginFailed("not configured");
        return;
    }
    if (client->IsLoggedIn()) {
        LoginSucceeded();
        return;
    }
    loginPending_ = true;
    // A device linked at an earlier login gets in without the player's words.
    const std::string device = client->DeviceIdentity(false);
    if (device.empty()) {
        OpenLoginScreen();
        return;
    }
    Ref<FbFunctions> self(this);
    // A refused device login is not reported as a failure. It leads to the login screen with
    // loginPending_ still set, so the caller is answered only when the screen is done.
    client->LoginWithDevice(device, [self](const BackendResult& result) {
        if (!self) return;
        if (result.ok)
            self->LoginSucceeded();
        else
            self->OpenLoginScreen();
    });
}

// Opening the screen does not end the login; LoginWithAccount or LoginCancelled does that later.
// Without an opener nobody could answer, so the login fails here.
void FbFunctions::OpenLoginScreen() {
    if (!LoginScreenOpener()) {
        LoginFailed("there is no login screen");
        return;
    }
    LoginScreenOpener()();
}

// Repeats the login with the callbacks of the last call. They are copied into by-value parameters
// first, so moving them back into the same members does not lose them.
void FbFunctions::CallFBLogin() {
    CallFBLogin(CompleteMethodLogin, CompleteMethodLoginFailed);
}

bool FbFunctions::IsLoggedIn() const {
    BackendClient* client = BackendClient::Shared();
    return client && client->IsLoggedIn();
}

void FbFunctions::LoginWithAccount(const std::string& name, const std::string& password, bool createAccount) {
    BackendClient* client = BackendClient::Shared();
    if (!client) {
        LoginFailed("not configured");
        return;
    }
    // Set again because a failed attempt clears it. After a wrong password and a second try, the
    // stored callbacks are still in place: the failure callback runs for the first try and the
    // success callback for the second.
    loginPending_ = true;
    Ref<FbFunctions> self(this);
    auto done = [self](const BackendResult& result) {
        if (!self) return;
        if (result.ok)
            self->LoginSucceeded();
        else
            self->LoginFailed(result.error);
    };
    if (createAccount)
        client->Register(name, password, done);
    else
        client->Login(name, password, done);
}

void FbFunctions::LoginCancelled() {
    // Leaving the screen after a login has already been answered reports nothing, so the caller
    // does not get a second end.
    if (loginPending_) LoginFailed("the login was cancelled");
}

// The user's id and name are filled in before the event and the callback, so both find them
// current.
void FbFunctions::LoginSucceeded() {
    loginPending_ = false;
    if (BackendClient* client = BackendClient::Shared()) {
        userInfo.id = client->PlayerId();
        userInfo.name = client->PlayerName();
    }
    AppendLog("\nLogged in as " + userInfo.name);
    onLoginAnswered.Raise(true, "");
    if (CompleteMethodLogin) CompleteMethodLogin();
}

void FbFunctions::LoginFailed(const std::string& why) {
    loginPending_ = false;
    // Stored before anyone is told, because the failure callback may ask for it: PlayFabManager
    // reads LastLoginError() inside its own.
    lastLoginError_ = why;
    ErrorOccured(why);
    onLoginAnswered.Raise(false, why);
    if (CompleteMethodLoginFailed) CompleteMethodLoginFailed();
}

void FbFunctions::ShareOnFacebook(Action CompleteMethod) {
    CompleteMethodShare = std::move(CompleteMethod);
    const std::string picture = SharePicturePath();
    // The share sheet is tried only after the screenshot was written, and a failure of either
    // counts as a failed share.
    if (!Renderer::CaptureScreenshot(picture) || !ShareSheet::Share(picture)) {
        OnShareFinished(ShareOutcome::Failed);
        return;
    }
    // The share sheet hands the picture to the desktop and never learns whether it was posted.
    OnShareFinished(ShareOutcome::Offered);
}

// Only Confirmed runs the stored callback. ShareOnFacebook itself reports Failed or Offered, so
// its caller gets no answer from it in those cases.
void FbFunctions::OnShareFinished(ShareOutcome outcome) {
    switch (outcome) {
    case ShareOutcome::Confirmed:
        AppendLog("\nShare confirmed");
        if (CompleteMethodShare) CompleteMethodShare();
        return;
    case ShareOutcome::Offered:
        AppendLog("\nShare offered");
        Log::Info("FbFunctions: the picture was offered to the desktop; no reward without a confirmed share.");
        return;
    case ShareOutcome::Failed:
        AppendLog("\nShare failed");
        Log::Warning("FbFunctions: nothing could be shared.");
        return;
    }
}

// Without a login the failure callback runs before this returns. With one, the id and name are
// stored first and the picture request ends in a later frame. As no picture is ever loaded, that
// end is the failure callback too, with userInfo already holding the name.
void FbFunctions::GetUserInfo(std::function<void(const FbUser&)> CompleteMethod, Action CompleteMethodFailed) {
    CompleteMethodUserInfo = std::move(CompleteMethod);
    CompleteMethodUserInfoFailed = std::move(CompleteMethodFailed);
    BackendClient* client = BackendClient::Shared();
    if (!client || !client->IsLoggedIn()) {
        AppendLog("\nNo profile without a login");
        if (CompleteMethodUserInfoFailed) CompleteMethodUserInfoFailed();
        return;
    }
    userInfo.id = client->PlayerId();
    userInfo.name = client->PlayerName();
    // The account has no picture address.
    LoadPictureEnumerator(userInfo.id, "", [this](std::shared_ptr<Texture> texture, const std::string& id) {
        MyPictureCallback(std::move(texture), id);
    });
}

void FbFunctions::ReadFriendsInfo(std::function<void(const std::vector<FbUser>&)> CompleteMethod) {
    CompleteMethodUserFriendsInfo = std::move(CompleteMethod);
    userFriends.clear();
    // A backend account has no friends list.
    if (CompleteMethodUserFriendsInfo) CompleteMethodUserFriendsInfo(userFriends);
}

RoutineId FbFunctions::LoadPictureEnumerator(const std::string& id, const std::string& url, TextureCallback callback) {
    return StartCoroutine(PictureRoutine(Ref<FbFunctions>(this), id, url, std::move(callback)));
}

void FbFunctions::MyPictureCallback(std::shared_ptr<Texture> texture, const std::string&) {
    AppendLog("\nMy Picture Callback ");
    if (!texture) {
        AppendLog("\nTexture was null");
        if (CompleteMethodUserInfoFailed) CompleteMethodUserInfoFailed();
        return;
    }
    userInfo.texture = std::move(texture);
    // Reads the member, since the move has emptied the parameter.
    AppendLog("TEXTURA: " + std::to_string(userInfo.texture->width()));
    if (CompleteMethodUserInfo) CompleteMethodUserInfo(userInfo);
}

void FbFunctions::ErrorOccured(const std::string& message) {
    AppendLog("\nLogin Error-> Remove events\n");
    FbEvents::onErrorMessage.Raise(message);
}

} // namespace portolan
