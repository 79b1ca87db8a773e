/*
 * Drives the tutorial popups: it fills their texts, points hands at controls of the sailing
 * console and carries out the step that follows a close. Start hides the hands, EnablePopup shows
 * those whose control has a position, and LateUpdate keeps them in place. DestroyPopup runs its
 * work once and ends in OnClosed, which picks the follow-up by popup kind. The console is the
 * popup's parent, and a popup under another parent shows no hands.
 */
#include "tutorials/tutorial_popup.h"

#include "localisation/text_loader_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/in_game_interface.h"
#include "ui/i_sailing_controller.h"

namespace portolan {

void TutorialPopup::Start() {
    GenericPopup::Start();
    // An empty id leaves the title as the template has it; the main text follows the same rule.
    if (titleText && !titleId.empty()) titleText->SetText(TextLoaderManager::GetText(titleId));
    if (mainText && !mainId.empty()) mainText->SetText(TextLoaderManager::GetText(mainId));
    for (auto& [text, id] : otherTexts)
        if (text) text->SetText(TextLoaderManager::GetText(id));
    for (Hand& h : hands)
        if (h.hand) h.hand->SetActive(false);
}

InGameInterface* TutorialPopup::Console() const {
    // Gives null both when there is no parent and when the parent is some other kind of interface.
    return dynamic_cast<InGameInterface*>(parent.Get());
}

Vector2 TutorialPopup::TargetPosition(const InGameInterface& console, HandTarget target) {
    switch (target) {
    case HandTarget::MainEngine:
        return console.GetMainEnginePozition();
    case HandTarget::FrontEngine:
        return console.GetLeftEnginePoz();
    case HandTarget::BackEngine:
        return console.GetRightEnginePoz();
    case HandTarget::Anchor:
        return console.GetAnchorButton();
    case HandTarget::SpeedBoost:
        return console.GetSpeedBoostButton();
    }
    // The zero vector stands for "no position", and the callers test for it before they use the
    // result.
    return {};
}

void TutorialPopup::PlaceHand(GameObject& hand, const GameObject& popup, Vector2 screen) {
    const RectTransform* frame = popup.GetComponent<RectTransform>();
    // Before the first layout there is no box to measure against. The hand stays where it is, and
    // LateUpdate tries again on the next frame.
    if (!frame || !frame->laidOut()) return;
    // The hand is anchored at the popup's centre; its pivot is its fingertip.
    const UiRect box = frame->layoutRect();
    const Vector2 local = frame->ScreenToLocal(screen);
    // The anchored position counts from the centre, so that is subtracted: a local point of (100,
    // 40) in a box centred on (20, 10) gives (80, 30).
    RectTransform::Of(hand).SetAnchoredPosition(local - box.center());
}

void TutorialPopup::EnablePopup() {
    GenericPopup::EnablePopup();
    handsShown_ = true;
    InGameInterface* console = Console();
    for (Hand& h : hands) {
        GameObject* hand = h.hand.Get();
        if (!hand) continue;
        // A hand without a target stays inactive, and PlaceHands passes over it from then on.
        if (!console || TargetPosition(*console, h.target) == Vector2{}) {
            Log::Warning("TutorialPopup: " + gameObject().name() + " has no console control to point at.");
            continue;
        }
        hand->SetActive(true);
        if (h.green)
            if (auto* animator = hand->GetComponent<Animator>()) animator->SetTrigger("Green");
    }
    PlaceHands();
}

void TutorialPopup::LateUpdate() {
    // Placed again each frame, so that a hand follows its control when the layout changes.
    if (handsShown_) PlaceHands();
}

void TutorialPopup::PlaceHands() {
    InGameInterface* console = Console();
    if (!console) return;
    for (Hand& h : hands) {
        GameObject* hand = h.hand.Get();
        if (!hand || !hand->activeSelf()) continue;
        const Vector2 at = TargetPosition(*console, h.target);
        // A control that loses its position later leaves the hand at its last place instead of
        // sending it to the zero point.
        if (at != Vector2{}) PlaceHand(*hand, gameObject(), at);
    }
}

void TutorialPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (button && button->name() == "CloseButton") ClosePopup(true);
}

void TutorialPopup::DestroyPopup() {
    // Makes a second call do nothing, so the follow-up step cannot run twice.
    if (closed_) return;
    closed_ = true;
    // The skip is seen only now that it happens (the console marked it not when it opened), and
    // before the console hears of the close, so that the parking step comes next.
    if (kind == PopupNames::TutorialSkipTime)
        if (GameStatusTracker* status = GameStatus()) status->MarkAsSeen(ShowOneTime::TutorialSkipTime);
    GenericPopup::DestroyPopup();
    // The follow-up waits until the base class has done its closing work.
    OnClosed();
}

void TutorialPopup::OnClosed() {
    // May be null outside sailing; each case that uses the level tests it first.
    ISailingController* level = ISailingController::Current();
    switch (kind) {
    case PopupNames::TutorialSkipTime:
        if (level) level->SkipToDestination();
        break;
    case PopupNames::TutorialAnchor:
        if (level) level->DropTheAnchor();
        break;
    case PopupNames::TutorialLicense:
        if (level) level->LevelComplete();
        break;
    case PopupNames::TutorialBuySpeedboost: {
        const std::string shop(ToString(PopupNames::SpeedBoostPopup));
        AssetsLoaderManager* loader = AssetsLoader();
        // Checked before loading and pausing, so that a missing shop does not leave the voyage
        // paused with nothing open to resume it.
        if (!loader || !Resources::HasTemplate(std::string(AssetsLoaderManager::kPopupsPath) + shop)) {
            Log::Warning("TutorialPopup: there is no " + shop + " to open; sailing goes on.");
            break;
        }
        loader->Load(shop, parent.Get());
        if (level) level->GamePause();
        break;
    }
    case PopupNames::TutorialUseSpeedboost: {
        SpeedBoostManager* boost = level ? level->GetSpeedBoostManager() : nullptr;
        // The boost is switched only if it may be used now and the ship has one; otherwise the
        // popup just closes.
        if (boost && boost->CanUseSpeedBoost() && boost->HasSpeedBoost()) boost->ModifySpeedBoost();
        break;
    }
    default:
        break;
    }
}

} // namespace portolan
