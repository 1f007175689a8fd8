/*
 * Drives the game's daily turn with scripted random draws and checks what it does to the player. A
 * test queues draws as a low bound, a high bound and the value to hand out, sets up game.doc,
 * calls one rule, then reads the document and what the fake host recorded. The queue order
 * matters, because it mirrors the order in which the rules ask for numbers. The path covered runs
 * from the daily roll to an offer, a random event or the police, and then to the market that
 * ResetGame and TravelTo draw afterwards.
 */
#include "tests/game/game_fakes.h"
#include "tests/game/market_script.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Indexes into the document's drug arrays, such as m_aDrugHeld and m_anPrice. Draws from {0, 12}
// hand out the same numbers.
constexpr int kAcid = 0, kCocaine = 1, kHeroin = 3, kEcstasy = 4, kGhb = 7;

// A roll of 75 leaves the day quiet, while 76 starts an event in the tests below. The parameter n
// is the upper bound that the rule asks for, which depends on net worth.
void ScriptNoEvent(Game& game, int n = 100) {
    game.random.Add({{0, n, 75}});
}

// Four drugs on Midtown's market.
void ScriptMidtownMarket(Game& game) {
    // The pairs are drug index and price. Later tests look for heroin's 9000 as proof that the
    // market was drawn.
    ScriptQuietMarket(game, 3, {{kAcid, 2000}, {kHeroin, 9000}, {kGhb, 1500}, {10, 100}});
}

} // namespace

TEST(DailyEvent, EventChanceGrowsWithNetWorth) {
    // The limits are strict: 1000000 still rolls out of 100 and 1000001 rolls out of 115, and the
    // step to 130 comes just above 3000000. The quiet roll stays at 75, so a wider range makes an
    // event likelier.
    const std::pair<int, int> cases[] = {
        {-3500, 100}, {1000000, 100}, {1000001, 115}, {3000000, 115}, {3000001, 130}};
    for (const auto& [total, n] : cases) {
        Game game;
        game.doc.SetMoney(total, 0, 0);
        ScriptNoEvent(game, n);
        game.doc.RollDailyEvent();
        EXPECT_TRUE(game.random.done()) << total;
    }
}

TEST(DailyEvent, DrawPicksOfferEventOrPolice) {
    {
        Game game; // 32: an offer, here of a coat the player declines
        // In order: is there an event, which kind, coat or gun, and the price of the coat.
        game.random.Add({{0, 100, 76}, {0, 100, 32}, {0, 100, 0}, {200, 300, 250}});
        game.host.answers = {false};
        game.doc.RollDailyEvent();
        EXPECT_EQ(game.host.questions.size(), 1u);
    }
    {
        Game game; // 33 and 49: a random event, here one of nothing happening
        // 33 and 49 are the two ends of the random event range. The third draw, 62, lands where
        // RandomEvent does nothing, so no message appears.
        for (const int r : {33, 49}) {
            game.random.Add({{0, 100, 76}, {0, 100, r}, {0, 100, 62}});
            game.doc.RollDailyEvent();
        }
        EXPECT_TRUE(game.host.messages.empty());
    }
    {
        Game game; // 50: the police
        // The last draw is the number of cops, which is passed on to the host's chase.
        game.random.Add({{0, 100, 76}, {0, 100, 50}, {1, 5, 3}});
        game.doc.RollDailyEvent();
        EXPECT_EQ(game.host.chases, std::vector<int>{3});
    }
}

TEST(OfferPurchase, Coat) {
    Game game;
    // 49 is the last roll that offers a coat; from 50 on it is a gun.
    game.random.Add({{0, 100, 49}, {200, 300, 250}});
    game.host.answers = {true};
    game.doc.OfferPurchase();
    EXPECT_EQ(game.host.questions,
              std::vector<std::wstring>{L"Would you like to buy a bigger trenchcoat for $250?"});
    EXPECT_EQ(game.doc.m_nCoatSize, 120);
    EXPECT_EQ(game.doc.m_nCash, 1750);
    // A new game has 2000 in cash and 5500 in debt, so paying 250 moves the total from -3500 to
    // -3750.
    EXPECT_EQ(game.doc.m_nTotal, -3750);

    // Forget clears the host's records but not the document, so the coat stays at 120. The price
    // has to be drawn before it can be compared with the cash: 249 is one short of 250, and no
    // question is asked.
    game.Forget();
    game.doc.m_nCash = 249;
    game.random.Add({{0, 100, 0}, {200, 300, 250}});
    game.doc.OfferPurchase();
    EXPECT_TRUE(game.host.questions.empty());
    EXPECT_EQ(game.doc.m_nCoatSize, 120);
}

// Coats grow without a cap the game sets, until the size would leave the 32-bit range.
TEST(OfferPurchase, CoatsGrowUntilTheSizeWouldLeaveTheRange) {
    // A coat adds 20. From INT_MAX - 20 the new size is exactly INT_MAX and still fits; from
    // INT_MAX - 19 it would overflow, so there is no offer and the cash stays at 2000.
    const struct {
        int size;
        bool offered;
    } cases[] = {{9981, true}, {10000, true}, {INT_MAX - 20, true}, {INT_MAX - 19, false}};
    for (const auto& c : cases) {
        Game game;
        game.doc.m_nCoatSize = c.size;
        game.random.Add({{0, 100, 10}, {200, 300, 250}});
        if (c.offered)
            game.host.answers = {true};
        game.doc.OfferPurchase();
        EXPECT_EQ(game.host.questions.size(), c.offered ? 1u : 0u) << c.size;
        EXPECT_EQ(game.doc.m_nCoatSize, c.offered ? c.size + 20 : c.size);
        EXPECT_EQ(game.doc.m_nCash, c.offered ? 1750 : 2000);
    }
}

TEST(OfferPurchase, GunAtATenthOfItsPrice) {
    Game game;
    game.HoldGuns(0, 1, 3000);
    game.random.Add({{0, 100, 50}, {0, 4, 0}});
    game.host.answers = {true};
    game.doc.OfferPurchase();
    EXPECT_EQ(game.host.questions,
              std::vector<std::wstring>{L"Would you like to buy a Derringer for $300?"});
    EXPECT_EQ(game.doc.m_nCash, 1700);
    EXPECT_EQ(game.doc.m_aGunHeld[0].nCount, 2);
    // The average covers both guns: (3000 + 300) / 2 = 1650.
    EXPECT_EQ(game.doc.m_aGunHeld[0].nAvgPrice, 1650);
    EXPECT_EQ(game.doc.m_nGuns, 2);
    // A gun takes 4 units of coat space.
    EXPECT_EQ(game.doc.m_nCoatUsed, 8);

    // Declined, unaffordable or without room for it: nothing changes.
    game.host.answers = {false};
    game.random.Add({{0, 100, 99}, {0, 4, 1}});
    game.doc.OfferPurchase();
    // Gun 1 is offered at 350, so this is one short.
    game.doc.m_nCash = 349;
    game.random.Add({{0, 100, 99}, {0, 4, 1}});
    game.doc.OfferPurchase();
    game.doc.m_nCash = 5000;
    // 97 + 4 = 101, one more than the coat of 100 holds.
    game.doc.m_nCoatUsed = 97;
    game.random.Add({{0, 100, 99}, {0, 4, 1}});
    game.doc.OfferPurchase();
    // One question for the Derringer bought and one for the gun declined. The last two tries end
    // before asking.
    EXPECT_EQ(game.host.questions.size(), 2u);
    EXPECT_EQ(game.doc.m_nGuns, 2);
    EXPECT_EQ(game.doc.m_aGunHeld[1].nCount, 0);
}

TEST(RandomEvent, MuggingDividesBy1001WithoutOverflow) {
    // What is left is cash * draw / 1001, rounded down: 1000 * 80 / 1001 gives 79. For 25000000
    // and 94 the product is 2350000000, beyond INT_MAX, so it must be formed in a wider type to
    // give 2347652.
    const struct {
        int cash, draw, left;
    } cases[] = {{1000, 80, 79}, {25000000, 80, 1998001}, {25000000, 94, 2347652}, {0, 90, 0}};
    for (const auto& c : cases) {
        Game game;
        // With messages off the text still reaches the log, but the host shows nothing.
        game.doc.m_bShowMessages = 0;
        game.doc.SetMoney(c.cash, 0, 0);
        game.random.Add({{0, 100, 9}, {80, 95, c.draw}});
        game.doc.RandomEvent();
        EXPECT_EQ(game.doc.m_nCash, c.left) << c.cash;
        EXPECT_EQ(game.doc.m_nTotal, c.left);
        EXPECT_EQ(game.host.log, L"You were mugged in the subway!\r\n");
        EXPECT_TRUE(game.host.messages.empty());
    }
}

TEST(PickHeldDrug, FirstOfFiveDrawsHoldingEnough) {
    Game game;
    // With nothing held the search gives up after five draws and returns -1.
    game.random.Add({{0, 12, 0}, {0, 12, 1}, {0, 12, 2}, {0, 12, 3}, {0, 12, 4}});
    EXPECT_EQ(game.doc.PickHeldDrug(3), -1);

    game.Hold(kCocaine, 2);
    game.Hold(kHeroin, 3);
    // Cocaine comes up first, but its 2 units are fewer than the 3 asked for, so the search goes
    // on; heroin with exactly 3 is enough.
    game.random.Add({{0, 12, kCocaine}, {0, 12, kHeroin}});
    EXPECT_EQ(game.doc.PickHeldDrug(3), kHeroin);
}

TEST(RandomEvent, GoodsFoundGivenOrLost) {
    // Five misses, which PickHeldDrug uses up before the event falls back to a gift or a find.
    const std::vector<Draw> noneHeld = {{0, 12, 0}, {0, 12, 1}, {0, 12, 2}, {0, 12, 3}, {0, 12, 4}};
    auto join = [](std::vector<Draw> a, const std::vector<Draw>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> held; // drug, units
        int coatSize;
        std::vector<Draw> draws;
        std::wstring text;
        std::vector<std::pair<int, int>> after; // drug, units
        int coatUsed;
    };
    // The first draw of a row picks the event: 10 to 29 a friend, 30 to 49 dogs or a find, 50 to
    // 59 brownies. The quantity comes before the drug because PickHeldDrug needs it. A find draws
    // a second quantity, so the 3 is dropped and 6 are found. The friend's room check applies even
    // to a drug already held: 97 + 4 exceeds 100. Brownies use hashish on a tie and take no more
    // than is held, so a draw of 5 against one pot leaves 0.
    const Case cases[] = {
        {"friend without room, nothing held",
         {},
         4,
         join(join({{0, 100, 10}, {3, 7, 5}}, noneHeld), {{0, 12, kEcstasy}}),
         L"Your friend tries to give you 5 Ecstasy, but you don't have enough room!",
         {{kEcstasy, 0}},
         0},
        {"friend without room keeps what is held",
         {{kGhb, 97}},
         100,
         {{0, 100, 29}, {3, 7, 4}, {0, 12, kGhb}},
         L"Your friend tries to give you 4 GHB, but you don't have enough room!",
         {{kGhb, 97}},
         97},
        {"friend gives",
         {},
         100,
         join(join({{0, 100, 20}, {3, 7, 4}}, noneHeld), {{0, 12, kHeroin}}),
         L"You meet a friend! He gives you 4 Heroin",
         {{kHeroin, 4}},
         4},
        {"friend takes",
         {{kPot, 10}},
         100,
         {{0, 100, 20}, {3, 7, 4}, {0, 12, 5}, {0, 12, kPot}},
         L"You meet a friend! You give him 4 Pot",
         {{kPot, 6}},
         6},
        {"find",
         {},
         100,
         join(join({{0, 100, 30}, {3, 7, 3}}, noneHeld), {{0, 12, kAcid}, {3, 7, 6}}),
         L"You find 6 Acid on a dead dude in the subway!",
         {{kAcid, 6}},
         6},
        {"find without room",
         {},
         5,
         join(join({{0, 100, 30}, {3, 7, 3}}, noneHeld), {{0, 12, kAcid}, {3, 7, 6}}),
         L"You find 6 Acid on a dead dude in the subway, but you don't have room for it!",
         {{kAcid, 0}},
         0},
        {"dogs",
         {{kCocaine, 10}},
         100,
         {{0, 100, 49}, {3, 7, 4}, {0, 12, kCocaine}, {3, 7, 5}},
         L"Police dogs chase you for 5 blocks! You dropped some Cocaine!  That's a drag, man!",
         {{kCocaine, 6}},
         6},
        {"brownies of hashish on a tie",
         {{kHashish, 4}, {kPot, 4}},
         100,
         {{0, 100, 50}, {2, 6, 3}},
         L"Your mama made brownies with some of your Hashish!  They were great!",
         {{kHashish, 1}, {kPot, 4}},
         5},
        {"brownies of the last pot",
         {{kPot, 1}},
         100,
         {{0, 100, 59}, {2, 6, 5}},
         L"Your mama made brownies with some of your Pot!  They were great!",
         {{kPot, 0}},
         0},
        {"brownies of neither", {{kAcid, 3}}, 100, {{0, 100, 55}}, L"", {{kAcid, 3}}, 3},
        {"quiet day", {{kAcid, 3}}, 100, {{0, 100, 64}}, L"", {{kAcid, 3}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.doc.m_nCoatSize = c.coatSize;
        // The 50 is the average price. It must survive the event even when the last unit is gone,
        // as with the single pot.
        for (const auto& [drug, units] : c.held)
            game.Hold(drug, units, 50);
        for (const Draw& d : c.draws)
            game.random.Add({d});
        game.doc.RandomEvent();
        EXPECT_EQ(game.host.log, c.text.empty() ? L"" : c.text + L"\r\n");
        EXPECT_EQ(game.host.messages,
                  c.text.empty() ? std::vector<std::wstring>{} : std::vector{c.text});
        for (const auto& [drug, units] : c.after)
            EXPECT_EQ(game.doc.m_aDrugHeld[drug].nUnits, units);
        EXPECT_EQ(game.doc.m_nCoatUsed, c.coatUsed);
        for (const auto& [drug, units] : c.held)
            EXPECT_EQ(game.doc.m_aDrugHeld[drug].nAvgPrice, 50) << "averages stay";
        EXPECT_EQ(game.doc.m_nCash, 2000);
    }
}

TEST(RandomEvent, StopCostsUnlessCashIsShort) {
    Game game;
    // 65 is the first roll that makes a stop. The 7 is its cost and the 2 picks what is smoked or
    // drunk.
    game.random.Add({{0, 100, 65}, {1, 10, 7}, {0, 5, 2}});
    game.doc.RandomEvent();
    EXPECT_EQ(game.host.messages, std::vector<std::wstring>{L"You stopped to smoke a cigar"});
    EXPECT_EQ(game.doc.m_nCash, 1993);
    EXPECT_EQ(game.doc.m_nTotal, -3507);

    game.Forget();
    // 6 does not cover the cost of 7, so nothing is charged and the text changes.
    game.doc.SetMoney(6, 0, 0);
    game.random.Add({{0, 100, 99}, {1, 10, 7}, {0, 5, 4}});
    game.doc.RandomEvent();
    EXPECT_EQ(game.host.messages,
              std::vector<std::wstring>{
                  L"You would have liked to smoke a cigarette, but you don't have the cash!"});
    EXPECT_EQ(game.doc.m_nCash, 6);
}

TEST(ResetGame, StartsFreshThenEventThenMarket) {
    Game game;
    // Leftovers of a played game, set to values a fresh one does not have. The district, the
    // player's name and the renamed drug must survive the reset.
    game.doc.m_nDistrict = 3;
    game.Hold(kAcid, 10, 900);
    game.HoldGuns(2, 1, 2900);
    game.doc.m_anPrice.fill(77);
    game.doc.m_anPriceState.fill(1);
    game.doc.SetMoney(1, 2, 3);
    game.doc.m_nDay = 12;
    game.doc.m_nHealth = 40;
    game.doc.m_nCoatSize = 140;
    game.doc.m_bCanBorrow = game.doc.m_bCanBuyGun = 0;
    game.doc.m_bGameOver = 1;
    game.doc.m_strPlayerName = L"Joe";
    game.doc.m_aDrug[5].strName = L"Mine";

    // A stop as the day's event, then a market with a cheap-acid event and three prices.
    game.random.Add({{0, 100, 80}, {0, 100, 40}, {0, 100, 70}, {1, 10, 1}, {0, 5, 0}});
    game.random.Add({{0, 100, 0}, {0, 100, 99}, {0, 100, 99}, {0, 12, kAcid}, {1000, 4400, 1200}});
    // Acid already has its event price here, 1200 brought down to 300, so drawing it again asks
    // for no new price and goes straight on to another drug.
    game.random.Add({{4, 10, 4}, {0, 12, kAcid}, {0, 12, kHeroin}, {5500, 13000, 9000}});
    game.random.Add({{0, 12, kGhb}, {1000, 2500, 1500}, {0, 12, 10}, {90, 250, 100}});
    game.doc.ResetGame();

    const CKStallDoc& d = game.doc;
    EXPECT_EQ(game.host.log, L"You stopped to have a beer\r\n"
                             L"The market is flooded with cheap home-made acid!\r\n\r\n");
    EXPECT_EQ(d.m_aDrugHeld[kAcid].nUnits, 0);
    EXPECT_EQ(d.m_aDrugHeld[kAcid].nAvgPrice, 0);
    EXPECT_EQ(d.m_aGunHeld[2].nCount, 0);
    EXPECT_EQ(d.m_aGunHeld[2].nAvgPrice, 0);
    EXPECT_EQ(d.m_nGuns, 0);
    // 2000 less 1 for the beer. If the money were reset after the event, this would be 2000.
    EXPECT_EQ(d.m_nCash, 1999);
    EXPECT_EQ(d.m_nBank, 0);
    EXPECT_EQ(d.m_nDebt, 5500);
    EXPECT_EQ(d.m_nTotal, -3501);
    EXPECT_EQ(d.m_nCoatSize, 100);
    EXPECT_EQ(d.m_nCoatUsed, 0);
    EXPECT_EQ(d.m_nHealth, 100);
    EXPECT_EQ(d.m_nDay, 1);
    EXPECT_EQ(d.m_nDistrict, 3);
    EXPECT_EQ(d.m_bCanBorrow, 1);
    EXPECT_EQ(d.m_bCanBuyGun, 1);
    EXPECT_EQ(d.m_bGameOver, 0);
    EXPECT_EQ(d.m_anPrice, (std::array<int, 12>{300, 0, 0, 9000, 0, 0, 0, 1500, 0, 0, 100, 0}));
    EXPECT_EQ(d.m_anPriceState, (std::array<int, 12>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.m_strPlayerName, L"Joe");
    EXPECT_EQ(d.m_aDrug[5].strName, L"Mine");
    EXPECT_EQ(d.m_nMaxDays, 30);
}

TEST(ResetGame, AFatalFirstDayEncounterStillGetsTheDaysMarket) {
    Game game;
    game.doc.m_nDistrict = 3;
    // The chase kills the player, yet ResetGame still draws the market. TravelTo stops in the same
    // situation.
    game.host.chase = [](CKStallDoc& doc, int) { doc.m_nHealth = 0; };
    game.random.Add({{0, 100, 76}, {0, 100, 50}, {1, 5, 2}});
    ScriptMidtownMarket(game);
    game.doc.ResetGame();
    EXPECT_EQ(game.host.chases, std::vector<int>{2});
    EXPECT_EQ(game.doc.m_nHealth, 0);
    EXPECT_EQ(game.doc.m_nDay, 1);
    EXPECT_EQ(game.doc.m_anPrice[kHeroin], 9000);
    EXPECT_EQ(game.doc.m_bGameOver, 0);
}

TEST(TravelTo, InterestThenEventThenMarket) {
    // Debt grows by 10% and the bank by 5%, both rounded down: 5501 becomes 6051, and 19 earns
    // nothing. Results beyond INT_MAX stop at INT_MAX.
    const struct {
        int debt, bank, newDebt, newBank;
    } cases[] = {{5500, 1000, 6050, 1050},
                 {5501, 19, 6051, 19},
                 {0, 0, 0, 0},
                 {1860067861, 1100000000, 2046074647, 1155000000},
                 {2000000000, 2100000000, INT_MAX, INT_MAX},
                 {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        Game game;
        game.doc.SetMoney(100, c.bank, c.debt);
        game.doc.m_nDay = 4;
        game.doc.m_bCanBorrow = game.doc.m_bCanBuyGun = 0;
        game.doc.m_nDistrict = 3;
        // The roll must use the balances after interest. With a debt of 2000000000 and a bank of
        // 2100000000 the worth beforehand is 100000100, which would roll out of 130; afterwards
        // both sit at INT_MAX, the worth is 100 and the roll is out of 100.
        ScriptNoEvent(game,
                      std::int64_t{game.doc.m_nCash} + c.newBank - c.newDebt > 3000000 ? 130 : 100);
        ScriptMidtownMarket(game);
        game.doc.TravelTo(3);
        EXPECT_EQ(game.doc.m_nDebt, c.newDebt);
        EXPECT_EQ(game.doc.m_nBank, c.newBank);
        EXPECT_EQ(game.doc.m_nTotal, 100 + std::int64_t{c.newBank} - c.newDebt);
        EXPECT_EQ(game.doc.m_nDay, 5);
        EXPECT_EQ(game.doc.m_bCanBorrow, 1);
        EXPECT_EQ(game.doc.m_bCanBuyGun, 1);
        EXPECT_EQ(game.doc.m_anPrice[kHeroin], 9000);
    }
}

TEST(TravelTo, DayPastTheLastComesBackBeforeTheMarket) {
    // Adding a day to INT_MAX would overflow, so the day needs a guard there too. Both cases end
    // on day 30, the last one.
    for (const int day : {33, INT_MAX}) {
        Game game;
        game.doc.m_nDay = day;
        ScriptNoEvent(game);
        ScriptMidtownMarket(game);
        game.doc.TravelTo(3);
        EXPECT_EQ(game.doc.m_nDistrict, 3);
        EXPECT_EQ(game.doc.m_nDay, 30) << day;
    }
}

TEST(TravelTo, KilledOnTheWayKeepsYesterdaysMarket) {
    Game game;
    game.doc.m_anPrice[kAcid] = 1234;
    game.doc.m_nDay = 30;
    game.host.chase = [](CKStallDoc& doc, int) {
        doc.m_nHealth = 0;
        doc.m_nDay += 3;
    };
    // No market draws are queued, because TravelTo ends once the event leaves the player with no
    // health.
    game.random.Add({{0, 100, 99}, {0, 100, 50}, {1, 5, 1}});
    game.doc.TravelTo(2);
    EXPECT_EQ(game.doc.m_anPrice[kAcid], 1234);
    // 30 + 1 for the trip + 3 from the chase. The return to day 30 is skipped along with the
    // market.
    EXPECT_EQ(game.doc.m_nDay, 34);
}

TEST(StartCopEncounter, CopsByWealth) {
    // Wealth is cash plus bank less debt, summed in more than 32 bits since two INT_MAX balances
    // must not wrap. The limits are strict: 100000 still draws from {1, 5}, and 100001 draws from
    // {2, 8}.
    const struct {
        std::int64_t cash, bank, debt;
        int lo, hi;
    } cases[] = {
        {100000, 0, 0, 1, 5},   {100001, 0, 0, 2, 8},    {500001, 0, 0, 6, 12},
        {1000001, 0, 0, 7, 14}, {3000000, 1, 0, 11, 27}, {INT_MAX, INT_MAX, 0, 11, 27},
        {0, 0, INT_MAX, 1, 5},
    };
    for (const auto& c : cases) {
        Game game;
        game.doc.m_nCash = static_cast<int>(c.cash);
        game.doc.m_nBank = static_cast<int>(c.bank);
        game.doc.m_nDebt = static_cast<int>(c.debt);
        game.doc.m_nTotal = 0; // the wealth is counted afresh
        game.random.Add({{c.lo, c.hi, c.lo}});
        game.doc.StartCopEncounter();
        EXPECT_EQ(game.host.chases, std::vector<int>{c.lo});
    }
}
