/*
 * Sells a speed boost for coins, a watched video or credits. The template builds the widgets with
 * mostly empty labels, Awake registers the video callback, and Start fills in texts, prices and
 * multipliers. Clicks are told apart by button name: coins and credits are taken from the game
 * status at once, while a video press waits for the callback. The three ways meet in Grant, which
 * buys the boost, saves the status and closes the popup.
 */
#include "ui/service/speed_boost_popup.h"

#include <any>
#include <cmath>
#include <cstdio>

#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ship/speed_boost_manager.h"
#include "state/game_status_tracker.h"
#include "ui/ad_manager.h"
#include "ui/assets_loader_manager.h"
#include "ui/i_sailing_controller.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "ui/service/service_popups.h"
#include "world/mission_properties.h"

namespace portolan {
namespace {

constexpr Color kBoostInk(0.12f, 0.14f, 0.2f, 1);

void SetBoostText(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void HalfOpacity(Text* text, Image* image) {
    if (text) text->color.a = 0.5f;
    if (image) image->color.a = 0.5f;
}

// Gives null when the button, its "Label" child or that child's Text is missing. Callers may store
// that null, since SetBoostText and HalfOpacity skip it.
Text* LabelOf(MyButton* button) {
    Transform* label = button ? button->transform().Find("Label") : nullptr;
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

} // namespace

std::string SpeedBoostPopup::Multiplier(float x) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 35.0 gives "x35". The longest
    // text it can make of a float fits well within the 32 characters.
    std::snprintf(buffer, sizeof buffer, "x%g", double(x));
    return buffer;
}

// The current level's manager comes first; the cached one serves when there is no level or the
// level has none. The result can still be null, so callers check it.
SpeedBoostManager* SpeedBoostPopup::Boost() const {
    if (ISailingController* level = ISailingController::Current())
        if (SpeedBoostManager* boost = level->GetSpeedBoostManager()) return boost;
    return SpeedBoostManager::CachedInstance();
}

void SpeedBoostPopup::Awake() {
    GenericPopup::Awake();
    // The name must match the method string given to ShowVideo in PerformClickActionsPopup, or the
    // reward never reaches this popup.
    RegisterMethod("VideoRewardWasSeen", [this](const std::any& argument) {
        // The advert bridge calls back only for a video watched to the end.
        const bool* complete = std::any_cast<bool>(&argument);
        // The pointer form of any_cast gives null instead of throwing when the argument holds no
        // bool; such a call counts as a completed video.
        VideoRewardWasSeen(complete ? *complete : true);
    });
}

void SpeedBoostPopup::Start() {
    GenericPopup::Start();
    SetBoostText(speedBoostText, TextLoaderManager::GetText("SpeedBoost"));
    SetBoostText(infoText, TextLoaderManager::GetText("InfoSpeedBoost"));
    SetBoostText(buyText, TextLoaderManager::GetText("Buy"));
    SetBoostText(buyCoinsText, TextLoaderManager::GetText("Buy"));
    SetBoostText(videoRewardText, TextLoaderManager::GetText("Watch"));
    // The offers' table, read without choosing one.
    if (SpeedBoostManager* boost = Boost())
        for (const SpeedBoostType& offer : boost->speedBoostType) {
            // A category other than Coins or VideoReward lands in the credits label.
            const Ref<Text>& text = offer.category == SpeedBoostCategory::Coins         ? xSpeedCoinsText
                                    : offer.category == SpeedBoostCategory::VideoReward ? xSpeedVideoText
                                                                                        : xSpeedCreditsText;
            SetBoostText(text, Multiplier(offer.xSpeed));
        }
    SetBoostText(speedBoostCoinsPriceText, MissionProperties::FormatThousands(speedBoostCoinsPrice));
    SetBoostText(speedBoostCreditsPriceText, MissionProperties::FormatThousands(speedBoostCreditsPrice));
    // Readiness is asked once, here. Without a video the button stays visible but takes no
    // presses, and its label and face are dimmed to show it.
    if (!ADManager::RewardedVideoReady()) {
        MyButton* video = videoRewardButton.Get();
        if (video) video->SetInteractable(false);
        HalfOpacity(videoRewardText.Get(), video ? video->gameObject().GetComponent<Image>() : nullptr);
    }
    // The tutorial's first boost must be bought: no way out the first time.
    GameStatusTracker* status = GameStatus();
    if (status && status->CanShow(ShowOneTime::TutorialUseSpeedboost)) {
        if (closeButton) closeButton->SetActive(false);
        // Marked on opening, not on buying, so the next popup keeps its close button.
        status->MarkAsSeen(ShowOneTime::TutorialUseSpeedboost);
    }
}

void SpeedBoostPopup::Grant(SpeedBoostCategory category) {
    SpeedBoostManager* boost = Boost();
    if (!boost) {
        Log::Warning("SpeedBoostPopup: no speed boost to buy at sea.");
        return;
    }
    // The boost is bought before the save, so the saved status already includes it together with
    // any money the click handler took.
    boost->BuySpeedBoost(category);
    if (GameStatusTracker* status = GameStatus()) status->SaveGameStatus(false);
    ClosePopup(true);
}

void SpeedBoostPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    GameStatusTracker* status = GameStatus();
    if (name == "CloseButton") {
        ClosePopup(true);
    } else if (name == "BuyCreditsButton") {
        // A balance equal to the price is enough: 25 credits buy the boost and leave 0, while 24
        // open the credit shop and nothing is taken. The coin branch works the same way with its
        // own price and shop.
        if (!status || status->TotalCredits() < speedBoostCreditsPrice) {
            OpenShopFrom(AssetsLoader(), "SpeedBoostPopup", true);
            return;
        }
        // Taken before Grant because Grant saves the status; the other way round, the save would
        // still hold the old balance.
        status->SetTotalCredits(status->TotalCredits() - speedBoostCreditsPrice);
        Grant(SpeedBoostCategory::Credits);
    } else if (name == "BuyCoinsButton") {
        if (!status || status->TotalCoins() < speedBoostCoinsPrice) {
            OpenShopFrom(AssetsLoader(), "SpeedBoostPopup", false);
            return;
        }
        status->SetTotalCoins(status->TotalCoins() - speedBoostCoinsPrice);
        Grant(SpeedBoostCategory::Coins);
    } else if (name == "VideoRewardButton") {
        // Nothing is granted on the press. The bridge gets the popup's name and the method's name,
        // and the reward comes through VideoRewardWasSeen.
        if (ADManager* bridge = ADManager::Instance())
            bridge->ShowVideo("WasSeen", std::string(ToString(PopupNames::SpeedBoostPopup)), "VideoRewardWasSeen");
    }
}

void SpeedBoostPopup::VideoRewardWasSeen(bool complete) {
    // An unfinished video leaves the flag unset, so a later complete one still earns the boost.
    if (!complete || videoRewardWasSeen) return;
    // Set before Grant, so a repeated callback stops at the check above.
    videoRewardWasSeen = true;
    Grant(SpeedBoostCategory::VideoReward);
}

void SpeedBoostPopup::RegisterTemplate() {
    Resources::RegisterTemplate("Popups/" + std::string(ToString(PopupNames::SpeedBoostPopup)), [](GameObject& root) {
        ScreenTemplates::SetupPopupRoot(root, {1200, 700});
        auto* popup = root.AddComponent<SpeedBoostPopup>();
        const Color gold(0.85f, 0.55f, 0.12f, 1);
        popup->speedBoostText =
            ScreenTemplates::AddLabel(root, "SpeedBoostText", {0.5f, 1}, {0, -64}, {1000, 80}, "", 58, gold);
        popup->infoText =
            ScreenTemplates::AddLabel(root, "InfoText", {0.5f, 1}, {0, -160}, {1040, 90}, "", 34, kBoostInk);
        // Three offers side by side: coins, video, credits.
        const struct {
            // Columns are 320 wide with centres 380 apart, which leaves 60 between neighbours. The
            // outer edges lie at 380 + 160 = 540 from the centre, 60 inside the 1200-wide popup.
            float x;
            // These names are what PerformClickActionsPopup compares, so a rename must be made in
            // both places.
            const char* button;
            Color face;
        } offers[] = {{-380, "BuyCoinsButton", Color(0.16f, 0.36f, 0.6f, 1)},
                      {0, "VideoRewardButton", Color(0.35f, 0.35f, 0.42f, 1)},
                      {380, "BuyCreditsButton", Color(0.2f, 0.55f, 0.3f, 1)}};
        Text* xs[3] = {};
        MyButton* buttons[3] = {};
        for (int i = 0; i < 3; ++i) {
            xs[i] = ScreenTemplates::AddLabel(root, std::string(offers[i].button) + "Multiplier", {0.5f, 1},
                                              {offers[i].x, -300}, {320, 150}, "", 84, gold);
            buttons[i] = ScreenTemplates::AddButton(root, offers[i].button, {0.5f, 0}, {offers[i].x, 90}, {320, 100},
                                                    "", offers[i].face);
        }
        // The indices follow the order of the offers table: 0 coins, 1 video, 2 credits.
        // Reordering the table means changing these assignments too.
        popup->xSpeedCoinsText = xs[0];
        popup->xSpeedVideoText = xs[1];
        popup->xSpeedCreditsText = xs[2];
        popup->buyCoinsButton = buttons[0];
        popup->buyCoinsText = LabelOf(buttons[0]);
        popup->videoRewardButton = buttons[1];
        popup->videoRewardText = LabelOf(buttons[1]);
        popup->buyText = LabelOf(buttons[2]);
        popup->speedBoostCoinsPriceText =
            ScreenTemplates::AddLabel(root, "CoinsPriceText", {0.5f, 0}, {-380, 190}, {320, 60}, "", 40, kBoostInk);
        popup->speedBoostCreditsPriceText =
            ScreenTemplates::AddLabel(root, "CreditsPriceText", {0.5f, 0}, {380, 190}, {320, 60}, "", 40, kBoostInk);
        // The popup keeps no reference to the two unit labels, so their text is set here and not
        // in Start.
        ScreenTemplates::AddLabel(root, "CoinsUnit", {0.5f, 0}, {-380, 240}, {320, 40},
                                  TextLoaderManager::GetText("Coins"), 26, kBoostInk);
        ScreenTemplates::AddLabel(root, "CreditsUnit", {0.5f, 0}, {380, 240}, {320, 40},
                                  TextLoaderManager::GetText("Credits"), 26, kBoostInk);
        MyButton* close = ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, "X",
                                                     Color(0.45f, 0.2f, 0.2f, 1));
        // The whole object is kept, not the MyButton, because Start hides it with SetActive.
        popup->closeButton = &close->gameObject();
    });
}

} // namespace portolan
