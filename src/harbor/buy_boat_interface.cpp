/*
 * Runs the shipyard screen: it browses ships within a category, shows their figures and condition,
 * and records the chosen one. Start sets the shared browsing state, which is the current category,
 * its list of ships, the index in that list and the ship itself. Clicks arrive by button name and
 * go to Browse or SwitchCategory, which move that state and end in ShowCurrentBoat, or to
 * SelectBoat, which saves the choice and leaves. Leaving puts the selected ship back on the berth
 * halfway through the transition. The second half builds the screen's template, whose object names
 * must match the names tested in PerformClickActions.
 */
#include "harbor/buy_boat_interface.h"

#include <algorithm>
#include <cmath>

#include "common/game_service_names.h"
#include "harbor/boat_visual.h"
#include "harbor/harbor_manager.h"
#include "harbor/harbor_screens.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/services/game_services.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {

namespace {

// A ship without a row in the characteristics list counts as a tanker, so the screen still opens
// on a category that exists.
BoatCategory CategoryOfBoat(BoatName boat) {
    const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat);
    return row ? row->boatCategory : BoatCategory::Tanker;
}

// Start builds boatCategorySort in this order and then indexes it with the numeric value of a
// category, so the order here must follow the values of BoatCategory.
constexpr BoatCategory kCategories[] = {BoatCategory::Tanker, BoatCategory::Container, BoatCategory::Cruise};

} // namespace

void BoatStats::Show(const ShipFigure& figure) const {
    HarborScreens::SetText(valueText, figure.value);
    HarborScreens::SetText(valueUnitText, figure.unit);
    if (circleImage) circleImage->SetFillAmount(figure.fill);
}

// Opens on the selected ship and fills the panel without placing a model on the berth; a model is
// only instantiated here when a missing category was requested. The category lists must exist
// before the index lookup and before SwitchCategory, as both read them.
void BuyBoatInterface::Start() {
    GenericInterfaceController::Start();
    ShowTopBar();
    GameStatusTracker* status = GameStatus();
    allBoatNumber = kEnumCount<BoatName>;
    currentBoat = status ? status->SelectedBoat() : BoatName::Tanker_Ship_0;
    currentCategory = CategoryOfBoat(currentBoat);
    MarkCategoryButtons();

    boatCategorySort.clear();
    for (BoatCategory category : kCategories)
        boatCategorySort.push_back({category, BoatCharacteristicList::GetBoats(category)});
    currentCategorySelected = boatCategorySort[size_t(currentCategory)].boats;
    // The arrows step from this index, so it has to point at the ship on show. A ship absent from
    // its category's list starts at 0, and currentBoat itself stays unchanged.
    auto at = std::find(currentCategorySelected.begin(), currentCategorySelected.end(), currentBoat);
    intCurrentBoat = at == currentCategorySelected.end() ? 0 : int(at - currentCategorySelected.begin());

    HarborScreens::SetText(topSpeedChar.titleText, TextLoaderManager::GetText(TextIds::TopSpeed));
    HarborScreens::SetText(rangeChar.titleText, TextLoaderManager::GetText(TextIds::Range));
    HarborScreens::SetText(cargoCapacityChar.titleText, TextLoaderManager::GetText(TextIds::Cargo));
    HarborScreens::SetText(lengthChar.titleText, TextLoaderManager::GetText(TextIds::Length));
    HarborScreens::SetText(weightChar.titleText, TextLoaderManager::GetText(TextIds::Weight));
    HarborScreens::SetText(earningsChar.titleText, TextLoaderManager::GetText(TextIds::Earnings));
    HarborScreens::SetText(selectText, TextLoaderManager::GetText(TextIds::Select));
    HarborScreens::SetText(fuelBar.name, TextLoaderManager::GetText(TextIds::Fuel));
    HarborScreens::SetText(damageBar.name, TextLoaderManager::GetText(TextIds::Damage));

    RefreshBoatInfo();
    RefreshButtons();

    // Another screen can ask for a category by setting this flag. It comes last because
    // SwitchCategory replaces the ship and refreshes the panel again, and the flag is cleared so
    // that the next visit opens on the selected ship.
    if (status && status->buyBoatCategoryMissing) {
        SwitchCategory(status->boatCategoryMissing);
        status->buyBoatCategoryMissing = false;
    }
}

// The transition handler captures this object, so its subscription must end before the screen goes
// away.
void BuyBoatInterface::OnDestroy() {
    middleTransition_.Reset();
    GenericInterfaceController::OnDestroy();
}

void BuyBoatInterface::ShowTopBar() {
    HarborScreens::ShowTopBar(GameStatus(), coinsValueText, creditsValueText, xpValueText);
}

// Shows the current tab by tinting its image; despite their names, selectSprite and unselectSprite
// are colours.
void BuyBoatInterface::MarkCategoryButtons() {
    for (const CategoryButton& tab : categoryButton)
        if (tab.categoryImage)
            tab.categoryImage->color = tab.category == currentCategory ? tab.selectSprite : tab.unselectSprite;
}

// When the ship has no row, boatsCharacteristic keeps the values of the previous ship, while the
// six circles are still recomputed from currentBoat and scale.
void BuyBoatInterface::RefreshBoatInfo() {
    if (const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(currentBoat))
        boatsCharacteristic = *row;
    const ShipFigures figures = ComputeShipFigures(currentBoat, scale);
    topSpeedChar.Show(figures.topSpeed);
    rangeChar.Show(figures.range);
    cargoCapacityChar.Show(figures.cargo);
    lengthChar.Show(figures.length);
    weightChar.Show(figures.weight);
    earningsChar.Show(figures.earnings);
}

void BuyBoatInterface::RefreshButtons() {
    GameStatusTracker* status = GameStatus();
    // Every ship is owned from the start of a game: the select button and the bars always show.
    const bool owned = status && status->OwnedBoat(currentBoat);
    // Without a player state, owned is false, so the button and both bars are hidden and the early
    // return below keeps the null status from being read.
    if (selectBoatButton) selectBoatButton->SetActive(owned);
    for (ConsumableProperties* bar : {&fuelBar, &damageBar})
        if (bar->slider) bar->slider->gameObject().SetActive(owned);
    if (!owned) return;
    damageBar.Show(status->GetBoatLife(currentBoat), GameStatusTracker::maxLife);
    fuelBar.Show(status->GetBoatFuel(currentBoat), GameStatusTracker::maxFuel);
}

// Shared last step of browsing and switching: callers must set currentBoat first, since the model,
// the figures and the buttons are all taken from it. Without a harbor manager the panel still
// updates and boatVisual keeps its old value.
void BuyBoatInterface::ShowCurrentBoat() {
    if (HarborManager* harbor = HarborManager::Instance()) boatVisual = harbor->InstantiateBoat(currentBoat, false);
    if (statsHolder && !statsHolder->activeSelf()) statsHolder->SetActive(true);
    RefreshBoatInfo();
    RefreshButtons();
}

void BuyBoatInterface::Browse(int step) {
    if (currentCategorySelected.empty()) return;
    const int count = int(currentCategorySelected.size());
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 5 ships, stepping -1 from 0 gives -1, then 4; stepping +1 from 4 gives 5,
    // then 0.
    intCurrentBoat = ((intCurrentBoat + step) % count + count) % count;
    currentBoat = currentCategorySelected[size_t(intCurrentBoat)];
    ShowCurrentBoat();
}

void BuyBoatInterface::SwitchCategory(BoatCategory category) {
    currentCategory = category;
    MarkCategoryButtons();
    for (const BoatCategorySort& list : boatCategorySort)
        if (list.category == category) currentCategorySelected = list.boats;
    // An empty category leaves the ship on show as it was, although the tab and currentCategory
    // have already changed.
    if (currentCategorySelected.empty()) return;
    GameStatusTracker* status = GameStatus();
    intCurrentBoat = 0;
    // Picks the first owned ship in list order, so with only the third ship owned the index
    // becomes 2. With none owned, or no player state, it stays at 0.
    for (size_t i = 0; i < currentCategorySelected.size(); ++i)
        if (status && status->OwnedBoat(currentCategorySelected[i])) {
            intCurrentBoat = int(i);
            break;
        }
    currentBoat = currentCategorySelected[size_t(intCurrentBoat)];
    ShowCurrentBoat();
}

// Ownership of currentBoat is not tested here; RefreshButtons hides the select button for a ship
// that is not owned. The selection is set before BackToHarbor because the transition handler reads
// it from the player state.
void BuyBoatInterface::SelectBoat() {
    GameStatusTracker* status = GameStatus();
    if (!status) return;
    // Two owned ships unlock the first achievement whichever ship is chosen. Owning the whole
    // catalogue unlocks the second, and the first as well if the chosen ship is not the default
    // one.
    const int owned = status->GetMyOwnedBoatNumber();
    // With every ship owned from the start, the first can never be earned: it comes with the
    // first ship chosen here that is not the default one.
    if (owned == 2 || (currentBoat != status->defaultBoat && owned == allBoatNumber))
        GameServices::Local().UnlockAchievement(std::string(ToString(AchievementNames::TryingNewThings)));
    if (owned == allBoatNumber)
        GameServices::Local().UnlockAchievement(std::string(ToString(AchievementNames::ILikeShips)));
    status->SetSelectedBoat(currentBoat);
    status->SaveGameStatus(false);
    BackToHarbor();
}

// The ship is read when the transition reaches its middle, not when the handler is registered.
// Leaving without selecting therefore replaces a ship that was only browsed with the one still
// selected.
void BuyBoatInterface::ShowSelectedAtMiddleTransition() {
    middleTransition_ = ScopedSubscription<>(AssetsLoaderManager::onMiddleTransitionReached, [this] {
        // Unsubscribing first makes the handler run once per departure.
        middleTransition_.Reset();
        GameStatusTracker* status = GameStatus();
        if (HarborManager* harbor = HarborManager::Instance(); harbor && status)
            harbor->InstantiateBoat(status->SelectedBoat(), false);
    });
}

// The handler is registered before the load starts, so that the middle of this transition cannot
// pass unheard.
void BuyBoatInterface::BackToHarbor() {
    DisableButtons();
    ShowSelectedAtMiddleTransition();
    HarborScreens::LoadInterface(AssetsLoader(), GUIInterfaceNames::HarborInterface,
                                 InterfaceLoadingType::UseInterfaceAnimation);
}

// Dispatches on the name of the clicked object, so renaming a button in the template disconnects
// its action. The id is only passed on to the base class.
void BuyBoatInterface::PerformClickActions(GameObject* button, int id) {
    if (!button) return;
    GenericInterfaceController::PerformClickActions(button, id);
    const std::string& name = button->name();
    AssetsLoaderManager* loader = AssetsLoader();
    if (name == "LeftArrowButton") {
        Browse(-1);
    } else if (name == "RightArrowButton") {
        Browse(+1);
    } else if (name == "TankerButton") {
        SwitchCategory(BoatCategory::Tanker);
    } else if (name == "ContainerButton") {
        SwitchCategory(BoatCategory::Container);
    } else if (name == "CruiseButton") {
        SwitchCategory(BoatCategory::Cruise);
    } else if (name == "SelectBoatButton") {
        SelectBoat();
    } else if (name == "BackButton") {
        BackToHarbor();
    } else if (name == "MainMenuButton") {
        DisableButtons();
        if (loader)
            loader->Load(std::string(ToString(SceneNames::Harbor)),
                         std::string(ToString(GUIInterfaceNames::TitleScreenInterface)),
                         InterfaceLoadingType::UseLoadingScreen);
    } else if (name == "ProgressButton") {
        // Popups and shops receive this screen as their owner, and PopupWasClosed brings the top
        // bar and the bars up to date afterwards.
        HarborScreens::OpenPopup(loader, PopupNames::StatisticsPopup, this);
    } else if (name == "CoinsButton") {
        HarborScreens::OpenShop(loader, ShopType::Coins, this);
    } else if (name == "CreditsButton") {
        HarborScreens::OpenShop(loader, ShopType::Credits, this);
    }
}

// The name is moved into the base call and must not be read after it. Balances, fuel and damage
// may have changed while the popup was open, hence both refreshes.
void BuyBoatInterface::PopupWasClosed(std::string name) {
    GenericInterfaceController::PopupWasClosed(std::move(name));
    ShowTopBar();
    RefreshButtons();
}

// ---- the template ---------------------------------------------------------------------------

namespace {

// Painted on first use and then shared by the background and fill rings of the stat circles.
const Sprite& RingSprite() {
    static const Sprite ring = Sprite::Of(HudIcons::Paint(128, 128, [](float x, float y) {
        const float r = std::hypot(x - 64.0f, y - 64.0f);
        // Draws a white band between radius 46 and 62 with edges one pixel soft. At r = 54 the
        // nearer edge is 8 away, so coverage clamps to 1; at r = 46 it is 0.5, and at r = 45.5 it
        // reaches 0.
        const float coverage = std::clamp(std::min(r - 46.0f, 62.0f - r) + 0.5f, 0.0f, 1.0f);
        return Color(1, 1, 1, coverage);
    }));
    return ring;
}

// Stacks two rings of the same size and place: a faint full one as the track, and a brass one that
// BoatStats::Show fills radially. Neither takes raycasts, so they do not catch clicks. The texts
// start empty and are filled in by Start and Show.
BoatStats StatCircle(GameObject& panel, const char* name, Vector2 position) {
    BoatStats stats;
    GameObject* holder = CreateUiObject(name, panel);
    RectTransform::Of(*holder).SetFixed({0, 1}, position, {200, 240});
    GameObject* back = CreateUiObject("Ring", *holder);
    RectTransform::Of(*back).SetFixed({0.5f, 0}, {0, 90}, {170, 170});
    auto* backImage = back->AddComponent<Image>();
    backImage->sprite = RingSprite();
    backImage->color = Color(1, 1, 1, 0.18f);
    backImage->raycastTarget = false;
    GameObject* fill = CreateUiObject("Circle", *holder);
    RectTransform::Of(*fill).SetFixed({0.5f, 0}, {0, 90}, {170, 170});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->sprite = RingSprite();
    fillImage->color = HudIcons::Brass();
    fillImage->type = Image::Type::Filled;
    fillImage->fillMethod = Image::FillMethod::Radial360;
    fillImage->raycastTarget = false;
    fillImage->SetFillAmount(0);
    stats.circleImage = fillImage;
    stats.titleText = HudWidgets::Label(*holder, "TitleText", {0.5f, 1}, {0, -22}, {200, 40}, "", 26, HudIcons::Dim());
    stats.valueText = HudWidgets::Label(*holder, "ValueText", {0.5f, 0}, {0, 102}, {150, 50}, "", 34, HudIcons::Ink());
    stats.valueUnitText =
        HudWidgets::Label(*holder, "ValueUnitText", {0.5f, 0}, {0, 66}, {150, 34}, "", 24, HudIcons::Dim());
    return stats;
}

// Places the label and the bar at the same height. The fill image is taken from the slider's fill
// rectangle, and bar.fill stays empty if there is none.
ConsumableProperties StatBar(GameObject& panel, const char* name, float y, const Color& fill) {
    ConsumableProperties bar;
    bar.name = HudWidgets::Label(panel, std::string(name) + "Text", {0, 1}, {120, y}, {200, 44}, "", 28,
                                 HudIcons::Ink(), TextAnchor::MiddleLeft);
    Slider* slider = HudWidgets::Bar(panel, name, {0, 1}, {420, y}, {400, 36}, fill);
    bar.slider = slider;
    if (RectTransform* fillRect = slider->fillRect()) bar.fill = fillRect->gameObject().GetComponent<Image>();
    return bar;
}

} // namespace

// Registers a builder under the interface path plus the screen's name. The builder wires the
// component's references while creating the objects, and Start later relies on them.
void BuyBoatInterface::RegisterTemplate() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kInterfacesPath) + std::string(ToString(GUIInterfaceNames::BuyBoatInterface)),
        [](GameObject& root) {
            ScreenTemplates::SetupInterfaceRoot(root);
            HarborScreens::CameraArea(root);
            auto* yard = root.AddComponent<BuyBoatInterface>();
            HarborScreens::TopBar(root, yard->coinsValueText, yard->creditsValueText, yard->xpValueText);

            // The figures down the left side.
            GameObject* panel = HudWidgets::Panel(root, "StatsHolder", {0, 1}, {24, -180}, {660, 860}, {0, 1});
            yard->statsHolder = panel;
            // The columns are 210 apart for holders 200 wide, and the rows 270 apart for holders
            // 240 high, so neighbouring circles do not overlap.
            yard->topSpeedChar = StatCircle(*panel, "TopSpeed", {120, -150});
            yard->rangeChar = StatCircle(*panel, "Range", {330, -150});
            yard->cargoCapacityChar = StatCircle(*panel, "Cargo", {540, -150});
            yard->lengthChar = StatCircle(*panel, "Length", {120, -420});
            yard->weightChar = StatCircle(*panel, "Weight", {330, -420});
            yard->earningsChar = StatCircle(*panel, "Earnings", {540, -420});
            yard->fuelBar = StatBar(*panel, "FuelBar", -660, Color(0.85f, 0.62f, 0.12f, 1));
            yard->damageBar = StatBar(*panel, "DamageBar", -740, Color(0.22f, 0.62f, 0.32f, 1));

            // Category tabs across the top right.
            struct Tab {
                const char* name;
                BoatCategory category;
                uint32_t icon;
                float x;
            };
            // Each tab's button image is kept with its category so that MarkCategoryButtons can
            // recolour it. A new category needs an entry here, one in kCategories and a branch in
            // PerformClickActions.
            for (Tab tab : {Tab{"TankerButton", BoatCategory::Tanker, HudIcons::Fuel, -450},
                            Tab{"ContainerButton", BoatCategory::Container, 0xf1b3, -300},
                            Tab{"CruiseButton", BoatCategory::Cruise, HudIcons::Ship, -150}}) {
                MyButton* button = FrontWidgets::RoundButton(root, tab.name, {1, 1}, {tab.x, -110}, tab.icon);
                CategoryButton entry;
                entry.category = tab.category;
                entry.categoryImage = button->gameObject().GetComponent<Image>();
                yard->categoryButton.push_back(entry);
            }

            // Browsing on either side of the berth, selecting and leaving along the bottom.
            FrontWidgets::RoundButton(root, "LeftArrowButton", {0, 0.5f}, {780, 0}, HudIcons::CaretLeft);
            FrontWidgets::RoundButton(root, "RightArrowButton", {1, 0.5f}, {-110, 0}, HudIcons::CaretRight);
            MyButton* select = FrontWidgets::MainButton(root, "SelectBoatButton", {660, -420}, HudIcons::Anchor);
            yard->selectBoatButton = &select->gameObject();
            yard->selectText = FrontWidgets::LabelOf(*select);
            FrontWidgets::RoundButton(root, "BackButton", {0.5f, 0}, {120, 110}, HudIcons::CaretLeft);
            FrontWidgets::RoundButton(root, "MainMenuButton", {0.5f, 0}, {-30, 110}, FrontWidgets::kPower);
        });
}

} // namespace portolan
