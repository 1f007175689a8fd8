/*
 * Exercises borrowing, banking and gun trading against a fake host, with much of the weight on
 * amounts near INT_MAX. CFinances works on its own copy of cash, bank and debt and writes it back
 * in OnOK, while the gun functions change the document at once. Quantities are answered from
 * game.host.amounts, and the questions asked are kept in game.host.requests, so an empty request
 * list shows that a rule refused before asking.
 */
#include "game/rules/finances.h"
#include "game/rules/gun_shop.h"
#include "game/rules/money.h"
#include "tests/game/game_fakes.h"
#include "tests/game/market_script.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Finances, BorrowLimitIgnoresTheLoanPreferences) {
    // The limit is 30 times the cash but at least 5500: 183 gives 5490 and is raised, 184 gives
    // 5520. It is then cut to what both cash and debt can still hold, so 71582789, whose product
    // is just over INT_MAX, gets INT_MAX less the cash, and a debt of INT_MAX - 100 leaves 100.
    const struct {
        int cash, debt, limit;
    } cases[] = {{0, 0, 5500},
                 {183, 0, 5500},
                 {184, 0, 5520},
                 {1000, 5500, 30000},
                 {34636834, 0, 1039105020},
                 {59582000, 72607861, 1787460000},
                 {71582789, 0, INT_MAX - 71582789},
                 {5000, INT_MAX - 100, 100},
                 {-1000, 0, 5500},
                 {INT_MAX, 0, 0}};
    for (const auto& c : cases) {
        Game game;
        // With these preferences 1000 in cash would allow only 2000; the expected 30000 shows they
        // play no part.
        game.doc.m_nLoanMultiplier = 2;
        game.doc.m_nMinLoanAmount = 100;
        game.doc.SetMoney(c.cash, 0, c.debt);
        CFinances finances(game.doc, 0);
        EXPECT_EQ(finances.BorrowLimit(), c.limit) << c.cash;
        EXPECT_EQ(finances.CanBorrow(), c.limit > 0);
    }
}

TEST(Finances, WorksOnACopyUntilDone) {
    Game game;
    game.doc.SetMoney(1000, 300, 5500);
    CFinances finances(game.doc, 0);
    finances.Open();
    EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\CashReg.wav"});
    // Cash goes 1000, 600, 700, 20700, 18200 as the four answers are used in turn. The order of
    // the calls matters, because each maximum below comes from the balances left by the step
    // before.
    game.host.amounts = {400, 100, 20000, 2500};
    finances.OnDeposit();
    finances.OnWithdraw();
    finances.OnBorrow();
    finances.OnRepayDebt();

    // The loan maximum is 30 * 700 = 21000. The repayment maximum is the cash of 20700, since that
    // is less than the 25500 owed.
    const struct {
        std::wstring caption, info, prompt;
        int max;
    } asked[] = {
        {L"Deposit Money", L"You have $1000 in cash", L"How much do you wish to deposit?", 1000},
        {L"Withdrawl Money", L"You have $700 in the bank", L"How much do you wish to withdrawl?",
         700},
        {L"Borrow Money", L"You have $700 in cash and $600 in the bank",
         L"How much would you like to borrow?", 21000},
        {L"Payback Money", L"You have $20700 in cash and owe $25500",
         L"How much do you wish to payback?", 20700},
    };
    ASSERT_EQ(game.host.requests.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(game.host.requests[i].strCaption, asked[i].caption);
        EXPECT_EQ(game.host.requests[i].strInfo, asked[i].info);
        EXPECT_EQ(game.host.requests[i].strPrompt, asked[i].prompt);
        EXPECT_EQ(game.host.requests[i].nMax, asked[i].max);
    }
    EXPECT_EQ(
        std::vector({finances.m_nCash, finances.m_nBank, finances.m_nDebt, finances.m_nTotal}),
        std::vector({18200, 600, 23000, -4200}));
    // The loan blocks another one within the same visit, while the document's own flag changes
    // only with OnOK.
    EXPECT_EQ(finances.m_bBorrowed, 1);
    EXPECT_FALSE(finances.CanBorrow());
    EXPECT_EQ(game.doc.m_nCash, 1000) << "not before Done";
    EXPECT_EQ(game.doc.m_bCanBorrow, 1);

    finances.OnBorrow(); // a second loan is not offered
    finances.OnOK();
    EXPECT_EQ(
        std::vector({game.doc.m_nCash, game.doc.m_nBank, game.doc.m_nDebt, game.doc.m_nTotal}),
        std::vector({18200, 600, 23000, -4200}));
    EXPECT_EQ(game.doc.m_bCanBorrow, 0);
}

// Near the top of the range a side takes only what it can hold, and none of the money is lost.
TEST(Finances, DepositAndWithdrawMoveOnlyWhatTheOtherSideCanTake) {
    // The maximum offered is the smaller of what the source has and what the target can still
    // take: with INT_MAX - 100 in the bank only 100 of the 1000 can be deposited.
    const struct {
        int cash, bank;
        bool deposit;
        int offered, cashAfter, bankAfter;
    } cases[] = {
        {1000, 300, true, 1000, 0, 1300},
        {1000, INT_MAX - 100, true, 100, 900, INT_MAX},
        {INT_MAX - 50, 500, false, 50, INT_MAX, 450},
        {100, 500, false, 500, 600, 0},
    };
    for (const auto& c : cases) {
        Game game;
        game.doc.SetMoney(c.cash, c.bank, 0);
        CFinances finances(game.doc, 0);
        game.host.amounts = {c.offered};
        c.deposit ? finances.OnDeposit() : finances.OnWithdraw();
        ASSERT_EQ(game.host.requests.size(), 1u) << c.cash;
        EXPECT_EQ(game.host.requests[0].nMax, c.offered) << c.cash;
        EXPECT_EQ(finances.m_nCash, c.cashAfter) << c.cash;
        EXPECT_EQ(finances.m_nBank, c.bankAfter) << c.cash;
        // Summed in 64 bits, because cash and bank together can exceed INT_MAX. The sum before and
        // after must match, so no money vanishes at the limit.
        EXPECT_EQ(std::int64_t{finances.m_nCash} + finances.m_nBank, std::int64_t{c.cash} + c.bank);
        finances.OnOK();
        EXPECT_EQ(game.doc.m_nTotal, ToMoney(std::int64_t{c.cashAfter} + c.bankAfter));
    }
    // With both sides at INT_MAX there is money to move but no room for it, so neither question is
    // asked.
    Game full;
    full.doc.SetMoney(INT_MAX, INT_MAX, 0);
    CFinances finances(full.doc, 0);
    EXPECT_FALSE(finances.CanDeposit());
    EXPECT_FALSE(finances.CanWithdraw());
    finances.OnDeposit();
    finances.OnWithdraw();
    EXPECT_TRUE(full.host.requests.empty());
}

// Borrowing 30 times the cash every other day: every loan is taken whole, and the
// interest of the next travel is added in full.
TEST(Finances, FourLoansOfThirtyTimesTheCashKeepTheirMoney) {
    Game game;
    const std::vector<std::pair<int, int>> northside = {{0, 1000}, {2, 480}, {3, 5500}, {5, 1500},
                                                        {7, 1000}, {8, 220}, {9, 630}};
    std::vector<int> loans;
    for (int day = 1; day < 8; ++day) {
        // Loans fall on days 1, 3, 5 and 7, and a loan of 30 times the cash leaves 31 times as
        // much: 2000 becomes 62000, then 1922000. The debt gains two rounds of interest between
        // loans.
        if (day % 2 == 1) {
            CFinances finances(game.doc, 0);
            loans.push_back(finances.BorrowLimit());
            game.host.amounts = {loans.back()};
            finances.OnBorrow();
            finances.OnOK();
        }
        // Rolling out of 100 holds for the whole run, because the debt stays ahead of the cash and
        // net worth never nears 1000000.
        game.random.Add({{0, 100, 75}});
        ScriptQuietMarket(game, 0, northside);
        game.doc.TravelTo(0);
    }
    // The last loan lifts the debt from 72607861 to 1860067861. The next 10% brings it to
    // 2046074647, still below INT_MAX, so nothing is cut off.
    EXPECT_EQ(loans, (std::vector<int>{60000, 1860000, 57660000, 1787460000}));
    EXPECT_EQ(game.doc.m_nDay, 8);
    EXPECT_EQ(game.doc.m_nCash, 1847042000);
    EXPECT_EQ(game.doc.m_nDebt, 2046074647);
    EXPECT_EQ(game.doc.m_nTotal, 1847042000 - 2046074647);
}

TEST(Finances, EmptySourcesOfferNothing) {
    Game game;
    game.doc.SetMoney(0, 0, 0);
    // The 1 marks a loan as already taken. With no cash and no debt the limit would still be 5500,
    // so this flag alone makes CanBorrow false.
    CFinances finances(game.doc, 1);
    EXPECT_FALSE(finances.CanDeposit());
    EXPECT_FALSE(finances.CanWithdraw());
    EXPECT_FALSE(finances.CanRepay());
    EXPECT_FALSE(finances.CanBorrow());
    finances.OnDeposit();
    finances.OnWithdraw();
    finances.OnRepayDebt();
    finances.OnBorrow();
    EXPECT_TRUE(game.host.requests.empty());

    game.doc.SetMoney(5000, 0, 0); // cash but no debt: nothing to repay
    // A new object is needed because the earlier one keeps the balances it copied.
    CFinances debtFree(game.doc, 0);
    debtFree.OnRepayDebt();
    EXPECT_TRUE(game.host.requests.empty());
    // An empty optional stands for a cancelled question, which must not use up the day's loan.
    game.host.amounts = {std::nullopt};
    debtFree.OnBorrow(); // cancelled: still free to borrow
    EXPECT_TRUE(debtFree.CanBorrow());
    debtFree.OnOK();
    EXPECT_EQ(game.doc.m_bCanBorrow, 1);
}

TEST(GunShop, BuyOnePerDayWhenCashExceedsThePrice) {
    // Cash must exceed the price of 2900, so an equal amount is refused. Room is counted to the
    // full coat: 96 + 4 = 100 fits, 97 + 4 does not.
    const struct {
        int cash, coatUsed;
        std::wstring refusal;
    } cases[] = {{2900, 0, L"You can not afford this gun!"},
                 {2901, 0, L""},
                 {2901, 97, L"You do not have enough room!"},
                 {2901, 96, L""}};
    for (const auto& c : cases) {
        Game game;
        game.doc.m_nCash = c.cash;
        game.doc.m_nCoatUsed = c.coatUsed;
        BuyGun(game.doc, 2);
        EXPECT_EQ(game.host.messages,
                  c.refusal.empty() ? std::vector<std::wstring>{} : std::vector{c.refusal});
        const bool bought = c.refusal.empty();
        EXPECT_EQ(game.doc.m_aGunHeld[2], bought ? (GunHolding{2900, 1}) : GunHolding{});
        EXPECT_EQ(game.doc.m_nGuns, bought ? 1 : 0);
        EXPECT_EQ(game.doc.m_nCash, bought ? 1 : c.cash);
        EXPECT_EQ(game.doc.m_nCoatUsed, c.coatUsed + (bought ? 4 : 0));
        // Only a completed purchase uses up the day; after a refusal the player may still buy.
        EXPECT_EQ(CanBuyGun(game.doc), !bought);
    }
}

TEST(GunShop, AveragesAndSalesAtTheShopPrice) {
    Game game;
    game.doc.SetMoney(100000, 0, 0);
    OpenGunShop(game.doc);
    EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\Store.wav"});
    game.HoldGuns(1, 1, 350); // from a daily offer
    BuyGun(game.doc, 1);
    // (350 + 3500) / 2 = 1925, so the cheap gun from the offer lowers the average.
    EXPECT_EQ(game.doc.m_aGunHeld[1], (GunHolding{1925, 2}));
    BuyGun(game.doc, 0);
    EXPECT_EQ(game.doc.m_aGunHeld[0].nCount, 0) << "one purchase a day";
    EXPECT_EQ(GunHoldingRows(game.doc), std::vector<int>{1});

    // The first answer is for the sale, the second for the drop. Asking to drop 5 with one gun
    // left removes just that one.
    game.host.amounts = {1, 5};
    SellGuns(game.doc, 1);
    EXPECT_EQ(game.doc.m_aGunHeld[1], (GunHolding{1925, 1}));
    // The sale pays the shop price of 3500, not the average of 1925.
    EXPECT_EQ(game.doc.m_nCash, 100000 - 3500 + 3500);
    EXPECT_EQ(game.doc.m_nCoatUsed, 4);
    EXPECT_FALSE(CanBuyGun(game.doc)) << "selling does not reopen buying";
    DropGuns(game.doc, 1);
    // The average goes back to 0 with the last gun, unlike drugs lost to an event, which keep
    // theirs.
    EXPECT_EQ(game.doc.m_aGunHeld[1], (GunHolding{0, 0}));
    EXPECT_EQ(game.doc.m_nCash, 100000);
    EXPECT_EQ(game.doc.m_nGuns, 0);
    EXPECT_EQ(game.doc.m_nCoatUsed, 0);
    EXPECT_FALSE(CanSellGuns(game.doc));
    EXPECT_TRUE(GunHoldingRows(game.doc).empty());

    ASSERT_EQ(game.host.requests.size(), 2u);
    EXPECT_EQ(game.host.requests[0].strCaption, L"Sell Guns");
    EXPECT_EQ(game.host.requests[0].strInfo, L"\nYou are carrying 2");
    EXPECT_EQ(game.host.requests[0].strPrompt, L"How many do you sell?");
    EXPECT_EQ(game.host.requests[0].nMax, 2);
    EXPECT_EQ(game.host.requests[1].strCaption, L"Drop Guns");
    EXPECT_EQ(game.host.requests[1].strPrompt, L"How many do you drop?");
    EXPECT_EQ(game.host.sounds.size(), 1u) << "dropping makes no sound";
}

TEST(GunShop, SaleNearTheTopOffersTheGunsWhosePayoutFits) {
    Game game;
    // There is room for 7100 more, which covers two sales at 3500 but not three, so 2 of the 3
    // guns are offered and 100 of room remains.
    game.doc.SetMoney(INT_MAX - 7100, 0, 0);
    game.HoldGuns(1, 3, 3500);
    game.host.amounts = {2};
    SellGuns(game.doc, 1);
    ASSERT_EQ(game.host.requests.size(), 1u);
    EXPECT_EQ(game.host.requests[0].nMax, 2);
    EXPECT_EQ(game.doc.m_nCash, INT_MAX - 100);
    EXPECT_EQ(game.doc.m_aGunHeld[1].nCount, 1);
    EXPECT_EQ(game.doc.m_nCoatUsed, 4);
}

TEST(GunShop, GunsOfOneNameTradeAsThemselves) {
    Game game;
    game.doc.SetMoney(100000, 0, 0);
    // Guns are told apart by index and not by name: the purchase lands in row 3 at its price of
    // 3100, and row 1 stays empty.
    game.doc.m_aGun[3].strName = L".38";
    BuyGun(game.doc, 3);
    EXPECT_EQ(game.doc.m_aGunHeld[3], (GunHolding{3100, 1}));
    EXPECT_EQ(game.doc.m_aGunHeld[1].nCount, 0);
}
