#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class InputField;
class Text;

/// The cloud account's login: a name, a password (shown masked) and "LoginButton" or
/// "RegisterButton". A login goes back to the popup it replaced; a refused one stays open with
/// the reason; "CloseButton" gives up.
class LoginPopup : public GenericPopup {
public:
    Ref<Text> titleText, nameLabel, passwordLabel, stateText;
    Ref<InputField> nameField, passwordField;

    void Start() override;
    /// Once the popup hears input, the name field takes the keyboard.
    void EnablePopup() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void OnDestroy() override;

    /// Registers "Popups/LoginPopup".
    static void RegisterTemplate();
    /// Opens the popup whenever the social gateway needs a login.
    static void InstallAsLoginScreen();

private:
    void Submit(bool createAccount);
    void Answered(bool loggedIn);
    bool waiting_ = false;
    bool done_ = false;
    SubscriptionId loginSubscription_{};
};

/// The three cloud popups' templates and the login screen hook.
void RegisterCloudPopups();

} // namespace portolan
