/*
 * Runs the harbor screen: it fills the labels, keeps the rewarded video countdown going and turns
 * button names into screen loads, popups and calls on the voyage. RegisterTemplate builds the
 * buttons and stores their labels in the component, Start fills those labels and picks up a saved
 * timer, and PerformClickActions later matches the same button names. The video label has two
 * states, offer or countdown, switched by the timer's callback through the static
 * onCanWatchRewardedVideo event. Paths back to sea load the in-game interface first and then call
 * the sailing controller.
 */
#include "harbor/harbor_interface.h"

#include "audio/sound_loader_manager.h"
#include "harbor/buy_boat_manager.h"
#include "harbor/harbor_manager.h"
#include "harbor/harbor_screens.h"
#include "localisation/text_loader_manager.h"
#include "online/share_reward.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "state/time_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_end_root.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/i_sailing_controller.h"
#include "ui/screen_templates.h"
#include "ui/ui_sounds.h"

namespace portolan {

namespace {

// Timer lengths are passed in ticks of 100 ns. The default six hours are 21,600 s, or
// 216,000,000,000 ticks, which needs 64 bits.
constexpr int64_t kTicksPerSecond = 10'000'000;

std::string WatchVideoText() {
    return TextLoaderManager::GetText(TextIds::Watch) + " " + TextLoaderManager::GetText(TextIds::Video);
}

} // namespace

// The order matters: the event subscription is made before the timer is created, so a timer that
// ends finds this screen listening.
void HarborInterface::Start() {
    ShowTopBar();
    if (ISailingController* sailing = ISailingController::Current()) sailing->doNotResume = false;
    HarborScreens::SetText(changeBoatText, TextLoaderManager::GetText(TextIds::ChangeBoat));
    HarborScreens::SetText(customizeText, TextLoaderManager::GetText(TextIds::CustomizeBoat));
    HarborScreens::SetText(mapText, TextLoaderManager::GetText(TextIds::Map));
    HarborScreens::SetText(returnText, TextLoaderManager::GetText(TextIds::Continue));
    if (HarborManager* harbor = HarborManager::Instance()) harbor->MoveCameraInPosition(CameraPosition::Default);
    // The handler holds a plain this, and the event is static and can outlive the screen, so
    // canWatch_ has to be dropped in OnDestroy.
    canWatch_ = ScopedSubscription<>(onCanWatchRewardedVideo, [this] {
        CancelInvoke("ShowRemainingTime");
        ShowWatchVideo();
    });

    auto* timers = FindObjectOfType<TimeManagerWrapper>(true);
    // With no timer service there is nothing to wait for, so the video is offered at once.
    if (!timers) {
        ShowWatchVideo();
        return;
    }
    // The timer may end after this screen is gone; the Ref then tests false and the callback does
    // nothing.
    Ref<HarborInterface> self = this;
    TimeManager* timer = timers->CreateNewTimeManager(
        kRewardedVideoTimer, int64_t(timeToWatchRewardedVideo * kTicksPerSecond),
        [self](const std::string&) {
            if (self) self->ReadyToWatchRewardedVideo();
        },
        false, Ref<Object>(this));
    rewardedVideoTimeManager = timer;
    // A timer found in the save is still counting, so the label shows its remaining time.
    // Otherwise no wait is pending: the new timer is ended, the reference dropped and the offer
    // shown.
    if (timer && timer->CheckIfExistInSave()) {
        timer->InitWriteInSave();
        StartCountdownDisplay();
    } else {
        if (timer) timer->TimeExipre();
        rewardedVideoTimeManager.Reset();
        ShowWatchVideo();
    }
}

void HarborInterface::AllWasLoaded() {
    GenericInterfaceController::AllWasLoaded();
    // A job waits for a ship of another category: straight on to the shipyard.
    GameStatusTracker* status = GameStatus();
    if (status && status->buyBoatCategoryMissing)
        HarborScreens::LoadInterface(AssetsLoader(), GUIInterfaceNames::BuyBoatInterface,
                                     InterfaceLoadingType::UseInterfaceAnimation);
}

// Unsubscribes before the base class tears down, so a later Raise cannot reach a destroyed screen.
void HarborInterface::OnDestroy() {
    canWatch_.Reset();
    GenericInterfaceController::OnDestroy();
}

void HarborInterface::ShowTopBar() {
    HarborScreens::ShowTopBar(GameStatus(), coinsValueText, creditsValueText, xpValueText);
}

void HarborInterface::ShowWatchVideo() {
    HarborScreens::SetText(watchText, WatchVideoText());
}

// The first tick comes without delay, then one every 0.3 s. The name given at the end is the key
// CancelInvoke uses, so the two strings must match. A tick without a timer leaves the label alone.
void HarborInterface::StartCountdownDisplay() {
    Ref<HarborInterface> self = this;
    InvokeRepeating(
        [self] {
            if (self && self->rewardedVideoTimeManager)
                HarborScreens::SetText(self->watchText, self->rewardedVideoTimeManager->GetRemainingTime());
        },
        0.0f, kCountdownRefresh, "ShowRemainingTime");
}

// The reference goes first, so no tick can write a remaining time over the offer that the event
// handler is about to show.
void HarborInterface::ReadyToWatchRewardedVideo() {
    rewardedVideoTimeManager.Reset();
    onCanWatchRewardedVideo.Raise();
}

// val is handed on to the timer service, where Start passes false. Without that service the label
// and any running countdown stay as they are.
void HarborInterface::RenewTimeManager(bool val) {
    auto* timers = FindObjectOfType<TimeManagerWrapper>(true);
    if (!timers) return;
    Ref<HarborInterface> self = this;
    rewardedVideoTimeManager = timers->CreateNewTimeManager(
        kRewardedVideoTimer, int64_t(timeToWatchRewardedVideo * kTicksPerSecond),
        [self](const std::string&) {
            if (self) self->ReadyToWatchRewardedVideo();
        },
        val, Ref<Object>(this));
    HarborScreens::SetText(watchText, "");
    // The old repeat is cancelled before a new one starts; otherwise each renewal would add
    // another repeat writing the same label.
    CancelInvoke("ShowRemainingTime");
    StartCountdownDisplay();
}

// Shared by the return button and the device's back action. A harbor opened without a voyage has
// nowhere to go, so it only logs.
void HarborInterface::ReturnToSea() {
    DisableButtons();
    ISailingController* sailing = ISailingController::Current();
    if (!sailing) {
        Log::Warning("HarborInterface: there is no voyage to return to.");
        return;
    }
    HarborScreens::LoadInterface(AssetsLoader(), GUIInterfaceNames::InGameInterface,
                                 InterfaceLoadingType::UseLoadingScreen);
    sailing->DisableHarbor();
}

// Runs only for a confirmed share. If the reward turns out to be a ship, the callback hands it to
// the shipyard manager; without one the callback does nothing.
void HarborInterface::ShareCompleted() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    BuyBoatManager* yard = FindObjectOfType<BuyBoatManager>(true);
    ShareReward::Grant(*status, [yard](BoatName boat) {
        if (yard) yard->BuyBoat(boat, nullptr);
    });
}

// Dispatches on the object's name, so a button renamed in RegisterTemplate loses its action
// without any error. An unknown name gets only the base class handling.
void HarborInterface::PerformClickActions(GameObject* button, int id) {
    if (!button) return;
    const std::string& name = button->name();
    AssetsLoaderManager* loader = AssetsLoader();
    ISailingController* sailing = ISailingController::Current();
    // The tap sound comes with every button but the way back to sea and the rescue call.
    if (name != "BackButton" && name != "ReturnButton" && name != "SosButton")
        GenericInterfaceController::PerformClickActions(button, id);

    if (name == "BackButton" || name == "ReturnButton") {
        ReturnToSea();
    } else if (name == "PhotoButton") {
        // Checked before the buttons are disabled, so a tap without a voyage leaves the screen
        // usable.
        if (!sailing) return;
        DisableButtons();
        AssetsLoaderManager::stopAnimation = true;
        HarborScreens::LoadInterface(loader, GUIInterfaceNames::InGameInterface,
                                     InterfaceLoadingType::UseLoadingScreen);
        sailing->StartTakingPicture();
    } else if (name == "SosButton") {
        // Buttons go dead only if the popup really opened; a failed open would otherwise lock the
        // player out. The shipyard and customisation branches follow the same rule.
        if (HarborScreens::OpenPopup(loader, PopupNames::SOSPopup, this)) DisableButtons();
    } else if (name == "ChangeBoatButton") {
        if (HarborScreens::LoadInterface(loader, GUIInterfaceNames::BuyBoatInterface,
                                         InterfaceLoadingType::UseInterfaceAnimation))
            DisableButtons();
    } else if (name == "CustomizeButton") {
        if (HarborScreens::LoadInterface(loader, GUIInterfaceNames::CustomizeInterface,
                                         InterfaceLoadingType::UseInterfaceAnimation))
            DisableButtons();
    } else if (name == "MapButton") {
        HarborScreens::OpenPopup(loader, PopupNames::MapPopup, this);
    } else if (name == "WatchVideoButton") {
        HarborScreens::OpenPopup(loader, PopupNames::DailyRewardPopup, this);
    } else if (name == "ProgressButton") {
        HarborScreens::OpenPopup(loader, PopupNames::StatisticsPopup, this);
    } else if (name == "CoinsButton") {
        HarborScreens::OpenShop(loader, ShopType::Coins, this);
    } else if (name == "CreditsButton") {
        HarborScreens::OpenShop(loader, ShopType::Credits, this);
    } else if (name == "MainMenuButton") {
        if (SoundsEffects* effects = SoundsEffects::Current()) effects->PauseAllSounds();
        DisableButtons();
        // The title screen is an interface of the Harbor scene, so scene and interface are both
        // named. This call uses the loader directly and therefore needs its own null check.
        if (loader)
            loader->Load(std::string(ToString(SceneNames::Harbor)),
                         std::string(ToString(GUIInterfaceNames::TitleScreenInterface)),
                         InterfaceLoadingType::UseLoadingScreen);
    } else if (name == "FacebookButton") {
        IFrontEndRoot* root = IFrontEndRoot::Find();
        if (!root) {
            Log::Info("HarborInterface: nothing to share with in this build.");
            return;
        }
        Ref<HarborInterface> self = this;
        // The answer may arrive after the screen has closed, hence the Ref. A declined share
        // grants nothing.
        root->Share([self](bool confirmed) {
            if (self && confirmed) self->ShareCompleted();
        });
    }
}

void HarborInterface::PopupWasClosed(std::string name) {
    GenericInterfaceController::PopupWasClosed(name);
    // Coins, credits and XP are read again after every popup, since one such as the shop can
    // change them.
    ShowTopBar();
    ISailingController* sailing = ISailingController::Current();
    if (name == ToString(PopupNames::SOSPopup) && sailing && sailing->SOS) {
        // Rescued from the harbor: back to sea at the berth the rescue chose.
        DisableButtons();
        HarborScreens::LoadInterface(AssetsLoader(), GUIInterfaceNames::InGameInterface,
                                     InterfaceLoadingType::UseLoadingScreen);
        sailing->DisableHarbor();
        // Cleared once used; left set, the next closing of the rescue popup would send the ship to
        // sea again without a rescue.
        sailing->SOS = false;
    }
}

// Registers a builder under the interface's resource path. The label references are stored while
// it builds, and Start relies on them being there.
void HarborInterface::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kInterfacesPath) + std::string(ToString(GUIInterfaceNames::HarborInterface)),
        [](GameObject& root) {
            ScreenTemplates::SetupInterfaceRoot(root);
            HarborScreens::CameraArea(root);
            auto* screen = root.AddComponent<HarborInterface>();
            HarborScreens::TopBar(root, screen->coinsValueText, screen->creditsValueText, screen->xpValueText);

            // The harbor's own errands along the bottom, the way back to sea on the right.
            screen->changeBoatText = HarborScreens::CaptionedButton(root, "ChangeBoatButton", -600, HudIcons::Ship);
            // The four captioned buttons stand 270 units apart: -600, -330, -60 and 210.
            screen->customizeText = HarborScreens::CaptionedButton(root, "CustomizeButton", -330, 0xf1fc);
            screen->mapText = HarborScreens::CaptionedButton(root, "MapButton", -60, HudIcons::Map);
            screen->watchText = HarborScreens::CaptionedButton(root, "WatchVideoButton", 210, FrontWidgets::kGift);
            // The three round buttons run leftwards from the {1, 1} corner in steps of 150: -110,
            // -260 and -410.
            FrontWidgets::RoundButton(root, "PhotoButton", {1, 1}, {-110, -110}, HudIcons::Screenshot);
            FrontWidgets::RoundButton(root, "SosButton", {1, 1}, {-260, -110}, HudIcons::Sos);
            FrontWidgets::RoundButton(root, "FacebookButton", {1, 1}, {-410, -110}, HudIcons::Share);
            FrontWidgets::RoundButton(root, "MainMenuButton", {0, 0}, {110, 110}, FrontWidgets::kPower);
            MyButton* back = FrontWidgets::MainButton(root, "ReturnButton", {660, -420}, HudIcons::CaretRight);
            screen->returnText = FrontWidgets::LabelOf(*back);
        });
}

} // namespace portolan
