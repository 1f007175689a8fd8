/*
 * Checks the gun shop dialog: its two lists, its cash and coat texts, and its Buy, Sell and Drop
 * buttons. Each test gives the game guns or money before the dialog is built, selects a row,
 * clicks a button and compares the lists, the texts or the document. Selling and dropping go
 * through a nested amount dialog, while a refused purchase ends in a message box, so both are
 * scripted before the click.
 */
#include "game/ui/gun_shop_dialog.h"

#include "game/ui/quantity_dialogs.h"
#include "resources/game_gun_shop_layout.h"
#include "resources/game_quantity_layout.h"
#include "tests/game/ui/dialog_host.h"

#include <gtest/gtest.h>
#include <wx/button.h>

namespace {

using Cells = std::vector<std::vector<wxString>>;

// These number the guns in the document and also the rows of the sale list, which shows the guns
// in the same order. Rows of the holding list differ, as it has only the guns carried.
constexpr int kDerringer = 0, kThirtyEight = 1, kSnubNose = 2;

wxListCtrl* Holding(CDlgGunShop& dialog) {
    return Find<wxListCtrl>(dialog, kYourGunsList);
}

wxListCtrl* Sale(CDlgGunShop& dialog) {
    return Find<wxListCtrl>(dialog, kGunsForSaleList);
}

// Buy, Sell and Drop.
std::vector<bool> Enabled(CDlgGunShop& dialog) {
    std::vector<bool> enabled;
    for (const char* id : {kBuyGunButton, kSellGunButton, kDropGunButton})
        enabled.push_back(Find<wxButton>(dialog, id)->IsEnabled());
    return enabled;
}

} // namespace

TEST(GunShopDialog, ShowsTheShopsGunsBelowTheOnesCarried) {
    GuiGame game;
    game.HoldGuns(kSnubNose, 2, 2900);
    CDlgGunShop dialog(nullptr, game.doc);
    EXPECT_EQ(Rows(Sale(dialog)), (Cells{{"Derringer", "$3000", "4", "5"},
                                         {".38", "$3500", "4", "9"},
                                         {"Snub-nose", "$2900", "4", "4"},
                                         {"Saturday Night Special", "$3100", "4", "7"}}));
    // Two guns of space 4 fill 8 of the coat's 100.
    EXPECT_EQ(Rows(Holding(dialog)), (Cells{{"Snub-nose", "2900", "2"}}));
    EXPECT_EQ(Label(dialog, kGunShopCashText), "Cash $2000");
    EXPECT_EQ(Label(dialog, kGunShopCoatText), "Coat (8/100)");
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\Store.wav"});
}

TEST(GunShopDialog, BuysOneGunADay) {
    GuiGame game;
    game.doc.m_nCash = 5000;
    game.HoldGuns(kThirtyEight, 1, 3000);
    CDlgGunShop dialog(nullptr, game.doc);
    game.script.Run(dialog, [&] {
        SelectRow(Sale(dialog), kThirtyEight);
        ClickId(dialog, kBuyGunButton);
    });
    // The price shown is the average paid: one at 3000 and one at 3500 give 3250. Cash falls from
    // 5000 to 1500.
    EXPECT_EQ(Rows(Holding(dialog)), (Cells{{".38", "3250", "2"}}));
    EXPECT_EQ(Label(dialog, kGunShopCashText), "Cash $1500");
    // Buy goes off because of the purchase, not for lack of cash: the first test has it on with
    // $2000, less than the price of any gun listed.
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{false, true, true}));
}

TEST(GunShopDialog, RefusesAGunThatCannotBePaidOrCarried) {
    const struct {
        int cash, coatUsed;
        const char* refusal;
    } cases[] = {
        {2900, 0, "You can not afford this gun!"},
        {2901, 97, "You do not have enough room!"},
    };
    for (const auto& c : cases) {
        GuiGame game;
        game.doc.m_nCash = c.cash;
        game.doc.m_nCoatUsed = c.coatUsed;
        CDlgGunShop dialog(nullptr, game.doc);
        game.script.Answer(wxID_OK);
        game.script.Run(dialog, [&] {
            SelectRow(Sale(dialog), kSnubNose);
            ClickId(dialog, kBuyGunButton);
        });
        EXPECT_EQ(game.script.Told(), std::vector<wxString>{c.refusal});
        EXPECT_EQ(game.doc.m_aGunHeld[kSnubNose].nCount, 0);
        // A refusal does not use up the day's purchase.
        EXPECT_TRUE(Enabled(dialog)[0]);
    }
}

TEST(GunShopDialog, SellingOrDroppingTheLastGunsRemovesTheirRow) {
    const struct {
        const char* button;
        const char* typed;
        Cells rows;
        int cash;
        const char* coat;
    } cases[] = {
        {kSellGunButton,
         "1",
         {{"Derringer", "2800", "1"}, {"Snub-nose", "2900", "1"}},
         2000 + 3000,
         "Coat (8/100)"},
        {kSellGunButton, "2", {{"Snub-nose", "2900", "1"}}, 2000 + 2 * 3000, "Coat (4/100)"},
        {kDropGunButton, "2", {{"Snub-nose", "2900", "1"}}, 2000, "Coat (4/100)"},
    };
    for (const auto& c : cases) {
        GuiGame game;
        game.HoldGuns(kDerringer, 2, 2800);
        game.HoldGuns(kSnubNose, 1, 2900);
        CDlgGunShop dialog(nullptr, game.doc);
        game.script.Run(dialog, [&] {
            SelectRow(Holding(dialog), 0);
            // Queued from inside the running dialog, but still ahead of the click that opens the
            // amount dialog.
            game.script.Next<CDlgQuantity>([&](CDlgQuantity& amount) {
                EXPECT_EQ(Label(amount, kQuantityInfoText), "\nYou are carrying 2");
                Find<wxTextCtrl>(amount, kQuantityEdit)->SetValue(c.typed);
                ClickId(amount, "wxID_OK");
            });
            ClickId(dialog, c.button);
        });
        EXPECT_EQ(Rows(Holding(dialog)), c.rows) << c.button << " " << c.typed;
        EXPECT_EQ(game.doc.m_nCash, c.cash) << c.button << " " << c.typed;
        EXPECT_EQ(Label(dialog, kGunShopCoatText), c.coat);
    }
}

TEST(GunShopDialog, WithoutGunsSellAndDropAreOff) {
    GuiGame game;
    game.HoldGuns(kSnubNose, 1, 2900);
    CDlgGunShop dialog(nullptr, game.doc);
    game.script.Run(dialog, [&] {
        SelectRow(Holding(dialog), 0);
        // OK takes the amount the dialog opens with, which is enough to drop the only gun.
        game.script.Next<CDlgQuantity>([](CDlgQuantity& amount) { ClickId(amount, "wxID_OK"); });
        ClickId(dialog, kDropGunButton);
    });
    EXPECT_TRUE(Rows(Holding(dialog)).empty());
    EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, false, false}));
}
