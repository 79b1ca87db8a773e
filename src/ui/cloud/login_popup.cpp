/*
 * Collects an account name and password, passes them to the social gateway and shows the answer. A
 * button press leads to Submit, the answer comes back through FbFunctions::onLoginAnswered, and a
 * successful one runs Answered, which returns to the parent popup. Two flags steer this: waiting_
 * is true between a submission and its answer, and done_ is set once the login has ended by
 * success or by the close button. A popup destroyed with done_ still false reports a cancelled
 * login. The opener installed at the end lets the gateway bring this popup up by itself.
 */
#include "ui/cloud/login_popup.h"

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "online/fb_functions.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/assets_loader_manager.h"
#include "ui/cloud/cloud_popup.h"
#include "ui/cloud/save_load_cloud_popup.h"
#include "ui/generic_interface_controller.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

// Shared by the template registration and the opener, so the registered and the requested name
// cannot drift apart. The string is built on the first call and stays valid afterwards.
const std::string& LoginPopupName() {
    static const std::string name(ToString(PopupNames::LoginPopup));
    return name;
}

// Builds a white input box with a stretched text child inside it. The text must exist before
// SetTextComponent can tie it to the field. With masked set, the typed characters are hidden on
// screen.
InputField* AddField(GameObject& root, const char* name, float y, bool masked) {
    GameObject* go = CreateUiObject(name, &root.transform());
    RectTransform::Of(*go).SetFixed({0.5f, 1}, {110, y}, {560, 80});
    go->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    auto* field = go->AddComponent<InputField>();
    field->characterLimit = 64;
    field->maskText = masked;
    GameObject* textGo = CreateUiObject("Text", &go->transform());
    RectTransform::Of(*textGo).SetStretch(14, 8, 14, 8);
    auto* text = textGo->AddComponent<Text>();
    text->fontSize = 38;
    text->color = Color(0.1f, 0.1f, 0.15f, 1);
    text->alignment = TextAnchor::MiddleLeft;
    field->SetTextComponent(text);
    return field;
}

// A refusal reason from the server is shown as plain printable text of a sane length.
std::string Printable(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (shown.size() >= 70) return shown + "...";
        shown += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
    }
    return shown;
}

} // namespace

void LoginPopup::Start() {
    GenericPopup::Start();
    using T = TextLoaderManager;
    if (titleText) titleText->SetText(T::GetText(TextIds::Login) + "/" + T::GetText(TextIds::Register));
    if (nameLabel) nameLabel->SetText(T::GetText("AccountName"));
    if (passwordLabel) passwordLabel->SetText(T::GetText("Password"));
    if (stateText) stateText->SetText("");
    // The callback holds a Ref instead of a bare pointer and checks it before use. An answer that
    // arrives while this popup has no submission pending is ignored. Clearing waiting_ lets the
    // player try again after a refusal, with the reason left on screen.
    loginSubscription_ = FbFunctions::onLoginAnswered.Subscribe(
        [self = Ref<LoginPopup>(this)](bool loggedIn, const std::string& why) {
            if (!self || !self->waiting_) return;
            self->waiting_ = false;
            if (self->stateText)
                self->stateText->SetText(loggedIn
                                             ? TextLoaderManager::GetText(TextIds::Successful)
                                             : TextLoaderManager::GetText(TextIds::Failed) + ": " + Printable(why));
            if (loggedIn) self->Answered(true);
        },
        Id());
}

void LoginPopup::EnablePopup() {
    GenericPopup::EnablePopup();
    // A name that is already there keeps the field from grabbing the keyboard.
    if (nameField && nameField->text().empty()) nameField->ActivateInputField();
}

// Sends the fields to the gateway, either to log in or to create an account. Presses during a
// pending request are dropped, so one answer belongs to one submission. With a field empty nothing
// is sent: the state line names the two fields and waiting_ stays false, so the next press works.
void LoginPopup::Submit(bool createAccount) {
    if (waiting_) return;
    const std::string name = nameField ? nameField->text() : std::string();
    const std::string password = passwordField ? passwordField->text() : std::string();
    if (name.empty() || password.empty()) {
        if (stateText)
            stateText->SetText(TextLoaderManager::GetText("AccountName") + " / " +
                               TextLoaderManager::GetText("Password"));
        return;
    }
    // Set before the gateway is called, because the answer callback discards anything that arrives
    // while waiting_ is false. The waiting text also comes first, so that even an immediate answer
    // would overwrite it and not the reverse.
    waiting_ = true;
    if (stateText) stateText->SetText(TextLoaderManager::GetText(TextIds::Waiting) + "...");
    FbFunctions::RootGateway()->LoginWithAccount(name, password, createAccount);
    // The password stays only in the field until the popup goes.
}

// Ends the login once; later calls return at the guard. done_ is set before anything else happens,
// so OnDestroy does not cancel a second time when the popup is replaced. A call with false tells
// the gateway that the player gave up.
void LoginPopup::Answered(bool loggedIn) {
    if (done_) return;
    done_ = true;
    if (!loggedIn) FbFunctions::RootGateway()->LoginCancelled();
    if (AssetsLoaderManager* loader = AssetsLoader())
        loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
}

void LoginPopup::PerformClickActionsPopup(GameObject* button, int id) {
    if (!button) return;
    GenericPopup::PerformClickActionsPopup(button, id);
    const std::string& name = button->name();
    if (name == "LoginButton") Submit(false);
    if (name == "RegisterButton") Submit(true);
    // Works during a pending request too, since Answered does not look at waiting_.
    if (name == "CloseButton") Answered(false);
}

// The subscription goes first, so nothing raised by LoginCancelled can reach a popup that is being
// destroyed.
void LoginPopup::OnDestroy() {
    if (loginSubscription_) FbFunctions::onLoginAnswered.Unsubscribe(loginSubscription_);
    // Gone without an answer (the back key): the login is given up.
    if (!done_) FbFunctions::RootGateway()->LoginCancelled();
    GenericPopup::OnDestroy();
}

void LoginPopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + LoginPopupName(), [](GameObject& root) {
        const Color ink(0.12f, 0.14f, 0.2f, 1);
        ScreenTemplates::SetupPopupRoot(root, {1000, 720});
        auto* popup = root.AddComponent<LoginPopup>();
        popup->titleText = ScreenTemplates::AddLabel(root, "TitleText", {0.5f, 1}, {0, -80}, {900, 90}, "", 54, ink);
        popup->nameLabel =
            ScreenTemplates::AddLabel(root, "NameLabel", {0.5f, 1}, {-330, -210}, {240, 80}, "", 34, ink);
        popup->passwordLabel =
            ScreenTemplates::AddLabel(root, "PasswordLabel", {0.5f, 1}, {-330, -320}, {240, 80}, "", 34, ink);
        // Each field uses the same y as its label, -210 for the name and -320 for the password;
        // move them together.
        popup->nameField = AddField(root, "NameField", -210, false);
        popup->passwordField = AddField(root, "PasswordField", -320, true);
        popup->stateText = ScreenTemplates::AddLabel(root, "StateText", {0.5f, 1}, {0, -430}, {900, 70}, "", 32,
                                                     Color(0.55f, 0.16f, 0.12f, 1));
        using T = TextLoaderManager;
        // These captions are looked up while the template is built, unlike the labels above, which
        // stay empty until Start. The buttons sit 420 units apart and are 380 wide, which leaves a
        // gap of 40.
        ScreenTemplates::AddButton(root, "LoginButton", {0.5f, 0}, {-210, 100}, {380, 110}, T::GetText(TextIds::Login),
                                   Color(0.10f, 0.45f, 0.25f, 1));
        ScreenTemplates::AddButton(root, "RegisterButton", {0.5f, 0}, {210, 100}, {380, 110},
                                   T::GetText(TextIds::Register));
        ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, "X",
                                   Color(0.62f, 0.2f, 0.16f, 1));
    });
}

void LoginPopup::InstallAsLoginScreen() {
    // The loader is looked up when a login is needed, not when the opener is installed, so this
    // can be registered before the loader exists. If there is still none, the login is cancelled
    // so that the request gets an end.
    FbFunctions::SetLoginScreenOpener([] {
        AssetsLoaderManager* loader = AssetsLoaderManager::Instance();
        if (!loader) {
            Log::Warning("LoginPopup: no screen framework to show the login on.");
            FbFunctions::RootGateway()->LoginCancelled();
            return;
        }
        // Over an open popup the login takes its place and goes back to it; otherwise it opens
        // over the interface.
        GenericInterfaceController* screen = nullptr;
        if (!AssetsLoaderManager::CurrentPopUp())
            if (GameObject* current = loader->GetCurrentInterface())
                screen = current->GetComponent<GenericInterfaceController>();
        loader->Load(LoginPopupName(), screen);
    });
}

// The opener is installed last, so the login template is already registered when a login request
// first asks for it.
void RegisterCloudPopups() {
    CloudPopup::RegisterTemplate();
    SaveLoadCloudPopup::RegisterTemplate();
    LoginPopup::RegisterTemplate();
    LoginPopup::InstallAsLoginScreen();
}

} // namespace portolan
