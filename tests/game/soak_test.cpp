// Thousands of games on the game's own generator, played to the end by a player who makes
// random legal moves, with the record's invariants checked after every move; some start from
// the edges of what a saved game may hold.
#include "game/rules/cop_chase.h"
#include "game/rules/finances.h"
#include "game/rules/gun_shop.h"
#include "game/rules/main_view_rules.h"
#include "game/rules/money.h"
#include "game/rules/saved_game.h"
#include "game/rules/trading.h"
#include "game/rules/travel.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// The game's generator, counting its draws.
class CountingRandom : public CRandomSource {
public:
    explicit CountingRandom(unsigned seed) : m_random(seed) {}
    int RandomRange(int lo, int hi) override {
        ++draws;
        return m_random.RandomRange(lo, hi);
    }
    // Public so that the chase loop can read it before and after a click and take the difference.
    long draws = 0;

private:
    CCrtRandom m_random;
};

// A Fight click draws once per gun carried, up to its bound; the rest of a click is a few
// dozen draws at most.
constexpr long kMostDrawsOfAClick = kMostGunDraws + 40;

// Stands in for both the windows and the person at them. Its choices come from a generator of its
// own, so they take no draws from the game's generator and do not disturb the count of draws per
// click. The same seed repeats the same choices with the same standard library.
class RandomPlayer : public CGameHost {
public:
    explicit RandomPlayer(unsigned seed) : m_choice(seed) {}

    // Gives 0 to n - 1. n must be at least 1, or the distribution has no valid range.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_choice); }
    bool Coin() { return Pick(2) == 0; }

    void AppendLog(const std::wstring& text) override { m_log += text; }
    void SetLog(const std::wstring& text) override { m_log = text; }
    void MessageBox(const std::wstring&) override {}
    bool AskYesNo(const std::wstring&) override { return Coin(); }
    std::optional<int> AskQuantity(const QuantityRequest& request) override {
        EXPECT_GE(request.nMax, 1) << "an amount dialog without a valid amount";
        // One request in eight is cancelled. Of the others about half take the maximum, where
        // limits are most likely to break, and the rest an amount from 1 to the maximum.
        if (Pick(8) == 0)
            return std::nullopt;
        return Coin() ? request.nMax : 1 + Pick(request.nMax);
    }
    std::optional<std::wstring> EnterName(const std::wstring&, const std::wstring&) override {
        return std::nullopt;
    }
    void PlayGameSound(const std::wstring&) override {}
    // Plays the whole chase before returning, as a modal dialog would, so the move that set it off
    // carries on with its outcome.
    void RunCopChase(CKStallDoc& doc, int nCops) override {
        EXPECT_TRUE(nCops >= 1 && nCops <= 26) << nCops;
        CCopChase chase(doc, nCops);
        chase.Open();
        const bool canFight = chase.CanFight();
        // Valid because PlayGame builds each document on a CountingRandom. A document with another
        // source must not reach this host.
        auto& random = static_cast<CountingRandom&>(doc.m_random);
        for (int volley = 0;; ++volley) {
            // Bounds the loop, so a chase that cannot end fails the test instead of hanging it.
            ASSERT_LT(volley, 10000) << "a chase that never ends";
            // Without the means to fight, the pick stops at 1, which leaves out OnFight.
            const int action = Pick(canFight ? 3 : 2);
            const long drawsBefore = random.draws;
            const bool over = action == 0   ? chase.OnRun()
                              : action == 1 ? chase.OnStay()
                                            : chase.OnFight();
            ASSERT_LE(random.draws - drawsBefore, kMostDrawsOfAClick) << "action " << action;
            if (over)
                return;
            // A click that kills the player must also report the chase as over.
            ASSERT_GT(doc.m_nHealth, 0);
        }
    }

    const std::wstring& log() const { return m_log; }

private:
    std::mt19937 m_choice;
    std::wstring m_log;
};

// fromTheEdge: the game began from a saved game whose money may lie anywhere in 32 bits;
// otherwise play from a new game never makes cash, bank or debt negative.
void ExpectInvariants(const CKStallDoc& doc, bool fromTheEdge) {
    // Checked against a fresh 64-bit sum, since cash, bank and debt near the ends of the range
    // would overflow an int.
    ASSERT_EQ(doc.m_nTotal, ToMoney(std::int64_t{doc.m_nCash} + doc.m_nBank - doc.m_nDebt));
    if (!fromTheEdge) {
        for (int money : {doc.m_nCash, doc.m_nBank, doc.m_nDebt})
            ASSERT_GE(money, 0);
    }
    // Sums in 64 bits, so a total that wrapped in the record cannot match by wrapping here too.
    std::int64_t coat = 0, guns = 0;
    for (int i = 0; i < kDrugCount; ++i) {
        ASSERT_GE(doc.m_aDrugHeld[i].nUnits, 0);
        coat += doc.m_aDrugHeld[i].nUnits;
        // A drug with no price today must not carry a special price state.
        ASSERT_TRUE(doc.m_anPrice[i] != 0 || doc.m_anPriceState[i] == 0) << i;
        ASSERT_TRUE(doc.m_anPriceState[i] >= 0 && doc.m_anPriceState[i] <= 2);
    }
    for (int j = 0; j < kGunCount; ++j) {
        ASSERT_GE(doc.m_aGunHeld[j].nCount, 0);
        coat += std::int64_t{doc.m_aGunHeld[j].nCount} * doc.m_aGun[j].nSpace;
        guns += doc.m_aGunHeld[j].nCount;
    }
    ASSERT_EQ(doc.m_nCoatUsed, coat);
    ASSERT_LE(doc.m_nCoatUsed, doc.m_nCoatSize);
    ASSERT_EQ(doc.m_nGuns, guns);
    // Health 0 is allowed because the check also runs right after a move or a journey that killed
    // the player.
    ASSERT_TRUE(doc.m_nHealth >= 0 && doc.m_nHealth <= 100);
    ASSERT_TRUE(doc.m_nDistrict >= 0 && doc.m_nDistrict < kDistrictCount);
}

// The options a player may have set: any flags, and cop parameters anywhere in their ranges.
void SetRandomOptions(CKStallDoc& doc, RandomPlayer& player) {
    // Each flag is set with a chance of one in three, so a drug may have both, one or neither.
    for (DrugInfo& drug : doc.m_aDrug) {
        drug.bCheap = player.Pick(3) == 0;
        drug.bExpensive = player.Pick(3) == 0;
    }
    // Adding 1 to the pick gives ranges that start at 1, here 1 to 100.
    doc.m_nEscapeProb = 1 + player.Pick(100);
    doc.m_nDeputyEscape = 1 + player.Pick(8);
    doc.m_nHitProb = 1 + player.Pick(100);
    doc.m_nDeputyHit = 1 + player.Pick(8);
    doc.m_nDamage = 1 + player.Pick(10);
    doc.m_nToughness = 1 + player.Pick(8);
    doc.m_nDropProb = 1 + player.Pick(100);
    doc.m_nJailCard = 1 + player.Pick(100);
}

int AnyOf(RandomPlayer& player, const std::vector<int>& rows) {
    // An empty list gives -1, which the moves below test for. Pick cannot be called with 0.
    return rows.empty() ? -1 : rows[player.Pick(static_cast<int>(rows.size()))];
}

// One move of the day; false when the trading dialog ended with the player dead.
bool PlayMove(CKStallDoc& doc, RandomPlayer& player) {
    // Of the ten picks, 0 to 8 have a move and 9 falls to the default, a move that does nothing.
    switch (player.Pick(10)) {
    case 0:
        if (const int d = AnyOf(player, SaleRows(doc)); d >= 0)
            BuyDrug(doc, d);
        break;
    case 1:
        if (const int d = AnyOf(player, SaleRows(doc)); d >= 0)
            BuyMaxByDrag(doc, d);
        break;
    case 2:
        if (const int d = AnyOf(player, HoldingRows(doc)); d >= 0)
            SellDrug(doc, d);
        break;
    case 3:
        if (const int d = AnyOf(player, HoldingRows(doc)); d >= 0)
            SellAllByDrag(doc, d);
        break;
    case 4:
        if (const int d = AnyOf(player, HoldingRows(doc)); d >= 0)
            return !DropDrug(doc, d);
        break;
    case 5:
        if (IsServiceOpen(doc, Service::Finances)) {
            CFinances finances(doc, !doc.m_bCanBorrow);
            // Counts down to 0 inclusive, which makes one to four presses in a visit.
            for (int press = player.Pick(4); press >= 0; --press) {
                switch (player.Pick(4)) {
                case 0:
                    finances.OnDeposit();
                    break;
                case 1:
                    finances.OnWithdraw();
                    break;
                case 2:
                    finances.OnBorrow();
                    break;
                default:
                    finances.OnRepayDebt();
                    break;
                }
            }
            // About half the visits end without OnOK, so the record has to be whole either way.
            if (player.Coin())
                finances.OnOK();
        }
        break;
    case 6:
        if (IsServiceOpen(doc, Service::Guns)) {
            const int action = player.Pick(3);
            if (action == 0 && CanBuyGun(doc))
                BuyGun(doc, player.Pick(kGunCount));
            // Picked whatever the action is, and -1 when no guns are held, which the two checks
            // below allow for.
            const int held = AnyOf(player, GunHoldingRows(doc));
            if (action == 1 && held >= 0)
                SellGuns(doc, held);
            if (action == 2 && held >= 0)
                DropGuns(doc, held);
        }
        break;
    case 7:
        if (IsServiceOpen(doc, Service::Hospital))
            VisitHospital(doc);
        break;
    case 8: {
        std::wstring log;
        // Saves and loads into the same document in the middle of a game, and play goes on from
        // the loaded state. Storing it again must give the same bytes.
        const std::vector<std::uint8_t> bytes = StoreGame(doc, player.log());
        EXPECT_TRUE(LoadGame(doc, bytes, log));
        EXPECT_EQ(StoreGame(doc, log), bytes);
        break;
    }
    default:
        break;
    }
    return true;
}

// A game as a saved file may hold it at the edges of 32 bits: a coat of the largest size full
// of guns or of one drug, money and prices at the ends of the range or negative.
void MoveToTheEdge(CKStallDoc& doc, RandomPlayer& player) {
    constexpr int kEnds[] = {INT_MIN, INT_MAX, -49, 2000000000};
    auto anEnd = [&] { return kEnds[player.Pick(4)]; };
    std::wstring log;
    // A store and a decode turn the running game into a record that can be edited, with the prices
    // of its first day.
    SavedGame edge = *DecodeSavedGame(StoreGame(doc, log));
    // Emptying both lists lets the coat use below follow from the one item put back.
    edge.aDrugHeld.fill({});
    edge.aGunHeld.fill({});
    edge.nGuns = 0;
    edge.nCoatSize = INT_MAX;
    if (player.Coin()) {
        const int gun = player.Pick(kGunCount);
        // The division rounds down, so the guns fit: with a space of 4 it gives 536,870,911 guns,
        // which use 2,147,483,644.
        edge.nGuns = INT_MAX / kGuns[gun].nSpace;
        edge.aGunHeld[gun] = {anEnd(), edge.nGuns};
        edge.nCoatUsed = edge.nGuns * kGuns[gun].nSpace;
    } else {
        edge.aDrugHeld[player.Pick(kDrugCount)] = {anEnd(), INT_MAX};
        edge.nCoatUsed = INT_MAX;
        edge.nHealth = 1 + player.Pick(100);
    }
    if (player.Coin()) {
        // One branch pushes the sum up to or past INT_MAX, the other down towards INT_MIN or past
        // it, so both limits of the total are reached. The total itself is left alone, as loading
        // works it out.
        edge.nCash = edge.nBank = INT_MAX;
        edge.nDebt = player.Coin() ? 0 : INT_MIN;
    } else {
        edge.nCash = player.Coin() ? 0 : INT_MIN;
        edge.nBank = 0;
        edge.nDebt = INT_MAX;
    }
    for (int& price : edge.anPrice) {
        // A price of 0 stays 0, and the ends hold no 0, so the rule that ties price 0 to state 0
        // is kept.
        if (price != 0 && player.Coin())
            price = anEnd();
    }
    // Gives day 1 to the day before the last, which leaves at least one day to play.
    edge.nDay = 1 + player.Pick(doc.m_nMaxDays - 1);
    // A refused record would quietly become a new game, so the load has to succeed for the test to
    // start at the edge.
    ASSERT_TRUE(LoadGame(doc, EncodeSavedGame(edge), log));
}

void PlayGame(unsigned seed, bool fromTheEdge) {
    CountingRandom random(seed);
    RandomPlayer player(seed);
    // The generator and player are declared before the document and so are destroyed after it.
    CKStallDoc doc(random, player);
    doc.m_bShowMessages = player.Coin();
    // Odd seeds play with random options and even seeds with the document's own.
    if (seed % 2)
        SetRandomOptions(doc, player);
    doc.m_nDistrict = player.Pick(kDistrictCount);
    player.SetLog(L"");
    doc.ResetGame();
    // Comes after ResetGame, which would otherwise replace the loaded edge values with a new
    // game's.
    if (fromTheEdge)
        MoveToTheEdge(doc, player);
    ExpectInvariants(doc, fromTheEdge);
    for (int days = 0;; ++days) {
        ASSERT_LE(days, doc.m_nMaxDays) << "a game past its last day";
        // A game ends here by death or by reaching its end; the count of days above makes sure
        // that one of the two comes in time.
        if (doc.m_nHealth < 1 || ShowsEndGame(doc))
            return;
        for (int moves = player.Pick(6); moves > 0; --moves) {
            // The player died in the trading dialog, so the game ends without another check.
            if (!PlayMove(doc, player))
                return;
            ExpectInvariants(doc, fromTheEdge);
            if (doc.m_nHealth < 1)
                return;
        }
        const std::vector<int> destinations = JetDestinations(doc);
        player.SetLog(L"");
        doc.TravelTo(AnyOf(player, destinations));
        ExpectInvariants(doc, fromTheEdge);
        // The day is checked only for a living player, as a journey may end in death.
        if (doc.m_nHealth >= 1) {
            ASSERT_LE(doc.m_nDay, doc.m_nMaxDays);
        }
    }
}

} // namespace

TEST(Soak, RandomGamesKeepTheRecordWhole) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        // Puts the seed in each failure message, so that one game can be played again on its own.
        SCOPED_TRACE(seed);
        PlayGame(seed, false);
        // A failed ASSERT in a helper returns from that helper alone, so the test asks for
        // failures itself and stops at the first bad seed.
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
}

TEST(Soak, GamesFromTheEdgesOfASavedGameKeepTheRecordWhole) {
    for (unsigned seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(seed);
        // Same play as above, but each game is first reloaded with extreme values, and negative
        // money is accepted.
        PlayGame(seed, true);
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
}
