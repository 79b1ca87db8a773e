/*
 * Lets the player choose how the ship is berthed and records the choice. Start fills the texts; a
 * click arrives in PerformClickActionsPopup, which picks a route by the button's name. Steering by
 * hand is accepted at once, the credits route deducts its price first, and the video route waits
 * until the ad bridge reports back by method name. These routes meet in Choose, which writes the
 * mode to the player state and the running job and then closes the popup. The template builder at
 * the end creates the buttons under the names that the click code compares.
 */
#include "ui/jobs/docking_mode_popup.h"

#include <any>
#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_texts.h"
#include "ui/jobs/job_host.h"
#include "ui/jobs/job_popups.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "world/xp_manager.h"

namespace portolan {

namespace {
constexpr Color kCaptain(0.16f, 0.42f, 0.72f, 1);
constexpr Color kAuto(0.80f, 0.50f, 0.10f, 1);
} // namespace

void DockingModePopup::Awake() {
    GenericPopup::Awake();
    // The string must stay equal to the method name passed to ShowVideo below, since the callback
    // is found by that name and not by a pointer. The argument is ignored.
    RegisterMethod("VideoWatched", [this](const std::any&) { VideoWatched(); });
}

void DockingModePopup::Start() {
    GenericPopup::Start();
    if (dockingOptionsText) dockingOptionsText->SetText(TextLoaderManager::GetText("DockingOptions"));
    if (autoText) autoText->SetText(TextLoaderManager::GetText("Auto"));
    if (captainText) captainText->SetText(TextLoaderManager::GetText("Captain"));
    if (dockAutoText) dockAutoText->SetText(TextLoaderManager::GetText("Dock"));
    if (dockCaptainText) dockCaptainText->SetText(TextLoaderManager::GetText("Dock"));
    // The bonus is read from the XP rules rather than typed in here, so the label follows them: a
    // bonus of 50 would read "+50 XP".
    if (xpBonusText)
        xpBonusText->SetText("+" + std::to_string(XPManager::GetDockingBonus(DockingMode::Captain)) + " XP");
    // videoCost is a price in credits, and the same field is checked and deducted on a click, so
    // label and charge agree. The default of 3 gives "3 " followed by the word for credits.
    if (coinValue) coinValue->SetText(std::to_string(videoCost) + " " + TextLoaderManager::GetText("Credits"));
    if (videoButton) videoButton->SetInteractable(ADManager::RewardedVideoReady());
}

// Writes the mode to both places because the result popup reads it from the host when there is one
// and from the player state otherwise. Either may be absent and is then skipped.
void DockingModePopup::Choose(DockingMode mode) {
    if (GameStatusTracker* status = GameStatus()) status->SetDockingMode(mode);
    if (JobHost* host = JobHost::CurrentJobHost()) host->SetJobDockingMode(mode);
    ClosePopup(true);
}

// Runs through the name registered in Awake. No credits are deducted on this route.
void DockingModePopup::VideoWatched() {
    Choose(DockingMode::Autodocking);
}

void DockingModePopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CaptainModeButton") {
        Choose(DockingMode::Captain);
    } else if (name == "AutodockingCoinsButton") {
        GameStatusTracker* status = GameStatus();
        // A total equal to the price is enough: with a price of 3, 3 credits leave 0, while 2 go
        // on to the shop branch and nothing is deducted.
        if (status && status->TotalCredits() >= videoCost) {
            status->SetTotalCredits(status->TotalCredits() - videoCost);
            Choose(DockingMode::Autodocking);
            return;
        }
        const std::string shop(ToString(PopupNames::CoinsShopPopup));
        // The template is looked up first so that a shop without one ends in a log line instead of
        // a load. The mode stays unchanged in both cases.
        if (Resources::HasTemplate("Popups/" + shop)) {
            if (AssetsLoaderManager* loader = AssetsLoader()) loader->Load(shop, nullptr);
        } else {
            Log::Info("DockingModePopup: not enough credits and no credits shop yet.");
        }
    } else if (name == "AutodockingVideoButton") {
        // Asked again because Start sampled the readiness only once, and it may have changed while
        // the popup was open.
        if (!ADManager::RewardedVideoReady()) return;
        // Showing the video does not choose anything yet; the mode is set only when VideoWatched
        // is called on the popup named here.
        if (ADManager* bridge = ADManager::Instance())
            bridge->ShowVideo("AutoDocking", std::string(ToString(PopupNames::DockingModePopup)), "VideoWatched");
    }
}

void DockingModePopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::DockingModePopup)), [](GameObject& root) {
        ScreenTemplates::SetupPopupRoot(root, {1200, 640});
        auto* popup = root.AddComponent<DockingModePopup>();
        popup->dockingOptionsText = ScreenTemplates::AddLabel(root, "DockingOptionsText", {0.5f, 1}, {0, -60},
                                                              {1100, 80}, "", 56, kJobPopupInk);
        // Two columns: by hand on the left, automatic on the right.
        popup->captainText =
            ScreenTemplates::AddLabel(root, "CaptainText", {0.5f, 1}, {-290, -170}, {520, 70}, "", 46, kCaptain);
        popup->xpBonusText =
            ScreenTemplates::AddLabel(root, "XpBonusText", {0.5f, 1}, {-290, -250}, {520, 60}, "", 38, kJobPopupInk);
        MyButton* captain =
            ScreenTemplates::AddButton(root, "CaptainModeButton", {0.5f, 0}, {-290, 210}, {460, 110}, "", kCaptain);
        // The caption is a child object called "Label" made by AddButton; renaming it there would
        // break this lookup and the one for the credits button.
        popup->dockCaptainText = captain->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        popup->autoText = ScreenTemplates::AddLabel(root, "AutoText", {0.5f, 1}, {290, -170}, {520, 70}, "", 46, kAuto);
        // This button and the video button share an anchor and sit 120 units apart at a height of
        // 100, which leaves 20 units between them.
        MyButton* coins =
            ScreenTemplates::AddButton(root, "AutodockingCoinsButton", {0.5f, 0}, {290, 270}, {460, 100}, "", kAuto);
        popup->dockAutoText = coins->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        popup->coinValue =
            ScreenTemplates::AddLabel(root, "CoinValue", {0.5f, 1}, {290, -250}, {520, 60}, "", 38, kJobPopupInk);
        MyButton* video = ScreenTemplates::AddButton(root, "AutodockingVideoButton", {0.5f, 0}, {290, 150}, {460, 100},
                                                     "VIDEO", Color(0.35f, 0.35f, 0.42f, 1));
        popup->videoButton = Ref<MyButton>(video);
    });
}

} // namespace portolan
