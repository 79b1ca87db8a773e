/*
 * Pays out a finished job and shows the result. Start calls Payout, which computes the reward,
 * books it in the player state, informs the job host and leaves the prizes and the star result in
 * the fields; ShowStars then reads that star result. A watched video comes back through
 * VideoRewardWasSeen, which books the coins a second time from the same prize field. The Continue
 * button closes the popup with a save, and OnDestroy tells the host that the result is gone.
 */
#include "ui/jobs/level_complete_popup.h"

#include <any>
#include <random>
#include <string>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "online/fb_functions.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/ad_manager.h"
#include "ui/hud/hud_texts.h"
#include "ui/jobs/job_host.h"
#include "ui/jobs/job_popups.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "ui/ui_sounds.h"
#include "world/mission_properties.h"
#include "world/xp_manager.h"

namespace portolan {

namespace {
constexpr float kDimmed = 0.5f;

// Changes only the opacity and keeps the hue, so an image or text can be dimmed and restored
// without remembering its colour. A null graphic is ignored.
void SetAlpha(Graphic* g, float a) {
    if (!g) return;
    Color c = g->color;
    c.a = a;
    g->color = c;
}
} // namespace

void LevelCompletePopup::Awake() {
    GenericPopup::Awake();
    // This name must match the one passed to ShowVideo in the click handler, because the reward
    // callback is delivered by name.
    RegisterMethod("VideoRewardWasSeen", [this](const std::any&) { VideoRewardWasSeen(); });
}

void LevelCompletePopup::OpenPopupSound() {
    UiSounds::Play(SoundNames::MissionComplete);
}

void LevelCompletePopup::Start() {
    GenericPopup::Start();
    if (missionCompleteText) missionCompleteText->SetText(TextLoaderManager::GetText("MissionComplete"));
    if (statisticsText) statisticsText->SetText(TextLoaderManager::GetText("Statistics"));
    if (creditsText) creditsText->SetText(TextLoaderManager::GetText("Credits"));
    if (coinsText) coinsText->SetText(TextLoaderManager::GetText("Coins"));
    if (xpPointsText) xpPointsText->SetText("XP " + TextLoaderManager::GetText("Points"));
    if (parkingQualityText) parkingQualityText->SetText(TextLoaderManager::GetText("ParkingQuality"));
    if (continueText) continueText->SetText(TextLoaderManager::GetText("Continue"));
    // Must come before ShowStars, which depends on the starResult set here. If nothing could be
    // paid, it keeps its default of -1.
    Payout();
    ShowStars();
    // Only the look changes here: the button still takes clicks, and a click brings the opacity
    // back to 1.
    if (!ADManager::RewardedVideoReady()) {
        SetAlpha(videoRewardImage.Get(), kDimmed);
        SetAlpha(videoRewardText.Get(), kDimmed);
    }
}

// Computes and books the pay in one go. It has no guard against a second run, so it must be called
// just once per result, as Start does.
void LevelCompletePopup::Payout() {
    GameStatusTracker* status = GameStatus();
    // Leaving here keeps the prizes at 0, and the host is not told that the job ended.
    if (!status) {
        Log::Warning("LevelCompletePopup: no player state; nothing is paid.");
        return;
    }
    JobHost* host = JobHost::CurrentJobHost();
    // Static, so the generator is seeded on first use and later results continue its sequence.
    static std::mt19937 rng{std::random_device{}()};
    // The distribution includes both ends, so the minimum and the maximum credits can both be
    // drawn.
    const int credits =
        std::uniform_int_distribution<int>(MissionPayoutRules::kMinCredits, MissionPayoutRules::kMaxCredits)(rng);
    XPManager fallback;
    // Without a cached manager, a local one is filled from the XP values that were stored in the
    // player state when the job was taken.
    if (!XPManager::CachedInstance()) fallback.Initialize(status->MissionXP(), status->BonusXP());
    const XPManager& xp = XPManager::CachedInstance() ? *XPManager::CachedInstance() : fallback;
    // The host's live values take precedence. Without a host the stored docking mode, noon (12.0)
    // and 0 stars stand in, so a payout can still be computed.
    const DockingMode mode = host ? host->JobDockingMode() : status->DockingMode();
    const float hour = host ? host->JobHourOfDay() : 12.0f;
    const int stars = host ? host->JobStars() : 0;
    const MissionPayout payout =
        MissionPayoutRules::Compute(status->GetCurrentMissionPrize(), credits, xp, mode, hour, stars);
    missionCoinsPrize = payout.coins;
    missionCreditsPrize = payout.credits;
    missionXPPrize = payout.xp;
    starResult = payout.starResult;
    // The payout decides whether the bonus is visible; its text comes from the popup's own field.
    if (bonusParkingObject) bonusParkingObject->SetActive(payout.bonusCredits > 0);
    if (creditsBonusValueText) creditsBonusValueText->SetText("+" + std::to_string(creditsBonusForParking));
    MissionPayoutRules::Apply(*status, payout);
    if (coinsValueText) coinsValueText->SetText(MissionProperties::FormatThousands(missionCoinsPrize));
    if (creditsValueText) creditsValueText->SetText(MissionProperties::FormatThousands(missionCreditsPrize));
    if (xpPointsValueText) xpPointsValueText->SetText(MissionProperties::FormatThousands(missionXPPrize));
    Log::Info("LevelCompletePopup: paid " + std::to_string(missionCoinsPrize) + " coins, " +
              std::to_string(missionCreditsPrize) + " credits, " + std::to_string(missionXPPrize) + " XP, " +
              std::to_string(stars) + " stars.");
    // Called after Apply, so that whatever the host stores at the end of a job already includes
    // the pay.
    if (host) host->JobEnded();
    MissionPayoutRules::SubmitToGameServices(*status);
}

// starResult is a zero-based index of the last full star, not a count: 2 fills stars 0, 1 and 2,
// so three of them, and 0 fills one. A negative value leaves them all empty and dimmed.
void LevelCompletePopup::ShowStars() {
    if (!starHolder) return;
    Transform& holder = starHolder->transform();
    for (int i = 0; i < holder.childCount(); ++i) {
        auto* star = holder.GetChild(i)->gameObject().GetComponent<Image>();
        // A child without an image is skipped but still uses up its index.
        if (!star) continue;
        if (starResult >= 0) {
            // Despite their names, both fields hold colours, so the star is tinted and its picture
            // is not exchanged.
            star->color = i <= starResult ? starFullSprite : starEmptySprite;
        } else {
            star->color = starEmptySprite;
            SetAlpha(star, kDimmed);
        }
    }
}

void LevelCompletePopup::VideoRewardWasSeen() {
    // One double reward per result: a second video pays nothing.
    if (videoRewardWasSeen) return;
    // Set before anything is booked, so that another call returns at the check above.
    videoRewardWasSeen = true;
    if (GameStatusTracker* status = GameStatus()) {
        // Adds the single prize again, since Payout has booked it once. With a prize of 400,
        // another 400 goes to both totals and the popup then shows 800. Doubling the field before
        // this step would add 800 instead. Credits and XP are not doubled.
        status->SetTotalCoins(status->TotalCoins() + missionCoinsPrize);
        status->SetAllTimeCoins(status->AllTimeCoins() + missionCoinsPrize);
    }
    missionCoinsPrize *= 2;
    if (coinsValueText) coinsValueText->SetText(MissionProperties::FormatThousands(missionCoinsPrize));
    if (videoRewardButton) videoRewardButton->SetInteractable(false);
    SetAlpha(videoRewardImage.Get(), kDimmed);
    SetAlpha(videoRewardText.Get(), kDimmed);
}

// Handles the video button before the base class sees the click and returns early, which is why
// that branch plays the tap sound itself. The other buttons pass through the base class first.
void LevelCompletePopup::PerformClickActionsPopup(GameObject* button, int id) {
    if (!button) return;
    const std::string& name = button->name();
    if (name == "RewardVideoButton") {
        if (videoRewardWasSeen) return;
        SetAlpha(videoRewardImage.Get(), 1);
        SetAlpha(videoRewardText.Get(), 1);
        TapButtonSound();
        // The last two arguments name the popup and the registered method that receive the result;
        // no coins are added at this point.
        if (ADManager* bridge = ADManager::Instance())
            bridge->ShowVideo("Rewar2X", std::string(ToString(PopupNames::LevelCompletePopup)), "VideoRewardWasSeen");
        return;
    }
    GenericPopup::PerformClickActionsPopup(button, id);
    if (name == "ContinueButton") {
        GameStatusTracker* status = GameStatus();
        // The callback captures the state pointer by value and nothing of the popup, so it does
        // not depend on the popup still existing when it runs.
        ClosePopup(true, [status] {
            if (status) status->SaveGameStatus(false);
        });
    } else if (name == "FacebookButton") {
        // The job's result earns nothing more for a share.
        FbFunctions::Instance()->ShareOnFacebook([] {});
    } else if (name == "GooglePlusButton") {
        Log::Info("LevelCompletePopup: the share page comes with the online services.");
    }
}

void LevelCompletePopup::OnDestroy() {
    // Done on destruction rather than on the Continue click, so the host hears of it however the
    // popup goes away.
    if (JobHost* host = JobHost::CurrentJobHost()) host->JobResultClosed();
    GenericPopup::OnDestroy();
}

void LevelCompletePopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::LevelCompletePopup)), [](GameObject&
                                                                                                          root) {
        ScreenTemplates::SetupPopupRoot(root, {1200, 860});
        auto* p = root.AddComponent<LevelCompletePopup>();
        auto label = [&](const char* name, Vector2 pos, Vector2 size, int font, const Color& color = kJobPopupInk) {
            return Ref<Text>(ScreenTemplates::AddLabel(root, name, {0.5f, 1}, pos, size, "", font, color));
        };
        p->missionCompleteText = label("MissionCompleteText", {0, -64}, {1100, 90}, 62, Color(0.10f, 0.40f, 0.20f, 1));
        p->parkingQualityText = label("ParkingQualityText", {0, -150}, {1000, 50}, 34);
        GameObject* stars = CreateUiObject("StarHolder", &root.transform());
        RectTransform::Of(*stars).SetFixed({0.5f, 1}, {0, -230}, {600, 100});
        // Five stars centred on the holder: the offsets are -220, -110, 0, 110 and 220. They must
        // be created from left to right, since ShowStars uses the child order as the star index.
        for (int i = 0; i < 5; ++i) {
            GameObject* star = CreateUiObject("Star" + std::to_string(i), &stars->transform());
            RectTransform::Of(*star).SetFixed({0.5f, 0.5f}, {float(i - 2) * 110.0f, 0}, {64, 64});
            // Turns the plain square by 45 degrees, so it appears as a diamond.
            star->transform().SetLocalEulerAngles({0, 0, 45});
            star->AddComponent<Image>()->color = p->starEmptySprite;
        }
        p->starHolder = Ref<GameObject>(stars);
        p->statisticsText = label("StatisticsText", {0, -330}, {1000, 50}, 36);
        const float left = -220, right = 220;
        p->coinsText = label("CoinsText", {left, -410}, {420, 56}, 38);
        p->coinsValueText = label("CoinsValueText", {right, -410}, {420, 56}, 42, Color(0.70f, 0.50f, 0.05f, 1));
        p->creditsText = label("CreditsText", {left, -480}, {420, 56}, 38);
        p->creditsValueText = label("CreditsValueText", {right, -480}, {420, 56}, 42, Color(0.16f, 0.42f, 0.72f, 1));
        p->xpPointsText = label("XpPointsText", {left, -550}, {420, 56}, 38);
        p->xpPointsValueText = label("XpPointsValueText", {right, -550}, {420, 56}, 42, Color(0.10f, 0.40f, 0.20f, 1));
        // A container for the bonus label, so that Payout can show or hide it with one SetActive.
        // It shares the y of the credits row.
        GameObject* bonus = CreateUiObject("BonusParkingObject", &root.transform());
        RectTransform::Of(*bonus).SetFixed({0.5f, 1}, {460, -480}, {140, 56});
        p->creditsBonusValueText = Ref<Text>(ScreenTemplates::AddLabel(
            *bonus, "CreditsBonusValueText", {0.5f, 0.5f}, {0, 0}, {140, 56}, "", 40, Color(0.85f, 0.55f, 0.05f, 1)));
        p->bonusParkingObject = Ref<GameObject>(bonus);
        MyButton* cont = ScreenTemplates::AddButton(root, "ContinueButton", {0.5f, 0}, {220, 100}, {420, 110}, "",
                                                    Color(0.10f, 0.50f, 0.25f, 1));
        p->continueText = cont->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        MyButton* video = ScreenTemplates::AddButton(root, "RewardVideoButton", {0.5f, 0}, {-220, 100}, {420, 110},
                                                     "2X VIDEO", Color(0.80f, 0.50f, 0.10f, 1));
        p->videoRewardButton = Ref<MyButton>(video);
        // The image sits on the button object itself while the caption is its "Label" child, so
        // dimming has to treat them separately.
        p->videoRewardImage = Ref<Image>(video->gameObject().GetComponent<Image>());
        p->videoRewardText = video->gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
        ScreenTemplates::AddButton(root, "FacebookButton", {0, 0}, {90, 100}, {100, 100}, "f",
                                   Color(0.23f, 0.35f, 0.60f, 1));
        ScreenTemplates::AddButton(root, "GooglePlusButton", {1, 0}, {-90, 100}, {100, 100}, "g+",
                                   Color(0.80f, 0.25f, 0.20f, 1));
    });
}

} // namespace portolan
