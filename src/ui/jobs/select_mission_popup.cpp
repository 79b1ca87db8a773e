/*
 * Shows the job board as a row of cards and turns a click on one into the active job. Start reads
 * level, ports and current port, lets GenerateOffers fill the player state's offer list only if it
 * is empty, and has ShowOffers build one card per offer. A click is traced back from the card
 * object to its index, and TakeJob uses that index in the offer list. Cards and offers must
 * therefore keep the same order. Taking a job stores the mission and its XP, informs the host,
 * saves and closes.
 */
#include "ui/jobs/select_mission_popup.h"

#include <cctype>
#include <string>

#include "common/general_functions.h"
#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_texts.h"
#include "ui/jobs/job_host.h"
#include "ui/jobs/job_popups.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "world/job_list.h"
#include "world/mission_properties.h"
#include "world/xp_manager.h"

namespace portolan {

namespace {

constexpr Color kCardFace(0.98f, 0.96f, 0.90f, 1);

Color CategoryColor(BoatCategory category) {
    switch (category) {
    case BoatCategory::Tanker:
        return Color(0.80f, 0.36f, 0.12f, 1);
    case BoatCategory::Container:
        return Color(0.16f, 0.42f, 0.72f, 1);
    case BoatCategory::Cruise:
        return Color(0.20f, 0.58f, 0.40f, 1);
    }
    // Reached only by a value outside the listed categories; the switch has no default branch.
    return kJobPopupInk;
}

// The leading space belongs to the unit because it is appended straight to the cargo figure:
// "5000" becomes "5000 TEU".
const char* CargoUnit(BoatCategory category) {
    switch (category) {
    case BoatCategory::Tanker:
        return " DWT";
    case BoatCategory::Container:
        return " TEU";
    case BoatCategory::Cruise:
        return " PAS";
    }
    return "";
}

/// One job card; the card itself is the button ("PortButton").
GameObject* BuildCard(Transform& parent, const MissionInfo& info, Metrics metric, float x) {
    // Every card gets this same name, so the name only tells that a card was clicked; which one is
    // found by comparing objects.
    GameObject* card = CreateUiObject("PortButton", &parent);
    RectTransform::Of(*card).SetFixed({0, 0.5f}, {x, 0},
                                      {SelectMissionPopup::kCardWidth, SelectMissionPopup::kCardHeight});
    card->AddComponent<Image>()->color = kCardFace;
    card->AddComponent<MyButton>();
    const float w = SelectMissionPopup::kCardWidth - 20;
    GameObject* band = CreateUiObject("CategoryBand", &card->transform());
    RectTransform::Of(*band).SetFixed({0.5f, 1}, {0, -36}, {SelectMissionPopup::kCardWidth, 72});
    auto* bandImage = band->AddComponent<Image>();
    bandImage->color = CategoryColor(info.category);
    // The band and the labels ignore pointer hits, so a tap on them reaches the card, which
    // carries the button.
    bandImage->raycastTarget = false;
    auto label = [&](const char* name, float y, int size, const Color& color) {
        // The box is one and a half times the font size high, so size 30 gets 45 units.
        Text* t = ScreenTemplates::AddLabel(*card, name, {0.5f, 1}, {0, y}, {w, float(size) * 1.5f}, "", size, color);
        t->raycastTarget = false;
        return t;
    };
    Text* category = label("CategoryText", -36, 30, Color::White());
    // The table has no words for the categories: their names, upper case, as on the shipyard.
    std::string categoryName(ToString(info.category));
    // The cast matters: toupper is undefined for negative values other than EOF, which a plain
    // char can hold.
    for (char& c : categoryName)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    category->SetText(categoryName);
    auto* props = card->AddComponent<MissionProperties>();
    props->metric = metric;
    props->textLookup = [](const std::string& id) { return TextLoaderManager::GetText(id); };
    props->destinationText = label("DestinationText", -110, 34, kJobPopupInk);
    props->cargoText = label("CargoText", -170, 26, kJobPopupInk);
    props->distanceText = label("DistanceText", -220, 26, kJobPopupInk);
    props->prizeText = label("PrizeText", -290, 38, Color(0.70f, 0.50f, 0.05f, 1));
    props->selectText = label("SelectText", -360, 30, CategoryColor(info.category));
    // Needs the metric, the lookup and the labels assigned above. The units below are appended
    // afterwards, because they extend the text already in the labels.
    props->Initialize(info);
    if (props->cargoText) props->cargoText->SetText(props->cargoText->text() + CargoUnit(info.category));
    if (props->prizeText) props->prizeText->SetText(props->prizeText->text() + " $");
    // Only oil rigs get this extra line, placed at -140 between the destination at -110 and the
    // cargo at -170.
    if (info.isOilRig)
        label("RigText", -140, 20, kJobPopupInk)->SetText(TextLoaderManager::GetText("DestinationOilRig"));
    return card;
}

} // namespace

void SelectMissionPopup::Start() {
    GenericPopup::Start();
    GameStatusTracker* status = GameStatus();
    if (!status) {
        Log::Warning("SelectMissionPopup: no player state; the job board stays empty.");
        return;
    }
    // On the first opening the close button is hidden, which also disables the back button below.
    // It is marked as seen at once, so the next opening shows it.
    if (status->CanShow(ShowOneTime::CloseButtonSelectmission)) {
        status->MarkAsSeen(ShowOneTime::CloseButtonSelectmission);
        if (closeButton) closeButton->SetActive(false);
    }
    maxNumberOfMission = JobList::MaxNumberOfMissions(status->GetUserXPLevel());
    portsList.clear();
    JobHost* host = JobHost::CurrentJobHost();
    // Copies the host's ports. Without a host the list stays empty and the current port does not
    // count as an oil rig.
    if (host && host->JobPorts()) portsList = *host->JobPorts();
    currentPort = status->GetCurrentPort();
    isOilRig = false;
    for (const ReferencePoint& p : portsList)
        if (ToString(p.name) == currentPort) {
            isOilRig = p.isOilRig;
            break;
        }
    if (jobsText) jobsText->SetText(TextLoaderManager::GetText("Jobs"));
    // Existing offers are kept, so closing and reopening the board does not draw new ones.
    if (status->missionInfo.empty()) GenerateOffers();
    ShowOffers();
}

// Relies on Start having checked the player state and set the ports, the current port, the rig
// flag and the mission limit.
void SelectMissionPopup::GenerateOffers() {
    GameStatusTracker* status = GameStatus();
    JobHost* host = JobHost::CurrentJobHost();
    JobListRequest request;
    request.destinations.reserve(portsList.size());
    // A port without a transform has no position to offer and is left out, so the reserved size is
    // an upper limit.
    for (const ReferencePoint& p : portsList)
        if (p.transform) request.destinations.push_back({p.name, p.transform->position(), p.isOilRig});
    request.shipPosition = host ? host->JobShipPosition() : Vector3{};
    // A stored port name that cannot be parsed falls back to Athens.
    request.currentPort = Parse<AllPorts>(currentPort).value_or(AllPorts::Athens);
    request.currentIsOilRig = isOilRig;
    request.shipCategory = status->GetBoatCategory();
    request.tutorial = host && host->JobTutorialActive();
    request.maxNumberOfMission = maxNumberOfMission;
    request.percentToChangeMission = percentToChangeMission;
    status->missionInfo = JobList::Build(request, rng_);
}

void SelectMissionPopup::ShowOffers() {
    // The old cards are destroyed before the list is cleared, since the list is what this class
    // uses to find them.
    for (Ref<GameObject>& card : cards_)
        if (card) Destroy(card.Get());
    cards_.clear();
    RectTransform* holder = missionHolder.Get();
    GameStatusTracker* status = GameStatus();
    if (!holder || !status) return;
    const size_t count = status->missionInfo.size();
    // Adds two paddings, the cards and the gaps between them: 4 cards have 3 gaps. The check for
    // zero keeps the unsigned count from wrapping around on an empty board.
    const float width = 2 * kRowPadding + kCardWidth * float(count) + kCardSpacing * float(count ? count - 1 : 0);
    holder->SetSizeDelta({width, holder->sizeDelta().y});
    // Eight or twelve cards are wider than the popup: the row shrinks to fit rather than scroll.
    const float fit = width > kRowRoom ? kRowRoom / width : 1.0f;
    // Both axes shrink alike, so the cards keep their proportions. A row twice as wide as kRowRoom
    // is scaled by 0.5; a row that fits keeps 1.
    holder->transform().SetLocalScale({fit, fit, 1});
    const Metrics metric = HudTexts::CurrentMetric(status);
    for (size_t i = 0; i < count; ++i) {
        // The middle of card i: the padding plus half a card, then one card and one gap for each
        // card before it.
        const float x = kRowPadding + kCardWidth / 2 + float(i) * (kCardWidth + kCardSpacing);
        cards_.emplace_back(BuildCard(holder->gameObject().transform(), status->missionInfo[i], metric, x));
    }
}

void SelectMissionPopup::BackButtonPresssed() {
    // While the close button is hidden, the back button must not offer another way out.
    if (closeButton && !closeButton->activeSelf()) return;
    GenericPopup::BackButtonPresssed();
}

void SelectMissionPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        ClosePopup(true);
        return;
    }
    if (name.find("PortButton") == std::string::npos) return;
    // Finds the clicked card by identity; its position equals the index of its offer, as
    // ShowOffers adds them in the same order.
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i].Get() == button) {
            TakeJob(i);
            return;
        }
}

void SelectMissionPopup::TakeJob(size_t index) {
    GameStatusTracker* status = GameStatus();
    if (!status || index >= status->missionInfo.size()) return;
    // A copy, so the offer stays valid even if the list in the player state changes during the
    // steps below.
    const MissionInfo offer = status->missionInfo[index];
    // A job for another kind of ship is not taken. The category and the offer are remembered in
    // the player state, and the board stays open.
    if (offer.category != status->GetBoatCategory()) {
        status->boatCategoryMissing = offer.category;
        status->missionCategoryMissing = offer;
        const std::string changeBoat(ToString(PopupNames::ChangeBoatPopup));
        if (Resources::HasTemplate("Popups/" + changeBoat)) {
            if (AssetsLoaderManager* loader = AssetsLoader()) loader->Load(changeBoat, nullptr);
        } else {
            Log::Info("SelectMissionPopup: a " + std::string(ToString(offer.category)) +
                      " job needs another ship; there is no ship-change popup yet.");
        }
        return;
    }
    status->SaveMission(true, offer.portName, offer.prize, offer.distance);
    // Updates the shared XP manager where it exists, so that it agrees with the player state.
    // Otherwise a temporary one applies the same distance rule, and the stored values serve the
    // payout later.
    if (XPManager* xp = XPManager::CachedInstance()) {
        xp->SetFromDistance(offer.distance);
        status->SetMissionXP(xp->missionXP);
        status->SetBonusXP(xp->bonusXP);
    } else {
        XPManager rules;
        rules.SetFromDistance(offer.distance);
        status->SetMissionXP(rules.missionXP);
        status->SetBonusXP(rules.bonusXP);
    }
    // The host is told only once mission and XP are stored, and the save follows so that it
    // includes the host's changes to the state.
    if (JobHost* host = JobHost::CurrentJobHost()) host->JobTaken();
    status->SaveGameStatus(false);
    ClosePopup(true);
}

void SelectMissionPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        "Popups/" + std::string(ToString(PopupNames::SelectMissionPopup)), [](GameObject& root) {
            ScreenTemplates::SetupPopupRoot(root, {1760, 640});
            Text* title =
                ScreenTemplates::AddLabel(root, "JobsText", {0.5f, 1}, {0, -56}, {1200, 80}, "", 56, kJobPopupInk);
            MyButton* close = ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-60, -56}, {84, 84}, "X",
                                                         Color(0.75f, 0.22f, 0.18f, 1));
            GameObject* holder = CreateUiObject("MissionHolder", &root.transform());
            // The width starts at 0 because ShowOffers sets it from the number of cards; only the
            // height is kept.
            RectTransform::Of(*holder).SetFixed({0.5f, 0.5f}, {0, -40}, {0, SelectMissionPopup::kCardHeight});
            auto* popup = root.AddComponent<SelectMissionPopup>();
            popup->jobsText = title;
            popup->closeButton = Ref<GameObject>(&close->gameObject());
            popup->missionHolder = Ref<RectTransform>(&RectTransform::Of(*holder));
        });
}

} // namespace portolan
