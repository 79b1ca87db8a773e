/*
 * Shows income, spending and balance in coins and credits for the previous and current period,
 * then starts a new period. Start does this in a fixed order: it writes the titles, fills both
 * currency blocks through Fill, shows the totals, and only then moves the current figures into the
 * previous ones and saves. Opening the popup therefore changes the player state, and a second
 * opening shows the moved figures. The template builder creates the rows that Fill later writes
 * into.
 */
#include "ui/jobs/income_overview_popup.h"

#include <string>

#include "common/general_functions.h"
#include "common/screen_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/hud/hud_texts.h"
#include "ui/jobs/job_popups.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"
#include "world/mission_properties.h"

namespace portolan {

namespace {

// Writes one currency's nine texts. The balance is not stored but derived here: an income of 1200
// and a spending of 1500 give -300, which BalanceText colours red.
void Fill(IncomeOverviewUI& ui, const IncomeOverview& previous, const IncomeOverview& current) {
    // Skips unset references, so a partly wired block still gets its remaining texts.
    auto set = [](Ref<Text>& t, const std::string& s) {
        if (t) t->SetText(s);
    };
    set(ui.incomeLine.titleText, TextLoaderManager::GetText("Income"));
    set(ui.spendingLine.titleText, TextLoaderManager::GetText("Spending"));
    set(ui.balanceLine.titleText, TextLoaderManager::GetText("Balance"));
    set(ui.incomeLine.valuePreviousMonthText, MissionProperties::FormatThousands(previous.income));
    set(ui.incomeLine.valueCurrentMonthText, MissionProperties::FormatThousands(current.income));
    set(ui.spendingLine.valuePreviousMonthText, MissionProperties::FormatThousands(previous.spending));
    set(ui.spendingLine.valueCurrentMonthText, MissionProperties::FormatThousands(current.spending));
    set(ui.balanceLine.valuePreviousMonthText, IncomeOverviewPopup::BalanceText(previous.income - previous.spending));
    set(ui.balanceLine.valueCurrentMonthText, IncomeOverviewPopup::BalanceText(current.income - current.spending));
}
} // namespace

std::string IncomeOverviewPopup::BalanceText(int balance) {
    // Zero counts as green; only a value below it, such as -1, turns red. The colour goes into the
    // returned string, not into the Text's own colour.
    const Color color = balance < 0 ? Color(0.80f, 0.10f, 0.10f, 1) : Color(0.10f, 0.55f, 0.20f, 1);
    return GeneralFunctions::ColoredText(MissionProperties::FormatThousands(balance), color);
}

void IncomeOverviewPopup::Start() {
    GenericPopup::Start();
    if (tileText) tileText->SetText(TextLoaderManager::GetText("IncomeOverview"));
    if (financesText) financesText->SetText(TextLoaderManager::GetText("Finances"));
    if (previousMonthText) previousMonthText->SetText(TextLoaderManager::GetText("PreviousMonth"));
    if (currentMonthText) currentMonthText->SetText(TextLoaderManager::GetText("CurrentMonth"));
    if (currentBalanceText) currentBalanceText->SetText(TextLoaderManager::GetText("CurrentBalance"));
    GameStatusTracker* status = GameStatus();
    // Without a player state the titles are already in place, the figures stay empty and no period
    // is closed.
    if (!status) return;
    // Both blocks must be filled before the rollover below, which overwrites the previous figures
    // and resets the current ones.
    Fill(coinsStats, status->CoinsPreviousBalance(), status->CoinsCurrentBalance());
    Fill(creditsStats, status->CreditsPreviousBalance(), status->CreditsCurrentBalance());
    if (currentValueCoinsBalanceText)
        currentValueCoinsBalanceText->SetText(MissionProperties::FormatThousands(status->TotalCoins()));
    if (currentValueCreditsBalanceText)
        currentValueCreditsBalanceText->SetText(MissionProperties::FormatThousands(status->TotalCredits()));
    // The period closes with every opening: four jobs make a "month".
    status->SetCoinsPreviousBalance(status->CoinsCurrentBalance());
    status->SetCreditsPreviousBalance(status->CreditsCurrentBalance());
    // Reset only after both copies are made, or the fresh values would be copied as the previous
    // period. With 300 before and 500 now, the popup shows 300 and 500, and afterwards the state
    // holds 500 as previous and an empty current period.
    status->SetCoinsCurrentBalance(IncomeOverview{});
    status->SetCreditsCurrentBalance(IncomeOverview{});
    // Saved after all four writes, so the stored state has the whole rollover and not half of it.
    status->SaveGameStatus(false);
}

void IncomeOverviewPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    if (button && button->name() == "CloseButton") ClosePopup(true);
}

void IncomeOverviewPopup::RegisterTemplate() {
    Resources::RegisterTemplate(
        "Popups/" + std::string(ToString(PopupNames::IncomeOverviewPopup)), [](GameObject& root) {
            ScreenTemplates::SetupPopupRoot(root, {1400, 860});
            auto* p = root.AddComponent<IncomeOverviewPopup>();
            // Places a text against the top centre of the popup, so a more negative y lies further
            // down. The texts start empty; Start and Fill supply the words.
            auto label = [&](const char* name, Vector2 pos, Vector2 size, int font, const Color& color = kJobPopupInk) {
                return Ref<Text>(ScreenTemplates::AddLabel(root, name, {0.5f, 1}, pos, size, "", font, color));
            };
            p->tileText = label("TileText", {0, -60}, {1200, 80}, 58);
            p->financesText = label("FinancesText", {-420, -150}, {420, 56}, 38);
            p->previousMonthText = label("PreviousMonthText", {80, -150}, {380, 56}, 34);
            p->currentMonthText = label("CurrentMonthText", {440, -150}, {380, 56}, 34);
            auto lines = [&](IncomeOverviewUI& ui, const char* prefix, float top, const Color& head) {
                // The block's heading has no field in the popup, so its text is set right here.
                // The prefix serves both as the lookup key and as the start of the object names.
                label((std::string(prefix) + "Head").c_str(), {-420, top}, {420, 50}, 36, head)
                    ->SetText(TextLoaderManager::GetText(prefix));
                // Pointers to the lines, so that the assignments in the loop land in the popup's
                // own structure and not in copies. The order fixes the rows from top to bottom.
                IncomeOverviewLine* rows[] = {&ui.incomeLine, &ui.spendingLine, &ui.balanceLine};
                for (int i = 0; i < 3; ++i) {
                    // Rows are 56 units apart, starting one step below the heading: a top of -220
                    // gives -276, -332 and -388. The next block's heading at -460 is then 72 below
                    // the last row.
                    const float y = top - 56 * float(i + 1);
                    // The row index keeps object names distinct: the first coins row gets
                    // "Coins0Title", "Coins0Previous" and "Coins0Current".
                    const std::string base = std::string(prefix) + std::to_string(i);
                    rows[i]->titleText = label((base + "Title").c_str(), {-420, y}, {420, 50}, 32);
                    rows[i]->valuePreviousMonthText = label((base + "Previous").c_str(), {80, y}, {380, 50}, 32);
                    rows[i]->valueCurrentMonthText = label((base + "Current").c_str(), {440, y}, {380, 50}, 32);
                }
            };
            lines(p->coinsStats, "Coins", -220, Color(0.70f, 0.50f, 0.05f, 1));
            lines(p->creditsStats, "Credits", -460, Color(0.16f, 0.42f, 0.72f, 1));
            // The credits rows end at -628, so this line keeps the same 72 units of distance as
            // between the two blocks.
            p->currentBalanceText = label("CurrentBalanceText", {-420, -700}, {420, 56}, 36);
            p->currentValueCoinsBalanceText =
                label("CurrentValueCoinsBalanceText", {80, -700}, {380, 56}, 36, Color(0.70f, 0.50f, 0.05f, 1));
            p->currentValueCreditsBalanceText =
                label("CurrentValueCreditsBalanceText", {440, -700}, {380, 56}, 36, Color(0.16f, 0.42f, 0.72f, 1));
            ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-60, -56}, {84, 84}, "X",
                                       Color(0.75f, 0.22f, 0.18f, 1));
        });
}

} // namespace portolan
