/*
 * Drives the buy and sell dialog through its real controls and checks lists, labels and the game
 * doc after each trade. The dialog is built on a doc that is already set up, then script.Run shows
 * it and runs the test's steps while it is open. A trade opens further modal dialogs, so their
 * handlers and message box answers are queued before the click that brings them up. When that
 * click returns, the trade is finished and the lists can be read.
 */
#include "game/ui/buy_sell_dialog.h"

#include "game/ui/cop_chase_dialog.h"
#include "game/ui/game_dialog.h"
#include "game/ui/quantity_dialogs.h"
#include "resources/game_cop_chase_layout.h"
#include "resources/game_quantity_layout.h"
#include "resources/game_trading_layout.h"
#include "tests/game/ui/dialog_host.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAcid = 0, kCocaine = 1, kHeroin = 3, kXanax = 5;

using Cells = std::vector<std::vector<wxString>>;

wxListCtrl* Sale(CDlgBuySell& dialog) {
    return Find<wxListCtrl>(dialog, kDrugsForSaleList);
}

wxListCtrl* Holding(CDlgBuySell& dialog) {
    return Find<wxListCtrl>(dialog, kYourDrugsList);
}

wxString Cash(CDlgBuySell& dialog) {
    return Label(dialog, kTradeCashText);
}

wxString Coat(CDlgBuySell& dialog) {
    return Label(dialog, kTradeCoatText);
}

// A market of three drugs, one for each price state: Acid plain at 1000, Heroin in state 1 at 7000
// and Pot in state 2 at 300. Sale rows follow the drug table, so they are 0, 1 and 2 in that
// order. Tests change the doc further before they build the dialog.
class BuySell : public testing::Test {
protected:
    BuySell() {
        game.doc.m_anPrice[kAcid] = 1000;
        game.doc.m_anPrice[kHeroin] = 7000;
        game.doc.m_anPrice[kPot] = 300;
        game.doc.m_anPriceState[kHeroin] = 1;
        game.doc.m_anPriceState[kPot] = 2;
    }

    GuiGame game;
};

} // namespace

// Cocaine has no price today, so it is listed only in the coat, while Heroin is only on the
// market. The last column of the coat is the average paid, not today's price: Pot shows 250 there
// and 300 on sale.
TEST_F(BuySell, ListsTheMarketColouredByItsEventsBesideTheCoat) {
    game.Hold(kCocaine, 3, 21000);
    game.Hold(kPot, 10, 250);
    CDlgBuySell dialog(nullptr, game.doc);
    EXPECT_EQ(Rows(Sale(dialog)), (Cells{{"Acid", "1000"}, {"Heroin", "7000"}, {"Pot", "300"}}));
    EXPECT_EQ(Rows(Holding(dialog)), (Cells{{"Cocaine", "3", "21000"}, {"Pot", "10", "250"}}));
    const wxColour colours[] = {*wxBLACK, wxColour(0, 0, 255), wxColour(255, 0, 0)};
    for (long row = 0; row < 3; ++row)
        EXPECT_EQ(Sale(dialog)->GetItemTextColour(row), colours[row]) << row;
    EXPECT_EQ(Cash(dialog), "Cash $2000");
    EXPECT_EQ(Coat(dialog), "Coat (13/100)");
}

// $2000 at 130 pays for 15, but only 5 fit. Buying them costs 650, which leaves 1350, and the
// average becomes (10 * 100 + 5 * 130) / 15 = 110.
TEST_F(BuySell, BuyAsksHowManyAndKeepsTheMarketRowSelected) {
    game.Hold(kAcid, 10, 100);
    game.doc.m_anPrice[kAcid] = 130;
    game.doc.m_nCoatUsed = 95; // room for 5 of the 15 the cash pays for
    CDlgBuySell dialog(nullptr, game.doc);
    game.script.Run(dialog, [&] {
        SelectRow(Sale(dialog), 0);
        // Queued before the click on Buy, because that click does not return until the quantity
        // dialog has closed.
        game.script.Next<CDlgQuantity>([](CDlgQuantity& amount) {
            EXPECT_EQ(amount.GetTitle(), "Buying Acid");
            EXPECT_EQ(Label(amount, kQuantityInfoText),
                      "You can afford 5\nYou have enough room for 5");
            ClickId(amount, kMaxButton);
            ClickId(amount, "wxID_OK");
        });
        ClickId(dialog, kBuyDrugButton);
        EXPECT_EQ(Rows(Holding(dialog)), (Cells{{"Acid", "15", "110"}}));
        EXPECT_EQ(Cash(dialog), "Cash $1350");
        EXPECT_EQ(Coat(dialog), "Coat (100/100)");
        // The lists are refreshed by the trade, yet the selection must survive, so that a second
        // click on Buy acts on the same drug.
        EXPECT_EQ(SelectedRow(*Sale(dialog)), 0);
    });
    EXPECT_EQ(game.doc.m_aDrugHeld[kAcid], (DrugHolding{110, 15}));
    EXPECT_EQ(game.doc.m_nTotal, 1350 - 5500);
}

// Rows carry their drug, so a second drug of the same name trades as itself.
TEST_F(BuySell, RowsOfDrugsWithOneNameEachTradeAsThemselves) {
    // Xanax comes after Heroin in the drug table, so the second "Acid" is row 2 of the sale list.
    game.doc.m_aDrug[kXanax].strName = L"Acid";
    game.doc.m_anPrice[kXanax] = 500;
    game.doc.m_anPriceState[kXanax] = 2;
    CDlgBuySell dialog(nullptr, game.doc);
    EXPECT_EQ(Rows(Sale(dialog))[2], (std::vector<wxString>{"Acid", "500"}));
    EXPECT_EQ(Sale(dialog)->GetItemTextColour(0), *wxBLACK);
    EXPECT_EQ(Sale(dialog)->GetItemTextColour(2), wxColour(255, 0, 0));
    game.script.Run(dialog, [&] {
        SelectRow(Sale(dialog), 2);
        // The quantity starts at 1, so OK without any typing buys one unit.
        game.script.Next<CDlgQuantity>([](CDlgQuantity& amount) { ClickId(amount, "wxID_OK"); });
        ClickId(dialog, kBuyDrugButton);
    });
    EXPECT_EQ(game.doc.m_aDrugHeld[kXanax], (DrugHolding{500, 1}));
    EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nUnits, 0);
}

// In the second row $5000 would pay for the drug at 1000, so the full coat is the only reason to
// refuse.
TEST_F(BuySell, BuyRefusesWhatCannotBePaidOrCarried) {
    const struct {
        int cash, coatUsed;
        const char* refusal;
    } cases[] = {
        {999, 0, "You can not afford this drug"},
        {5000, 100, "You have no more room!"},
    };
    for (const auto& c : cases) {
        game.doc.m_nCash = c.cash;
        game.doc.m_nCoatUsed = c.coatUsed;
        CDlgBuySell dialog(nullptr, game.doc);
        // Closes the message box with the refusal, which would otherwise wait for the player.
        game.script.Answer(wxID_OK);
        game.script.Run(dialog, [&] {
            SelectRow(Sale(dialog), 0);
            ClickId(dialog, kBuyDrugButton);
        });
        EXPECT_EQ(game.script.Told().back(), c.refusal);
        EXPECT_EQ(game.doc.m_nCash, c.cash);
    }
    // Both passes share one game and its script, so this counts over the whole loop: one box for
    // each refusal and no quantity dialog after it.
    EXPECT_EQ(game.script.shown().size(), std::size(cases));
}

// Acid was bought at 800 and sells at 1000. Selling 4 of 10 leaves a row of 6 with its average and
// adds 4000; selling all 10 removes the row and clears the average. The suite has its own name
// because gtest does not let a plain TEST join a suite that uses a fixture class.
TEST(BuySellTable, SellingPartKeepsTheRowAndSellingAllRemovesIt) {
    const struct {
        const char* typed;
        Cells rows;
        int cash;
    } cases[] = {
        {"4", {{"Acid", "6", "800"}, {"Cocaine", "2", "9000"}}, 2000 + 4 * 1000},
        {"10", {{"Cocaine", "2", "9000"}}, 2000 + 10 * 1000},
    };
    for (const auto& c : cases) {
        GuiGame sale;
        sale.doc.m_anPrice[kAcid] = 1000;
        sale.Hold(kAcid, 10, 800);
        sale.Hold(kCocaine, 2, 9000);
        CDlgBuySell dialog(nullptr, sale.doc);
        sale.script.Run(dialog, [&] {
            SelectRow(Holding(dialog), 0);
            sale.script.Next<CDlgSellDrugs>([&](CDlgSellDrugs& amount) {
                EXPECT_EQ(amount.GetTitle(), "Selling Acid");
                // Read before anything is typed, so both figures are for one unit: a payout of
                // 1000 and a profit of 1000 - 800.
                EXPECT_EQ(Label(amount, kPayoutText), "$1000");
                EXPECT_EQ(Label(amount, kProfitText), "$200");
                Find<wxTextCtrl>(amount, kQuantityEdit)->SetValue(c.typed);
                ClickId(amount, "wxID_OK");
            });
            ClickId(dialog, kSellDrugButton);
            EXPECT_EQ(Rows(Holding(dialog)), c.rows) << c.typed;
            EXPECT_EQ(Cash(dialog), wxString::Format("Cash $%d", c.cash));
        });
        // Two rows left means the Acid is still there with its average of 800; one row means it is
        // gone.
        EXPECT_EQ(sale.doc.m_aDrugHeld[kAcid].nAvgPrice, c.rows.size() == 2 ? 800 : 0);
    }
}

// Dropping with certain police: the chase ends in jail, which takes every drug and the cash.
TEST_F(BuySell, DropBringsThePoliceAndTheListsShowWhatTheyLeft) {
    game.doc.m_nDropProb = 100;
    game.Hold(kAcid, 10, 800);
    game.Hold(kPot, 5, 200);
    // The draws are consumed in this order, each entry giving the two bounds asked for and the
    // value returned. Adding or moving a draw in the rules means changing this list.
    game.random.Add({{0, 100, 99},       // the police come
                     {1, 5, 1},          // one cop
                     {0, 100, 50},       // no lawyer
                     {-437, -875, -500}, // no fee to speak of: $5000
                     {1, 4, 2}});        // two days in jail
    CDlgBuySell dialog(nullptr, game.doc);
    game.script.Answer(wxID_OK);
    game.script.Run(dialog, [&] {
        SelectRow(Holding(dialog), 1);
        game.script.Next<CDlgQuantity>([&](CDlgQuantity& amount) {
            EXPECT_EQ(amount.GetTitle(), "Dropping Pot");
            EXPECT_EQ(Label(amount, kQuantityInfoText), "\nYou are carrying 5");
            // The chase opens only after the quantity is accepted, so its handler is queued before
            // OK is clicked.
            game.script.Next<CDlgCopChase>(
                [](CDlgCopChase& chase) { ClickId(chase, kStayButton); });
            ClickId(amount, "wxID_OK");
        });
        ClickId(dialog, kDropDrugButton);
        // Only Pot was dropped, but the jail takes the Acid as well, and the lists must show that
        // as soon as the click returns.
        EXPECT_TRUE(Rows(Holding(dialog)).empty());
        EXPECT_EQ(Cash(dialog), "Cash $0");
        EXPECT_EQ(Coat(dialog), "Coat (0/100)");
    });
    EXPECT_EQ(game.script.Told(),
              (std::vector<wxString>{"The police confiscate all your drugs and you spend 2 days in "
                                     "jail.  You are charged $5000 in fines"}));
    EXPECT_EQ(game.host.sounds,
              (std::vector<std::wstring>{L"Sounds\\dump.wav", L"Sounds\\CopChase.wav",
                                         L"Sounds\\jaildoor.wav"}));
    EXPECT_EQ(game.doc.m_nDay, 3);
    // The fine of 5000 takes the $2000 in cash, and the 3000 that is missing goes onto the debt.
    EXPECT_EQ(game.doc.m_nDebt, 5500 + 3000);
}

// The draws bring the police (0 is below 1), send one cop, make the run fail, and let his shot hit
// for 4, which is all the health left. The trading dialog must then close by itself with
// wxID_CANCEL.
TEST_F(BuySell, DropWhosePoliceKillThePlayerEndsTheDialog) {
    game.doc.m_nDropProb = 1;
    game.doc.m_nHealth = 4;
    game.Hold(kAcid, 10, 800);
    game.random.Add({{0, 100, 0}, {1, 5, 1}, {0, 100, 99}, {0, 100, 0}, {0, 5, 4}});
    CDlgBuySell dialog(nullptr, game.doc);
    game.script.Answer(wxID_OK);
    const int result = game.script.Run(dialog, [&] {
        SelectRow(Holding(dialog), 0);
        game.script.Next<CDlgQuantity>([&](CDlgQuantity& amount) {
            game.script.Next<CDlgCopChase>([](CDlgCopChase& chase) { ClickId(chase, kRunButton); });
            ClickId(amount, "wxID_OK");
        });
        ClickId(dialog, kDropDrugButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(game.doc.m_nHealth, 0);
    // The one unit was dropped before the chase began, so it stays gone.
    EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nUnits, 9);
}

namespace {

// Where a drag ends; Buttons stands for any place outside both lists.
enum class Onto { Sale, Holding, Buttons };

// Drags row of list and lets go over a place of the dialog, as the pen would.
void Drag(CDlgBuySell& dialog, const char* list, long row, Onto onto) {
    // The list reports the start of the drag, and that event travels up to the dialog. The mouse
    // events are sent to the dialog itself, as it would get them while holding the capture, so
    // their positions are in its client coordinates.
    auto* source = Find<wxListCtrl>(dialog, list);
    wxListEvent begin(wxEVT_LIST_BEGIN_DRAG, source->GetId());
    begin.SetEventObject(source);
    begin.m_itemIndex = row;
    source->ProcessWindowEvent(begin);
    const char* target = onto == Onto::Sale      ? kDrugsForSaleList
                         : onto == Onto::Holding ? kYourDrugsList
                                                 : kDropDrugButton;
    // Five pixels in from the bottom right corner keeps the point inside the target.
    const wxPoint point =
        Find<wxWindow>(dialog, target)->GetScreenRect().GetBottomRight() - wxPoint(5, 5);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(dialog.ScreenToClient(point));
    dialog.ProcessWindowEvent(move);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(dialog.ScreenToClient(point));
    dialog.ProcessWindowEvent(up);
    // The capture must be given up wherever the drag ends, or the dialog would go on taking the
    // mouse.
    EXPECT_FALSE(dialog.HasCapture());
}

} // namespace

// Only a drop on the opposite list trades. Market onto coat buys 2, all that $2000 pays for at
// 1000, and coat onto market sells all 3. No quantity handler is queued, as these drags do not
// ask.
TEST(BuySellTable, DragOntoTheOtherListBuysTheMostOrSellsEverything) {
    const struct {
        const char* what;
        const char* list;
        Onto onto;
        int acid, cash;
    } cases[] = {
        {"market onto coat", kDrugsForSaleList, Onto::Holding, 3 + 2, 2000 - 2 * 1000},
        {"market onto market", kDrugsForSaleList, Onto::Sale, 3, 2000},
        {"market onto a button", kDrugsForSaleList, Onto::Buttons, 3, 2000},
        {"coat onto market", kYourDrugsList, Onto::Sale, 0, 2000 + 3 * 1000},
        {"coat onto coat", kYourDrugsList, Onto::Holding, 3, 2000},
    };
    for (const auto& c : cases) {
        GuiGame drag;
        drag.doc.m_anPrice[kAcid] = 1000;
        drag.Hold(kAcid, 3, 900);
        CDlgBuySell dialog(nullptr, drag.doc);
        drag.script.Run(dialog, [&] { Drag(dialog, c.list, 0, c.onto); });
        EXPECT_EQ(drag.doc.m_aDrugHeld[kAcid].nUnits, c.acid) << c.what;
        EXPECT_EQ(drag.doc.m_nCash, c.cash) << c.what;
        EXPECT_EQ(Rows(Holding(dialog)).size(), c.acid > 0 ? 1u : 0u) << c.what;
        EXPECT_EQ(Cash(dialog), wxString::Format("Cash $%d", c.cash)) << c.what;
    }
}

TEST_F(BuySell, DragWithoutMaxAsksAboutTheDraggedRowAsTheButtonsDo) {
    game.doc.m_bMaxDragDrop = 0;
    // One Heroin costs 7000, so the default $2000 would bring a refusal and not the question.
    game.doc.m_nCash = 10000;
    game.Hold(kHeroin, 2, 6000);
    CDlgBuySell dialog(nullptr, game.doc);
    std::vector<wxString> asked;
    game.script.Run(dialog, [&] {
        for (const auto& [list, onto] :
             {std::pair{kDrugsForSaleList, Onto::Holding}, {kYourDrugsList, Onto::Sale}}) {
            // Takes the buying and the selling dialog alike as a CDlgQuantity, and cancels so that
            // the second drag finds the holding unchanged.
            game.script.Next<CDlgQuantity>([&](CDlgQuantity& amount) {
                asked.push_back(amount.GetTitle());
                ClickId(amount, "wxID_CANCEL");
            });
            // Heroin is row 1 on the market, after Acid, but row 0 in the coat. The std::string
            // makes this a comparison of text and not of pointers.
            Drag(dialog, list, list == std::string(kDrugsForSaleList) ? 1 : 0, onto);
        }
    });
    EXPECT_EQ(asked, (std::vector<wxString>{"Buying Heroin", "Selling Heroin"}));
    EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin].nUnits, 2);
}
