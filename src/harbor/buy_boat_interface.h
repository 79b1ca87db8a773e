#pragma once
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "harbor/ship_figures.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "state/boat_characteristic.h"
#include "ui/generic_interface_controller.h"
#include "ui/hud/consumable_properties.h"

namespace portolan {

class BoatVisual;
class Image;
class Text;

/// One figure of the panel: its title, number, unit and the circle that fills with it.
struct BoatStats {
    Ref<Text> titleText, valueText, valueUnitText;
    Ref<Image> circleImage;
    void Show(const ShipFigure& figure) const;
};

/// A category tab; the current one shows lit.
struct CategoryButton {
    BoatCategory category = BoatCategory::Tanker;
    Ref<Image> categoryImage;
    Color selectSprite = Color(0.95f, 0.75f, 0.3f, 1);
    Color unselectSprite = Color(0.3f, 0.36f, 0.44f, 1);
};

/// The ships of one category, in the order the shipyard browses them.
struct BoatCategorySort {
    BoatCategory category = BoatCategory::Tanker;
    std::vector<BoatName> boats;
};

/// The shipyard: browses the ships by category on the harbor berth with their figures in the
/// player's units, and selects the one to sail with.
class BuyBoatInterface : public GenericInterfaceController {
public:
    Ref<Text> coinsValueText, creditsValueText, xpValueText;
    Ref<Text> selectText;
    Ref<GameObject> selectBoatButton;
    Ref<GameObject> statsHolder;
    BoatStats topSpeedChar, rangeChar, cargoCapacityChar, lengthChar, weightChar, earningsChar;
    ConsumableProperties fuelBar, damageBar;
    std::vector<CategoryButton> categoryButton;
    ShipFigureScale scale;

    // Run-time state.
    BoatCharacteristic boatsCharacteristic;
    BoatName currentBoat = BoatName::Tanker_Ship_0;
    BoatCategory currentCategory = BoatCategory::Tanker;
    int allBoatNumber = 0;
    int intCurrentBoat = 0;
    Ref<BoatVisual> boatVisual;
    std::vector<BoatCategorySort> boatCategorySort;
    std::vector<BoatName> currentCategorySelected;

    void Start() override;
    void OnDestroy() override;
    void PerformClickActions(GameObject* button, int id) override;
    void PopupWasClosed(std::string name) override;
    void BackButtonPresssed() override { BackToHarbor(); }

    /// Moves within the category by `step`, wrapping at both ends, and shows that ship.
    void Browse(int step);
    /// Shows the first ship of another category.
    void SwitchCategory(BoatCategory category);
    /// Makes the shown ship the selected one and goes back to the harbor screen.
    void SelectBoat();
    void RefreshBoatInfo();
    void RefreshButtons();

    static void RegisterTemplate();

private:
    void MarkCategoryButtons();
    void ShowCurrentBoat();
    void BackToHarbor();
    /// At the middle of the way back to the harbor screen the berth takes the selected ship.
    void ShowSelectedAtMiddleTransition();
    void ShowTopBar();
    ScopedSubscription<> middleTransition_;
};

} // namespace portolan
