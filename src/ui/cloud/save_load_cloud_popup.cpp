/*
 * Runs the cloud save or load chosen earlier and shows its progress, its result and, for a load,
 * the question whether to replace local progress. Start subscribes to the cloud manager's two
 * events and then either picks up an operation already under way or starts a new one. From there
 * the events drive the screen: OnCloudOperation redraws title, state and detail, and
 * OnCloudCopyReady adds the question on top. The player's yes or no goes back to the manager
 * through ConfirmCloudCopy. OnDestroy ends the subscriptions and declines a question left open.
 */
#include "ui/cloud/save_load_cloud_popup.h"

#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "online/play_fab_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

// A server's words are shown as they came, but only as plain printable text of a sane length.
std::string PrintableReason(const std::string& text) {
    // Same filter as the login popup's, with a limit of 80: a reason of 100 bytes is shown as its
    // first 80 characters plus "...", 83 in all, and one of exactly 80 is left uncut.
    std::string shown;
    for (unsigned char c : text) {
        if (shown.size() >= 80) {
            shown += "...";
            break;
        }
        shown += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
    }
    return shown;
}

// Explains the manager's last failure in the player's language. Only a backend failure shows the
// server's own words, and those pass through PrintableReason. No manager or no failure gives an
// empty string, which leaves the detail line blank.
std::string FailureText(const PlayFabManager* manager) {
    if (!manager) return {};
    switch (manager->LastFailure()) {
    case PlayFabManager::Failure::None:
        return {};
    case PlayFabManager::Failure::NotConfigured:
        return TextLoaderManager::GetText("CloudNotConfigured");
    case PlayFabManager::Failure::NoCloudCopy:
        return TextLoaderManager::GetText("NoCloudCopy");
    case PlayFabManager::Failure::DamagedCopy:
        return TextLoaderManager::GetText("CloudCopyDamaged");
    case PlayFabManager::Failure::Declined:
        return TextLoaderManager::GetText("LocalProgressKept");
    case PlayFabManager::Failure::Backend:
        return PrintableReason(manager->LastError());
    }
    // Reached only if the value matches none of the cases above.
    return {};
}

} // namespace

// The order of checks matters: a copy waiting for an answer, then a running operation, then a
// result nobody has heard, and only then a new operation. Starting a new one earlier would repeat
// or disturb work that was under way before this popup opened.
void SaveLoadCloudPopup::Start() {
    GenericPopup::Start();
    ShowQuestion(false);
    // Subscribed before any operation is started, so a result raised during the start call is not
    // missed.
    PlayFabManager::onCloudOperation.Subscribe(this, &SaveLoadCloudPopup::OnCloudOperation);
    PlayFabManager::onCloudCopyReady.Subscribe(this, &SaveLoadCloudPopup::OnCloudCopyReady);
    subscribed_ = true;
    PlayFabManager* manager = PlayFabManager::Current();
    GameStatusTracker* status = GameStatus();
    const Operation operation = status ? status->saveLoadCloudOperation : Operation::Save;
    // Without a manager no event will come, so the failure is shown directly, with an empty detail
    // line.
    if (!manager) {
        OnCloudOperation(operation, ResultOperation::Fail);
        return;
    }
    // Back from the login popup: the operation it interrupted goes on, or has ended meanwhile.
    if (manager->HasCloudCopyWaiting()) {
        // OnCloudOperation hides the question, so it has to run before OnCloudCopyReady shows it.
        OnCloudOperation(Operation::Load, ResultOperation::Waiting);
        OnCloudCopyReady();
        return;
    }
    // Nothing is started here: the waiting state is shown and the running operation's own event
    // will replace it.
    if (PlayFabManager::IsBusy()) {
        OnCloudOperation(manager->currentOperation, ResultOperation::Waiting);
        return;
    }
    // CloudPopup discards any older result before it opens this popup for a new choice, so one
    // found here belongs to an operation that ended while this popup was away. It is shown instead
    // of running the operation again.
    if (auto unheard = PlayFabManager::TakeUnheardResult()) {
        OnCloudOperation(unheard->first, unheard->second);
        return;
    }
    if (operation == Operation::Load)
        manager->LoadDataFromCloud();
    else
        manager->SaveDataOnCloud();
}

// Redraws the whole popup for one operation and result, starting from a known state: question
// hidden, close button usable. Detail text is filled for a failure alone, so a success or a wait
// also clears an older reason.
void SaveLoadCloudPopup::OnCloudOperation(Operation operation, ResultOperation result) {
    ShowQuestion(false);
    if (closeButton) closeButton->SetInteractable(true);
    using T = TextLoaderManager;
    if (titlePopup) {
        switch (operation) {
        case Operation::Load:
            titlePopup->SetText(T::GetText(TextIds::Load) + " " + T::GetText(TextIds::Game));
            break;
        case Operation::Save:
            titlePopup->SetText(T::GetText(TextIds::Save) + " " + T::GetText(TextIds::Game));
            break;
        case Operation::Login:
            titlePopup->SetText(T::GetText(TextIds::Login));
            break;
        }
    }
    std::string state, detail;
    switch (result) {
    case ResultOperation::Fail:
        state = T::GetText(TextIds::Failed);
        detail = FailureText(PlayFabManager::Current());
        break;
    case ResultOperation::Success:
        state = T::GetText(TextIds::Successful);
        break;
    case ResultOperation::Waiting:
        // Overrides the reset above: while the operation runs, the close button cannot be used.
        // The next result that is not Waiting enables it again.
        if (closeButton) closeButton->SetInteractable(false);
        state = T::GetText(TextIds::Waiting) + "...";
        break;
    }
    if (stateText) stateText->SetText(state);
    if (detailText) detailText->SetText(detail);
}

// Puts the question on top of what OnCloudOperation drew, leaving title and state as they are. The
// close button is disabled so that the player answers with yes or no.
void SaveLoadCloudPopup::OnCloudCopyReady() {
    ShowQuestion(true);
    if (closeButton) closeButton->SetInteractable(false);
    if (detailText) detailText->SetText(TextLoaderManager::GetText("ReplaceLocalProgress"));
}

// Switches the whole button objects on or off, so outside the question they are neither visible
// nor clickable.
void SaveLoadCloudPopup::ShowQuestion(bool shown) {
    if (yesButton) yesButton->gameObject().SetActive(shown);
    if (noButton) noButton->gameObject().SetActive(shown);
}

void SaveLoadCloudPopup::PerformClickActionsPopup(GameObject* button, int id) {
    if (!button) return;
    GenericPopup::PerformClickActionsPopup(button, id);
    const std::string& name = button->name();
    if (name == "CloseButton") {
        if (AssetsLoaderManager* loader = AssetsLoader())
            loader->Load(std::string(ToString(PopupNames::ParentPopup)), nullptr);
    } else if (name == "YesButton" || name == "NoButton") {
        // The comparison turns the button into the answer: "YesButton" passes true, "NoButton"
        // false. The question is not hidden here; the next cloud operation event does that.
        if (PlayFabManager* manager = PlayFabManager::Current()) manager->ConfirmCloudCopy(name == "YesButton");
    }
}

void SaveLoadCloudPopup::OnDestroy() {
    // The flag covers a popup destroyed before Start ran. Unsubscribing comes before the declined
    // question below, so the outcome of that call does not redraw a popup on its way out.
    if (subscribed_) {
        PlayFabManager::onCloudOperation.Unsubscribe(this, &SaveLoadCloudPopup::OnCloudOperation);
        PlayFabManager::onCloudCopyReady.Unsubscribe(this, &SaveLoadCloudPopup::OnCloudCopyReady);
        subscribed_ = false;
    }
    // Leaving through the back key while the question is open answers it with no.
    if (PlayFabManager* manager = PlayFabManager::Current(); manager && manager->HasCloudCopyWaiting())
        manager->ConfirmCloudCopy(false);
    GenericPopup::OnDestroy();
}

void SaveLoadCloudPopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::SaveLoadCloudPopup)), [](GameObject&
                                                                                                          root) {
        const Color ink(0.12f, 0.14f, 0.2f, 1);
        ScreenTemplates::SetupPopupRoot(root, {1000, 700});
        auto* popup = root.AddComponent<SaveLoadCloudPopup>();
        popup->titlePopup = ScreenTemplates::AddLabel(root, "TitlePopup", {0.5f, 1}, {0, -80}, {900, 90}, "", 54, ink);
        popup->stateText = ScreenTemplates::AddLabel(root, "StateText", {0.5f, 1}, {0, -210}, {900, 80}, "", 46,
                                                     Color(0.10f, 0.36f, 0.55f, 1));
        popup->detailText =
            ScreenTemplates::AddLabel(root, "DetailText", {0.5f, 1}, {0, -300}, {900, 110}, "", 32, ink);
        popup->closeButton = ScreenTemplates::AddButton(root, "CloseButton", {0.5f, 0}, {0, 90}, {420, 100}, "OK",
                                                        Color(0.62f, 0.2f, 0.16f, 1));
        // Builds one answer button at the given x. Centred on -180 and 180 with a width of 300,
        // the pair has a gap of 60 units. At y 220 they stand 130 above the close button, which is
        // 100 high, so the two rows stay 30 apart.
        auto answer = [&](const char* name, float x, TextIds text, const Color& face) {
            return Ref<MyButton>(ScreenTemplates::AddButton(root, name, {0.5f, 0}, {x, 220}, {300, 100},
                                                            TextLoaderManager::GetText(text), face));
        };
        popup->yesButton = answer("YesButton", -180, TextIds::Yes, Color(0.10f, 0.45f, 0.25f, 1));
        popup->noButton = answer("NoButton", 180, TextIds::No, Color(0.30f, 0.30f, 0.45f, 1));
    });
}

} // namespace portolan
