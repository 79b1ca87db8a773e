#pragma once
#include <string>

#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// One line of the finances: a title and the previous and current period's values.
struct IncomeOverviewLine {
    Ref<Text> titleText, valuePreviousMonthText, valueCurrentMonthText;
};

/// Income, spending and balance of one currency.
struct IncomeOverviewUI {
    IncomeOverviewLine incomeLine, spendingLine, balanceLine;
};

/// The finances after every fourth job; opening it closes the accounting period.
class IncomeOverviewPopup : public GenericPopup {
public:
    Ref<Text> tileText, financesText, previousMonthText, currentMonthText, currentBalanceText,
        currentValueCoinsBalanceText, currentValueCreditsBalanceText;
    IncomeOverviewUI coinsStats, creditsStats;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    /// A balance in the finances' colours: red below zero, green otherwise.
    static std::string BalanceText(int balance);

    static void RegisterTemplate();
};

} // namespace portolan
