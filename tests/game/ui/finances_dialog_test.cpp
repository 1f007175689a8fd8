/*
 * Drives the finances dialog over a game document and checks its figures, its buttons and what it
 * writes back. Each test sets the money before it builds the dialog and then reads the controls
 * through Values and Enabled. The tests that move money work inside script.Run, where TakeMost
 * handles the nested amount dialog. Moves stay in the dialog until it closes with OK.
 */
#include "game/ui/finances_dialog.h"

#include "game/ui/quantity_dialogs.h"
#include "resources/game_finances_layout.h"
#include "resources/game_quantity_layout.h"
#include "tests/game/ui/dialog_host.h"

#include <gtest/gtest.h>
#include <wx/button.h>

namespace {

// The values shown: day, cash, bank, debt, total.
std::vector<wxString> Values(CDlgFinances& dialog) {
    std::vector<wxString> values;
    for (const char* id : {kFinancesDayText, kFinancesCashText, kFinancesBankText,
                           kFinancesDebtText, kFinancesTotalText})
        values.push_back(Label(dialog, id));
    return values;
}

// Deposit, Withdrawl, Borrow and Repay Debt.
std::vector<bool> Enabled(CDlgFinances& dialog) {
    std::vector<bool> enabled;
    for (const char* id : {kDepositButton, kWithdrawButton, kBorrowButton, kRepayButton})
        enabled.push_back(Find<wxButton>(dialog, id)->IsEnabled());
    return enabled;
}

// Works the amount dialog that the button opens: Max, then OK.
void TakeMost(GuiGame& game, CDlgFinances& dialog, const char* button) {
    // Queued before the click, because the click is what opens the amount dialog.
    game.script.Next<CDlgQuantity>([](CDlgQuantity& amount) {
        ClickId(amount, kMaxButton);
        ClickId(amount, "wxID_OK");
    });
    ClickId(dialog, button);
}

} // namespace

TEST(FinancesDialog, ShowsTheMoneyAndOffersWhatItAllows) {
    // Deposit needs cash and Withdraw needs a bank balance. Borrow follows canBorrow alone: the
    // third case has money and still has it off.
    const struct {
        int cash, bank, debt, canBorrow;
        std::vector<bool> enabled;
    } cases[] = {
        {2000, 0, 5500, 1, {true, false, true, true}},
        {0, 300, 0, 1, {false, true, true, false}},
        {50, 300, 10, 0, {true, true, false, true}},
    };
    for (const auto& c : cases) {
        // A new game for each case, so that the host's list of sounds starts empty and must hold
        // exactly one entry.
        GuiGame game;
        game.doc.m_nDay = 7;
        game.doc.SetMoney(c.cash, c.bank, c.debt);
        game.doc.m_bCanBorrow = c.canBorrow;
        CDlgFinances dialog(nullptr, game.doc);
        EXPECT_EQ(
            Values(dialog),
            (std::vector<wxString>{"7/30", wxString::Format("$%d", c.cash),
                                   wxString::Format("$%d", c.bank), wxString::Format("$%d", c.debt),
                                   wxString::Format("$%d", c.cash + c.bank - c.debt)}));
        EXPECT_EQ(Enabled(dialog), c.enabled) << c.cash << " " << c.bank << " " << c.debt;
        EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\CashReg.wav"});
    }
}

TEST(FinancesDialog, DoneWritesTheMovesBackAndCancelForgetsThem) {
    for (const char* close : {"wxID_OK", "wxID_CANCEL"}) {
        GuiGame game;
        game.doc.SetMoney(1000, 0, 5500);
        CDlgFinances dialog(nullptr, game.doc);
        const int result = game.script.Run(dialog, [&] {
            // Cash 1000 allows a loan of 30000, which makes cash 31000 and debt 5500 + 30000 =
            // 35500. The deposit then moves all 31000 to the bank.
            TakeMost(game, dialog, kBorrowButton); // borrows 30 times the cash
            EXPECT_FALSE(Find<wxButton>(dialog, kBorrowButton)->IsEnabled());
            TakeMost(game, dialog, kDepositButton); // deposits it all
            EXPECT_EQ(Values(dialog),
                      (std::vector<wxString>{"1/30", "$0", "$31000", "$35500", "$-4500"}));
            // The document still has its old cash while the dialog is open.
            EXPECT_EQ(game.doc.m_nCash, 1000);
            ClickId(dialog, close);
        });
        // Compared as a std::string, so that the text counts and not the pointer.
        const bool done = close == std::string("wxID_OK");
        EXPECT_EQ(result, done ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(game.doc.m_nBank, done ? 31000 : 0) << close;
        EXPECT_EQ(game.doc.m_nDebt, done ? 35500 : 5500) << close;
        // The same either way: a loan raises cash and debt alike, and a deposit only moves money.
        // 1000 - 5500 equals 31000 - 35500.
        EXPECT_EQ(game.doc.m_nTotal, -4500) << close;
        EXPECT_EQ(game.doc.m_bCanBorrow, done ? 0 : 1) << close;
    }
}

TEST(FinancesDialog, WithdrawAndRepayTakeAtMostWhatThereIs) {
    GuiGame game;
    game.doc.SetMoney(100, 700, 400);
    CDlgFinances dialog(nullptr, game.doc);
    game.script.Run(dialog, [&] {
        // Withdrawing 700 makes cash 800. Repaying then stops at the debt of 400, not at the cash,
        // and leaves 400.
        TakeMost(game, dialog, kWithdrawButton);
        TakeMost(game, dialog, kRepayButton);
        EXPECT_FALSE(Find<wxButton>(dialog, kRepayButton)->IsEnabled());
        ClickId(dialog, "wxID_OK");
    });
    EXPECT_EQ(game.doc.m_nCash, 400);
    EXPECT_EQ(game.doc.m_nBank, 0);
    EXPECT_EQ(game.doc.m_nDebt, 0);
}
