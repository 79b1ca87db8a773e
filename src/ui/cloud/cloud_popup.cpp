/*
 * Offers cloud save, cloud load and login, and hands the chosen save or load on to
 * SaveLoadCloudPopup. The click handler does not start the cloud operation itself: it stores the
 * choice in the game status tracker and closes this popup. OnDestroy then opens the next popup,
 * which reads the choice from the tracker. The flag closePopup carries the decision between the
 * two steps: true means nothing follows, false means SaveLoadCloudPopup does.
 */
#include "ui/cloud/cloud_popup.h"

#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "online/fb_functions.h"
#include "online/play_fab_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_interface_controller.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

void SetLabel(Ref<Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

void CloudPopup::Start() {
    GenericPopup::Start();
    using T = TextLoaderManager;
    // Captions are joined from single localised words, so the word order is fixed here for all
    // languages.
    SetLabel(titleText, T::GetText(TextIds::Cloud) + " " + T::GetText(TextIds::Save) + " " + T::GetText(TextIds::Game));
    SetLabel(saveGameText, T::GetText(TextIds::Save) + " " + T::GetText(TextIds::Game));
    SetLabel(loadGameText, T::GetText(TextIds::Load) + " " + T::GetText(TextIds::Game));
    SetLabel(loginText, T::GetText(TextIds::Login) + "/" + T::GetText(TextIds::Register));
}

void CloudPopup::PerformClickActionsPopup(GameObject* button, int id) {
    if (!button) return;
    GenericPopup::PerformClickActionsPopup(button, id);
    // Reset on each click, so that a close or a login leaves nothing for OnDestroy to open. Only
    // chooseOperation clears it again.
    closePopup = true;
    const std::string& name = button->name();
    // The flag and the stored operation must both be set before ClosePopup, because OnDestroy
    // reads the flag and the next popup reads the operation when it starts.
    auto chooseOperation = [this](Operation operation) {
        closePopup = false;
        PlayFabManager::TakeUnheardResult(); // an earlier operation's end is not this one's
        if (GameStatusTracker* status = GameStatus()) status->saveLoadCloudOperation = operation;
        ClosePopup(true);
    };
    if (name == "CloseButton") {
        if (AssetsLoaderManager* loader = AssetsLoader())
            loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
    } else if (name == "SaveGameButton") {
        chooseOperation(Operation::Save);
    } else if (name == "LoadGameButton") {
        chooseOperation(Operation::Load);
    } else if (name == "LoginButton") {
        // Both callbacks are empty because this popup does nothing with the outcome. closePopup
        // stays true, so if the login screen replaces this popup, OnDestroy does not open
        // SaveLoadCloudPopup as well.
        FbFunctions::RootGateway()->CallFBLogin([] {}, [] {});
    }
}

// Second half of a save or load choice. The next popup is requested here rather than in the click
// handler, so this one is already going away when the request is made. Without a loader nothing
// opens; without a current interface the popup is requested with no parent.
void CloudPopup::OnDestroy() {
    GenericPopup::OnDestroy();
    if (closePopup) return;
    AssetsLoaderManager* loader = AssetsLoader();
    if (!loader) return;
    GameObject* screen = loader->GetCurrentInterface();
    loader->Load(std::string(ToString(PopupNames::SaveLoadCloudPopup)),
                 screen ? screen->GetComponent<GenericInterfaceController>() : nullptr);
}

void CloudPopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::CloudPopup)), [](GameObject& root) {
        const Color ink(0.12f, 0.14f, 0.2f, 1);
        ScreenTemplates::SetupPopupRoot(root, {900, 720});
        auto* popup = root.AddComponent<CloudPopup>();
        popup->titleText = ScreenTemplates::AddLabel(root, "TitleText", {0.5f, 1}, {0, -80}, {820, 90}, "", 54, ink);
        // Builds one menu button and returns the text of its "Label" child, so Start can caption
        // it later. The y steps of 140 with a height of 110 leave 30 units between neighbouring
        // buttons.
        auto button = [&](const char* name, float y, const Color& face) {
            MyButton* b = ScreenTemplates::AddButton(root, name, {0.5f, 1}, {0, y}, {560, 110}, "", face);
            return Ref<Text>(b->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>());
        };
        popup->saveGameText = button("SaveGameButton", -230, Color(0.10f, 0.45f, 0.25f, 1));
        popup->loadGameText = button("LoadGameButton", -370, Color(0.16f, 0.36f, 0.6f, 1));
        popup->loginText = button("LoginButton", -510, Color(0.30f, 0.30f, 0.45f, 1));
        ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, "X",
                                   Color(0.62f, 0.2f, 0.16f, 1));
    });
}

} // namespace portolan
