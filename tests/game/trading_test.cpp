/*
 * Checks the trading rules without opening a window. A case sets prices, cash and coat on the doc
 * of a Game, queues the player's answers in host.amounts, calls a rule, then compares the doc and
 * what the host recorded. An answer of std::nullopt stands for a cancelled question. The default
 * game holds $2000 against a debt of 5500, so expected totals are cash minus 5500 unless SetMoney
 * sets other figures. The tables of trades build a new Game for each row, so no holding or queued
 * answer leaks into the next.
 */
#include "game/rules/trading.h"

#include "tests/game/game_fakes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Positions in the drug table, which index m_anPrice, m_anPriceState, m_aDrug and m_aDrugHeld
// alike.
constexpr int kAcid = 0, kCocaine = 1, kHeroin = 3;

} // namespace

// Prices and holdings are entered in reverse on purpose: the rows must come out by table index,
// not by order of entry. Heroin is carried but has no price, so it shows among the holdings and
// not in the sale list; drug 9 is the opposite case.
TEST(Trading, ListsShowPricedAndCarriedDrugsInTableOrder) {
    Game game;
    game.doc.m_anPrice[9] = 700;
    game.doc.m_anPrice[kAcid] = 1200;
    game.Hold(kHeroin, 2, 7000);
    game.Hold(kAcid, 1, 900);
    EXPECT_EQ(SaleRows(game.doc), (std::vector<int>{kAcid, 9}));
    EXPECT_EQ(HoldingRows(game.doc), (std::vector<int>{kAcid, kHeroin}));
    EXPECT_EQ(CashText(game.doc), L"Cash $2000");
    // Hold also fills the coat: 2 + 1 units give 3.
    EXPECT_EQ(CoatText(game.doc), L"Coat (3/100)");
}

// The most on offer is the smaller of what the cash pays for and what the coat has room for. In
// the third row $1000 at $50 pays for 20, but 95 of 100 places are taken, so 5 are offered. When
// both limits fail, as in the fifth row, the message about money wins.
TEST(Trading, BuyOffersWhatCashAndRoomAllow) {
    const struct {
        int cash, price, coatUsed;
        std::wstring refusal;
        int most;
    } cases[] = {
        {1000, 1000, 0, L"", 1},
        {999, 1000, 0, L"You can not afford this drug", 0},
        {20 * 50, 50, 95, L"", 5},
        {1000, 50, 100, L"You have no more room!", 0},
        {0, 50, 100, L"You can not afford this drug", 0},
        {1000, 0, 0, L"You can not afford this drug", 0}, // off the market: no division
    };
    for (const auto& c : cases) {
        Game game;
        game.doc.m_nCash = c.cash;
        game.doc.m_nCoatUsed = c.coatUsed;
        game.doc.m_anPrice[kCocaine] = c.price;
        // Only an accepted purchase reaches the question, so only then is an answer queued, and it
        // is a cancel.
        if (c.refusal.empty())
            game.host.amounts = {std::nullopt};
        BuyDrug(game.doc, kCocaine);
        if (!c.refusal.empty()) {
            EXPECT_EQ(game.host.messages, std::vector{c.refusal});
            EXPECT_TRUE(game.host.requests.empty());
            continue;
        }
        ASSERT_EQ(game.host.requests.size(), 1u);
        const QuantityRequest& r = game.host.requests[0];
        EXPECT_EQ(r.strCaption, L"Buying Cocaine");
        // The figure after "You can afford" is already capped by the room, so the third row reads
        // 5 and not 20.
        EXPECT_EQ(r.strInfo, L"You can afford " + std::to_wstring(c.most) +
                                 L"\nYou have enough room for " +
                                 std::to_wstring(100 - c.coatUsed));
        EXPECT_EQ(r.strPrompt, L"How many do you buy?");
        EXPECT_EQ(r.nMax, c.most);
        EXPECT_FALSE(r.bSale);
        EXPECT_EQ(game.doc.m_nCash, c.cash) << "cancelled";
    }
}

// The new average is the total paid over the total units, rounded down: (10 * 100 + 5 * 130) / 15
// = 110, and (4 * 100 + 3 * 101) / 7 = 703 / 7 gives 100. With nothing carried before, it is
// simply today's price.
TEST(Trading, BuyingAveragesThePricePaid) {
    const struct {
        int units, avg, bought, price, newAvg;
    } cases[] = {{10, 100, 5, 130, 110}, {4, 100, 3, 101, 100}, {0, 0, 7, 55, 55}};
    for (const auto& c : cases) {
        Game game;
        game.doc.SetMoney(10000, 0, 5500);
        game.Hold(kHeroin, c.units, c.avg);
        game.doc.m_anPrice[kHeroin] = c.price;
        game.host.amounts = {c.bought};
        BuyDrug(game.doc, kHeroin);
        EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin].nUnits, c.units + c.bought);
        EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin].nAvgPrice, c.newAvg);
        EXPECT_EQ(game.doc.m_nCash, 10000 - c.bought * c.price);
        // The total must follow the cash within the same purchase, with the debt of 5500 taken
        // off.
        EXPECT_EQ(game.doc.m_nTotal, game.doc.m_nCash - 5500);
        EXPECT_EQ(game.doc.m_nCoatUsed, c.units + c.bought);
    }
}

// Every row starts with 10 units bought at 100 and $2000 in cash, so selling 4 at 150 gives 2000 +
// 600 = 2600. An answer of 25 is cut to the 10 carried and pays 1500.
TEST(Trading, SellAtTodaysPriceWhateverItIs) {
    const struct {
        int price, sold, units, avg, cash;
    } cases[] = {
        {150, 4, 6, 100, 2600}, // part: the average stays
        {150, 10, 0, 0, 3500},  // all: the row goes with its average
        {150, 25, 0, 0, 3500},  // at most what is carried
        {0, 3, 7, 100, 2000},   // off today's market: $0
    };
    for (const auto& c : cases) {
        Game game;
        game.Hold(kAcid, 10, 100);
        game.doc.m_anPrice[kAcid] = c.price;
        game.host.amounts = {c.sold};
        SellDrug(game.doc, kAcid);
        const QuantityRequest& r = game.host.requests.at(0);
        EXPECT_EQ(r.strCaption, L"Selling Acid");
        EXPECT_EQ(r.strInfo, L"You are carrying 10");
        // The limit offered is 10 even in the row that answers 25, so the cut is made by SellDrug
        // itself and does not rely on the dialog.
        EXPECT_EQ(r.nMax, 10);
        EXPECT_TRUE(r.bSale);
        EXPECT_EQ(r.nPrice, c.price);
        EXPECT_EQ(r.nAvgPrice, 100);
        EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nUnits, c.units);
        EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nAvgPrice, c.avg);
        EXPECT_EQ(game.doc.m_nCoatUsed, c.units);
        EXPECT_EQ(game.doc.m_nCash, c.cash);
        EXPECT_EQ(game.doc.m_nTotal, c.cash - 5500);
    }
}

// Near the ends of the 32-bit range a sale offers only the units whose payout the cash can
// take, and pays every unit it takes.
TEST(Trading, SalesNearTheEndsOfTheRangeOfferWhatFitsAndPayItAll) {
    // With INT_MAX - 250000 in cash and a price of 100000, two payouts fit and a third would
    // overflow, so 2 are offered and 8 stay. A negative price meets the lower end the same way:
    // from INT_MIN + 100, two units at -49 take 98 and leave INT_MIN + 2.
    const struct {
        int cash, price;
        bool drag;
        // Empty for a drag, which never asks, and for a sale where not even one unit fits, which
        // must not ask either.
        std::optional<int> offered;
        int cashAfter, unitsLeft;
    } cases[] = {
        {1073740823, 100000, false, 10, 1074740823, 0},
        {INT_MAX - 250000, 100000, false, 2, INT_MAX - 50000, 8},
        {INT_MAX - 250000, 100000, true, std::nullopt, INT_MAX - 50000, 8},
        {INT_MIN + 100, -49, false, 2, INT_MIN + 2, 8},
        {-5, -49, true, std::nullopt, -495, 0},
        {INT_MAX, 100, false, std::nullopt, INT_MAX, 10},
    };
    for (const auto& c : cases) {
        Game game;
        // With no debt the total equals the cash, so the total is checked at the ends of the range
        // too.
        game.doc.SetMoney(c.cash, 0, 0);
        game.Hold(kCocaine, 10, 1);
        game.doc.m_anPrice[kCocaine] = c.price;
        if (c.drag) {
            SellAllByDrag(game.doc, kCocaine);
        } else {
            if (c.offered)
                game.host.amounts = {*c.offered};
            SellDrug(game.doc, kCocaine);
            ASSERT_EQ(game.host.requests.size(), c.offered ? 1u : 0u) << c.cash;
            if (c.offered) {
                EXPECT_EQ(game.host.requests[0].nMax, *c.offered) << c.cash;
            }
        }
        EXPECT_EQ(game.doc.m_nCash, c.cashAfter) << c.cash;
        EXPECT_EQ(game.doc.m_aDrugHeld[kCocaine].nUnits, c.unitsLeft) << c.cash;
        EXPECT_EQ(game.doc.m_nCoatUsed, c.unitsLeft) << c.cash;
        EXPECT_EQ(game.doc.m_nTotal, c.cashAfter) << c.cash;
    }
}

// The police come when the draw is below m_nDropProb: 29 against 30 brings them, 30 does not.
// DropDrug returns true only if the chase leaves the player without health. The last row would set
// the health to 0, but no chase runs, so the game goes on.
TEST(Trading, DropMayBringThePolice) {
    const struct {
        int dropProb, draw;
        bool police;
        int healthAfterChase;
        bool ends;
    } cases[] = {{100, 99, true, 40, false},
                 {1, 0, true, 40, false},
                 {1, 1, false, 40, false},
                 {30, 29, true, 0, true},
                 {30, 30, false, 0, false}};
    for (const auto& c : cases) {
        Game game;
        game.doc.m_nDropProb = c.dropProb;
        game.Hold(kAcid, 10, 100);
        game.host.amounts = {4};
        game.random.Add({{0, 100, c.draw}});
        // The second draw, from 1 to 5, is made only once the police are coming.
        if (c.police)
            game.random.Add({{1, 5, 2}});
        // Replaces the chase with its outcome: the rule reads the health from the doc afterwards.
        game.host.chase = [&](CKStallDoc& doc, int) { doc.m_nHealth = c.healthAfterChase; };
        EXPECT_EQ(DropDrug(game.doc, kAcid), c.ends);
        const QuantityRequest& r = game.host.requests.at(0);
        EXPECT_EQ(r.strCaption, L"Dropping Acid");
        EXPECT_EQ(r.strInfo, L"\nYou are carrying 10");
        EXPECT_EQ(r.strPrompt, L"How many do you drop?");
        EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\dump.wav"});
        EXPECT_EQ(game.host.chases.size(), c.police ? 1u : 0u);
        EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nUnits, 6);
        EXPECT_EQ(game.doc.m_nCoatUsed, 6);
        EXPECT_EQ(game.doc.m_nCash, 2000);
    }

    Game game; // dropping everything takes the average too; a cancel drops nothing
    game.Hold(kAcid, 3, 100);
    // The first drop is cancelled and keeps all 3 units. The second asks for 9 and is cut to the 3
    // carried.
    game.host.amounts = {std::nullopt, 9};
    EXPECT_FALSE(DropDrug(game.doc, kAcid));
    EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nUnits, 3);
    game.random.Add({{0, 100, 99}});
    DropDrug(game.doc, kAcid);
    EXPECT_EQ(game.doc.m_aDrugHeld[kAcid], (DrugHolding{0, 0}));
}

// $2000 at $300 pays for 6, but there is room for 4, so the drag spends 1200 and leaves 800.
TEST(Trading, DragBuysTheMostOrSellsAllWithoutAsking) {
    Game game;
    game.doc.m_anPrice[kHeroin] = 300;
    game.doc.m_nCoatUsed = 96;
    BuyMaxByDrag(game.doc, kHeroin);
    EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin], (DrugHolding{300, 4}));
    EXPECT_EQ(game.doc.m_nCash, 800);

    BuyMaxByDrag(game.doc, kHeroin); // no room: nothing, and no message
    // The coat is emptied by hand so that the price of 801 against $800 is the only thing in the
    // way.
    game.doc.m_nCoatUsed = 0;
    game.doc.m_anPrice[kCocaine] = 801;
    BuyMaxByDrag(game.doc, kCocaine); // too dear: the same
    BuyMaxByDrag(game.doc, kAcid);    // off the market
    EXPECT_EQ(game.doc.m_nCash, 800);
    EXPECT_TRUE(game.host.messages.empty());

    // Puts back the 4 places the heroin takes, so that the sale brings the count to exactly 0. At
    // a price of 0 the units go for nothing.
    game.doc.m_nCoatUsed = 4;
    game.doc.m_anPrice[kHeroin] = 0;
    SellAllByDrag(game.doc, kHeroin);
    EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin], (DrugHolding{0, 0}));
    EXPECT_EQ(game.doc.m_nCoatUsed, 0);
    EXPECT_EQ(game.doc.m_nCash, 800);
    EXPECT_TRUE(game.host.requests.empty());
}

// Trades and colours must go by table index, since a lookup by name would find the first "Acid"
// and trade the wrong drug.
TEST(Trading, DrugsOfOneNameTradeAsThemselves) {
    Game game;
    game.doc.m_aDrug[kHeroin].strName = L"Acid";
    game.doc.m_anPrice[kAcid] = 1000;
    game.doc.m_anPrice[kHeroin] = 500;
    game.doc.m_anPriceState[kHeroin] = 1;
    game.host.amounts = {2};
    BuyDrug(game.doc, kHeroin);
    EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin], (DrugHolding{500, 2}));
    EXPECT_EQ(game.doc.m_aDrugHeld[kAcid].nUnits, 0);
    EXPECT_EQ(PriceColour(game.doc, kAcid), 0x000000u);
    EXPECT_EQ(PriceColour(game.doc, kHeroin), 0xFF0000u);
}

// Colours are packed with blue in the high byte and red in the low one, so state 1 is blue and
// state 2 is red.
TEST(Trading, PriceColoursByState) {
    Game game;
    const std::pair<int, std::uint32_t> cases[] = {{0, 0x000000}, {1, 0xFF0000}, {2, 0x0000FF}};
    for (const auto& [state, colour] : cases) {
        game.doc.m_anPriceState[kAcid] = state;
        EXPECT_EQ(PriceColour(game.doc, kAcid), colour) << state;
    }
}
