/*
 * Checks how GenerateMarket turns random draws into a day's prices. Three draws set the number of
 * price events. Each event then draws its drug, a coin if the drug can go both ways, an
 * announcement if it is an expensive one, and a price. After that come the number of drugs on the
 * market, in which the event drugs count, and a drug and a price for each place still open. A
 * script must keep this order, because ScriptedRandom compares the range of every draw.
 */
#include "game/rules/money.h"
#include "tests/game/game_fakes.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAcid = 0, kCocaine = 1, kHeroin = 3, kEcstasy = 4, kXanax = 5, kSpecialK = 6,
              kSpeed = 10;

// A game in Midtown, whose market holds 4 to 9 drugs.
struct MidtownGame : Game {
    // The upper bound of a draw is left out, so this district's count shows up in the scripts as
    // R(4, 10).
    MidtownGame() { doc.m_nDistrict = 3; }
};

// The market's ordinary prices after its events: Midtown's lowest draw of 4 drugs, on drugs
// that never take an event, each at its lowest price.
void ScriptPlainPrices(Game& game, int events) {
    // The first 4 - events of these are used: one event leaves kXanax, 7 and 8 to be drawn.
    const int plain[] = {kXanax, 7, 8, 9};
    game.random.Add({{4, 10, 4}});
    for (int i = 0; i < 4 - events; ++i) {
        const DrugInfo& info = game.doc.m_aDrug[plain[i]];
        game.random.Add({{0, 12, plain[i]}, {info.nMinPrice, info.nMaxPrice, info.nMinPrice}});
    }
}

} // namespace

TEST(Market, EventCountFromThreeDraws) {
    // The limits are 70, 40 and 5, and the count stops at the first draw that misses its limit. So
    // 70, 0, 0 gives no event although the later draws are low, and 69, 40, 0 gives one.
    const struct {
        int d1, d2, d3, events;
    } cases[] = {{70, 0, 0, 0}, {69, 40, 0, 1}, {0, 39, 5, 2}, {0, 0, 4, 3}};
    const int expensive[] = {kCocaine, kHeroin, kSpecialK};
    const int plain[] = {kAcid, kHashish, kEcstasy, kXanax};
    for (const auto& c : cases) {
        MidtownGame game;
        // All three are drawn in each case, even when the first already rules out an event.
        game.random.Add({{0, 100, c.d1}, {0, 100, c.d2}, {0, 100, c.d3}});
        for (int i = 0; i < c.events; ++i) {
            const DrugInfo& drug = game.doc.m_aDrug[expensive[i]];
            // The draw from R(1, 3) picks the announcement, 1 for a bust and 2 for addicts; the
            // price is multiplied by 4 with either.
            game.random.Add({{0, 12, expensive[i]},
                             {1, 3, 1},
                             {drug.nMinPrice, drug.nMaxPrice, drug.nMinPrice}});
        }
        game.random.Add({{4, 10, 4}});
        for (int i = 0; i < 4 - c.events; ++i) {
            const DrugInfo& drug = game.doc.m_aDrug[plain[i]];
            game.random.Add({{0, 12, plain[i]}, {drug.nMinPrice, drug.nMaxPrice, drug.nMinPrice}});
        }
        game.doc.GenerateMarket();
        int onMarket = 0, withEvent = 0;
        for (int i = 0; i < kDrugCount; ++i) {
            // A comparison adds 1 when true, so these lines count the drugs with a price and those
            // with an event.
            onMarket += game.doc.m_anPrice[i] != 0;
            withEvent += game.doc.m_anPriceState[i] != 0;
        }
        EXPECT_EQ(onMarket, 4) << c.events;
        EXPECT_EQ(withEvent, c.events);
        // Cocaine is the first event drug and is not among the plain ones, so it has a price just
        // when there is an event.
        EXPECT_EQ(game.doc.m_anPrice[kCocaine], c.events > 0 ? 15000 * 4 : 0);
    }
}

TEST(Market, BustAnnouncedWithItsLineBreaks) {
    MidtownGame game;
    game.doc.m_anPrice[kSpeed] = 99; // yesterday's prices go
    game.doc.m_anPriceState[kSpeed] = 2;
    game.random.Add({{0, 100, 0}, {0, 100, 99}, {0, 100, 99}});
    // The price is drawn from the drug's usual range and then multiplied: 20000 * 4 = 80000.
    game.random.Add({{0, 12, kCocaine}, {1, 3, 1}, {15000, 29000, 20000}});
    // Cocaine already has its price, so this draw is dropped without a price draw and another drug
    // is drawn. With Acid, Hashish and Xanax the market reaches its 4.
    game.random.Add({{4, 10, 4}, {0, 12, kCocaine}, {0, 12, kAcid}, {1000, 4400, 1000}});
    game.random.Add({{0, 12, kHashish}, {480, 1280, 480}, {0, 12, kXanax}, {1500, 4400, 1500}});
    game.doc.GenerateMarket();
    const std::wstring bust = L"Cops made a big Cocaine bust! Prices are outrageous!\r\n";
    // The log gets an extra line break after the last event; the message box shows the
    // announcement alone.
    EXPECT_EQ(game.host.log, bust + L"\r\n");
    EXPECT_EQ(game.host.messages, std::vector<std::wstring>{bust});
    EXPECT_EQ(game.doc.m_anPrice,
              (std::array<int, 12>{1000, 80000, 480, 0, 0, 1500, 0, 0, 0, 0, 0, 0}));
    // State 1 marks an expensive event, and the 2 left from the day before is reset.
    EXPECT_EQ(game.doc.m_anPriceState, (std::array<int, 12>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Market, TwoEventsRedrawTakenAndUnflaggedDrugs) {
    MidtownGame game;
    // The third draw of 5 just misses its limit, so there are two events.
    game.random.Add({{0, 100, 69}, {0, 100, 39}, {0, 100, 5}});
    // Xanax takes no event and is drawn again. Ecstasy turns cheap at a quarter of its draw, 59 /
    // 4 = 14 rounded down. Its second draw, for the next event, is dropped because it already has
    // one.
    game.random.Add({{0, 12, kXanax}, {0, 12, kEcstasy}, {11, 60, 59}, {0, 12, kEcstasy}});
    game.random.Add({{0, 12, kSpeed}, {1, 3, 2}, {90, 250, 100}});
    // The ordinary places pass over both event drugs in the same way, so only Acid and Hashish
    // fill the two left of 4.
    game.random.Add({{4, 10, 4}, {0, 12, kEcstasy}, {0, 12, kAcid}, {1000, 4400, 1000}});
    game.random.Add({{0, 12, kSpeed}, {0, 12, kHashish}, {480, 1280, 500}});
    game.doc.GenerateMarket();
    EXPECT_EQ(game.host.log,
              L"Rival drug dealers raided a pharmacy and are selling cheap ecstasy!\r\n"
              L"Addicts are buying Speed at ridiculous prices!\r\n\r\n");
    EXPECT_EQ(game.doc.m_anPrice,
              (std::array<int, 12>{1000, 0, 500, 0, 14, 0, 0, 0, 0, 0, 400, 0}));
    EXPECT_EQ(game.doc.m_anPriceState, (std::array<int, 12>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(Market, DrugWithBothFlagsTakesEitherEvent) {
    // Below 50 the event is an expensive one, from 50 on a cheap one. The coin is tossed only for
    // a drug with both flags, which is why the other scripts have none.
    for (const int coin : {49, 50}) {
        MidtownGame game;
        game.doc.m_aDrug[kAcid].bExpensive = 1;
        game.random.Add({{0, 100, 0}, {0, 100, 99}, {0, 100, 99}, {0, 12, kAcid}, {0, 100, coin}});
        // A cheap event has a single text, so no announcement is drawn for it.
        if (coin < 50)
            game.random.Add({{1, 3, 2}});
        // 2003 shows both results: 2003 * 4 = 8012, and 2003 / 4 = 500 with the rest cut off.
        game.random.Add({{1000, 4400, 2003}});
        ScriptPlainPrices(game, 1);
        game.doc.GenerateMarket();
        const bool expensive = coin < 50;
        EXPECT_EQ(game.doc.m_anPrice[kAcid], expensive ? 8012 : 500) << coin;
        EXPECT_EQ(game.doc.m_anPriceState[kAcid], expensive ? 1 : 2);
        EXPECT_EQ(game.host.log, expensive
                                     ? L"Addicts are buying Acid at ridiculous prices!\r\n\r\n"
                                     : L"The market is flooded with cheap home-made acid!\r\n\r\n");
    }
}

TEST(Market, PlacesNoMoreEventsThanDrugsCanTake) {
    // All three event draws succeed, but none or one drug can take an event. Going on without a
    // candidate left would redraw forever, so the number of events has to be held to the number of
    // flagged drugs.
    for (const int flagged : {0, 1}) {
        MidtownGame game;
        for (DrugInfo& drug : game.doc.m_aDrug)
            drug.bCheap = drug.bExpensive = 0;
        game.doc.m_aDrug[kHeroin].bExpensive = flagged;
        game.random.Add({{0, 100, 0}, {0, 100, 0}, {0, 100, 0}});
        // Acid has lost its flags and is passed over; Heroin takes the only event, at 6000 * 4 =
        // 24000.
        if (flagged)
            game.random.Add({{0, 12, kAcid}, {0, 12, kHeroin}, {1, 3, 1}, {5500, 13000, 6000}});
        // The event drug uses up one place, so counting it in leaves four ordinary drugs in both
        // rounds.
        game.random.Add({{4, 10, 4 + flagged}});
        for (const int drug : {kAcid, kHashish, kEcstasy, kXanax}) {
            const DrugInfo& info = game.doc.m_aDrug[drug];
            game.random.Add({{0, 12, drug}, {info.nMinPrice, info.nMaxPrice, info.nMinPrice}});
        }
        game.doc.GenerateMarket();
        EXPECT_EQ(game.doc.m_anPriceState[kHeroin], flagged);
        EXPECT_EQ(game.doc.m_anPrice[kHeroin], flagged ? 24000 : 0);
    }
}

// The Options page takes any price the record can hold, negative ones too: a day's price
// keeps it, and only an expensive event's product past the 32-bit range stops at its end.
TEST(Market, PricesKeepTheRangeTheOptionsGive) {
    // In the second row the maximum lies below the minimum, and the draw runs downwards from 0.
    // 600000000 * 4 is 2400000000, past 2147483647, so the product has to be formed in a wider
    // type and then cut. The lowest int is written as a difference because 2147483648 does not fit
    // an int literal.
    const struct {
        int min, max, drawn;
        bool expensive;
        int price;
    } cases[] = {
        {2000000000, 2000000001, 2000000000, false, 2000000000},
        {0, -100, -49, false, -49},
        {-2147483647, 0, -2147483647, false, -2147483647},
        {600000000, 700000000, 600000000, true, 2147483647},
        {-600000000, 0, -600000000, true, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        MidtownGame game;
        // Cocaine can take an expensive event; Xanax takes none, so its price stays as drawn.
        DrugInfo& drug = game.doc.m_aDrug[c.expensive ? kCocaine : kXanax];
        drug.nMinPrice = c.min;
        drug.nMaxPrice = c.max;
        if (c.expensive) {
            game.random.Add({{0, 100, 0}, {0, 100, 99}, {0, 100, 99}});
            game.random.Add({{0, 12, kCocaine}, {1, 3, 1}, {c.min, c.max, c.drawn}});
            ScriptPlainPrices(game, 1);
        } else {
            game.random.Add({{0, 100, 70}, {0, 100, 99}, {0, 100, 99}});
            game.random.Add({{4, 10, 4}, {0, 12, kXanax}, {c.min, c.max, c.drawn}});
            // Together with Xanax these fill the market of 4.
            for (const int plain : {7, 8, 9}) {
                const DrugInfo& info = game.doc.m_aDrug[plain];
                game.random.Add({{0, 12, plain}, {info.nMinPrice, info.nMaxPrice, info.nMinPrice}});
            }
        }
        game.doc.GenerateMarket();
        EXPECT_EQ(game.doc.m_anPrice[c.expensive ? kCocaine : kXanax], c.price) << c.drawn;
    }
}

TEST(Market, QuietMarketAnnouncesNothing) {
    MidtownGame game;
    // The first draw misses, so the two zeros after it cannot start an event.
    game.random.Add({{0, 100, 70}, {0, 100, 0}, {0, 100, 0}});
    ScriptPlainPrices(game, 0);
    game.doc.GenerateMarket();
    // Without an event even the closing line break is left out.
    EXPECT_TRUE(game.host.log.empty());
    EXPECT_TRUE(game.host.messages.empty());
    EXPECT_EQ(game.doc.m_anPriceState, (std::array<int, 12>{}));
}
