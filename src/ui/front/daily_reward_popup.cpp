/*
 * Offers a coin prize for a rewarded video and replaces the offer with a countdown while the wait
 * runs. Start calls Check, which picks between these two states. A click hands the video to the
 * advert manager along with two ways back: the method name "VideoWatched", which pays the prize,
 * and a callback to VideoFinished, which restarts the wait and runs Check again. The wait itself
 * lives in the saved countdown, so it carries over from one opening of the popup to the next.
 */
#include "ui/front/daily_reward_popup.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "state/time_manager.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/front/reward_countdown.h"
#include "ui/generic_interface_controller.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "world/mission_properties.h"

namespace portolan {

namespace {

std::string WatchVideoText() {
    return TextLoaderManager::GetText(TextIds::Watch) + " " + TextLoaderManager::GetText(TextIds::Video);
}

} // namespace

void DailyRewardPopup::Awake() {
    GenericPopup::Awake();
    // The string must match the method name given to ShowVideo in PerformClickActionsPopup, since
    // the reward finds its way here by that name.
    RegisterMethod("VideoWatched", [this](const std::any&) { VideoWatched(); });
}

void DailyRewardPopup::Start() {
    GenericPopup::Start();
    if (dailyRewardText) dailyRewardText->SetText(TextLoaderManager::GetText(TextIds::DailyReward));
    if (prizeText) prizeText->SetText(MissionProperties::FormatThousands(prize));
    Check();
}

// Each run first stops the previous display routine, so two routines never write into watchText
// together. A countdown in the save takes precedence over a ready video; without one, the button
// depends on RewardedVideoReady.
void DailyRewardPopup::Check() {
    if (display_) StopCoroutine(display_);
    display_ = 0;
    // No action of its own: the harbor screen's countdown keeps telling the harbor screen.
    TimeManager* timer = RewardCountdown::Obtain(TimeManager::kDailyReward, kSixHours, nullptr, false);
    rewardedVideoTimeManager = timer;
    if (timer && timer->CheckIfExistInSave()) {
        if (watchText) watchText->SetText("");
        SetAvailable(false);
        // A countdown can be in the save without running in this session, so it is initialised
        // before the display routine reads it.
        if (!timer->IsRunning()) timer->InitWriteInSave();
        display_ = StartCoroutine(RewardCountdown::ShowRemainingTime(watchText, timer, [this] { CountdownEnded(); }));
        return;
    }
    if (timer) timer->TimeExipre();
    SetAvailable(ADManager::RewardedVideoReady());
    if (watchText) watchText->SetText(WatchVideoText());
}

// Runs as the display routine's end action. Clearing display_ keeps the next Check from stopping a
// routine that has already finished.
void DailyRewardPopup::CountdownEnded() {
    display_ = 0;
    rewardedVideoTimeManager.Reset();
    SetAvailable(true);
    if (watchText) watchText->SetText(WatchVideoText());
}

// Keeps the flag, the button and the look in step. The flag is also tested by the click handler,
// so a click that arrives while the offer is blocked starts nothing.
void DailyRewardPopup::SetAvailable(bool available) {
    available_ = available;
    if (watchVideoButton) watchVideoButton->SetInteractable(available);
    const float alpha = available ? 1.0f : 0.5f;
    if (coinsSymbolImage) coinsSymbolImage->color.a = alpha;
    if (prizeText) prizeText->color.a = alpha;
}

void DailyRewardPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        ClosePopup(true);
    } else if (name == "WatchVideoButton" && available_) {
        // Blocked before the video is requested, so that a second click cannot ask for another one
        // while the first plays.
        SetAvailable(false);
        ADManager* ads = ADManager::Instance();
        if (!ads) return;
        // The popup may be closed before the video ends, so the callback holds a Ref and tests it
        // before use.
        Ref<DailyRewardPopup> self = this;
        ads->ShowVideo("DailyReward", gameObject().name(), "VideoWatched", [self](bool) {
            if (self) self->VideoFinished();
        });
    }
}

// The only place here that pays. The prize goes to the balance and to the all-time sum alike: with
// 20000 in hand, 900000 earned so far and a prize of 500000, they become 520000 and 1400000.
void DailyRewardPopup::VideoWatched() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    status->SetTotalCoins(status->TotalCoins() + prize);
    status->SetAllTimeCoins(status->AllTimeCoins() + prize);
    status->SaveGameStatus(false);
}

void DailyRewardPopup::VideoFinished() {
    // Watched or not, the six hours start again.
    if (auto* host = dynamic_cast<IDailyRewardHost*>(parent.Get()))
        host->RenewTimeManager(true);
    else
        RewardCountdown::Start(TimeManager::kDailyReward, kSixHours, nullptr);
    // Must follow the restart: Check looks for the countdown in the save, and finding the new one
    // is what keeps the button blocked.
    Check();
}

void DailyRewardPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kPopupsPath) + std::string(ToString(PopupNames::DailyRewardPopup)),
        [](GameObject& root) {
            const Vector2 size{1100, 760};
            ScreenTemplates::SetupPopupRoot(root, size);
            auto* popup = root.AddComponent<DailyRewardPopup>();
            popup->dailyRewardText = FrontWidgets::PopupTitle(root, size.x);
            FrontWidgets::CloseButton(root);
            FrontWidgets::IconText(root, "GiftImage", {0.5f, 0.5f}, {0, 110}, 150, FrontWidgets::kGift,
                                   HudIcons::Brass());
            popup->coinsSymbolImage = FrontWidgets::IconText(root, "CoinsSymbolImage", {0.5f, 0.5f}, {-190, -70}, 70,
                                                             FrontWidgets::kCoin, HudIcons::Amber());
            popup->prizeText = FrontWidgets::FitLabel(root, "PrizeText", {0.5f, 0.5f}, {50, -70}, {420, 100}, 80,
                                                      Color(0.7f, 0.45f, 0.05f, 1));
            // The click handler compares this object name. The label stays empty until Check
            // writes the offer or the countdown into it.
            MyButton* watch = FrontWidgets::PopupButton(root, "WatchVideoButton", {0.5f, 0}, {0, 110}, {560, 120}, "",
                                                        Color(0.15f, 0.55f, 0.3f, 1), FrontWidgets::kPlay);
            popup->watchVideoButton = watch;
            popup->watchText = FrontWidgets::LabelOf(*watch);
        });
}

} // namespace portolan
