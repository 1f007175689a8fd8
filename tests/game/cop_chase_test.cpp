/*
 * Plays police chases with scripted random numbers and checks the money, health, days, messages
 * and sounds that come out. Each test builds a Game, queues draws as low bound, high bound and
 * result, and runs a CCopChase on the game's document; the outcome is read back from the document
 * and from the fake host that records what was shown. The queue follows the order in which the
 * rules draw, so a change to that order or to a range means changing the scripts. The upper bound
 * is never drawn itself. OnRun, OnStay and OnFight return true when the encounter is over and
 * false when it goes on.
 */
#include "game/rules/cop_chase.h"

#include "tests/game/game_fakes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr int kAcid = 0, kHeroin = 3;

} // namespace

// The number counts the officer himself, so 26 chasers are the officer and 25 deputies. Texts are
// matched to the letter, double spaces included.
TEST(CopChase, HeaderNamesTheDeputies) {
    Game game;
    const std::pair<int, std::wstring> cases[] = {
        {1, L"Office Grimble is chasing you!"},
        {2, L"Officer Grimble and 1 of his deputies are  chasing you!"},
        {26, L"Officer Grimble and 25 of his deputies are  chasing you!"}};
    for (const auto& [cops, header] : cases)
        EXPECT_EQ(CCopChase(game.doc, cops).Header(), header);

    CCopChase chase(game.doc, 2);
    chase.Open();
    EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\CopChase.wav"});
    EXPECT_FALSE(chase.CanFight());
    // The guns arrive after the chase was built, so CanFight must look at the document each time
    // and not remember its first answer.
    game.HoldGuns(2, 1);
    EXPECT_TRUE(chase.CanFight());
}

// A volley is one roll against a hit chance of 65 plus 2 for each deputy, then on a hit one damage
// roll for each cop. With three cops the chance is 69, so 68 hits and 69 misses; the damage of 4,
// 0 and 3 adds up to 7 and leaves 93 of 100.
TEST(CopChase, Volleys) {
    const struct {
        const char* what;
        int cops, damage, health;
        std::vector<Draw> draws;
        std::wstring text;
        // Health stops at 0: a hit for 4 on a health of 3 leaves 0, not -1.
        int healthAfter;
    } cases[] = {
        {"he misses", 1, 5, 100, {{0, 100, 65}}, L"He's firing on you, man!\nHe missed!", 100},
        {"they miss", 3, 5, 100, {{0, 100, 69}}, L"They're firing on you, man!\nThey missed!", 100},
        {"each cop's damage adds up",
         3,
         5,
         100,
         {{0, 100, 68}, {0, 5, 4}, {0, 5, 0}, {0, 5, 3}},
         L"They're firing on you, man!\nYou've been hit for 7!\n",
         93},
        {"a hit never does nothing",
         2,
         1,
         100,
         {{0, 100, 0}, {0, 1, 0}, {0, 1, 0}},
         L"They're firing on you, man!\nYou've been hit for 1!\n",
         99},
        {"damage equal to health kills",
         2,
         5,
         7,
         {{0, 100, 10}, {0, 5, 4}, {0, 5, 3}},
         L"They're firing on you, man!\nYou've been hit for 7!\nThey wasted you, man!  What a "
         L"drag!",
         0},
        {"he kills",
         1,
         5,
         3,
         {{0, 100, 10}, {0, 5, 4}},
         L"He's firing on you, man!\nYou've been hit for 4!\nHe wasted you, man!  What a drag!",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.doc.m_nDamage = c.damage;
        game.doc.m_nHealth = c.health;
        for (const Draw& d : c.draws)
            game.random.Add({d});
        CCopChase chase(game.doc, c.cops);
        // CopsFire returns its text and shows nothing itself; OnRun and OnFight put it after their
        // own line in one message.
        EXPECT_EQ(chase.CopsFire(), c.text);
        EXPECT_EQ(game.doc.m_nHealth, c.healthAfter);
    }
}

// Twenty cops have a chance of 103, so even 99, the highest roll, hits. All twenty damage rolls
// are 0, yet the hit still costs 1.
TEST(CopChase, HitChanceOfAHundredOrMoreAlwaysHits) {
    Game game;
    game.random.Add({{0, 100, 99}});
    for (int cop = 0; cop < 20; ++cop)
        game.random.Add({{0, 5, 0}});
    CCopChase(game.doc, 20).CopsFire(); // 65 + 2 x 19
    EXPECT_EQ(game.doc.m_nHealth, 99);
}

TEST(CopChase, Run) {
    {
        Game game; // 70 - 2 x 2 deputies: 65 escapes
        game.random.Add({{0, 100, 65}});
        EXPECT_TRUE(CCopChase(game.doc, 3).OnRun());
        EXPECT_EQ(game.host.messages, std::vector<std::wstring>{L"You lose him in the alleys."});
    }
    {
        Game game; // 66 does not
        // The second draw is the volley that follows a failed escape; 99 is above the chance of 69
        // and misses.
        game.random.Add({{0, 100, 66}, {0, 100, 99}});
        EXPECT_FALSE(CCopChase(game.doc, 3).OnRun());
        EXPECT_EQ(game.host.messages,
                  std::vector<std::wstring>{
                      L"You can't lose them!\n\nThey're firing on you, man!\nThey missed!"});
    }
    {
        Game game; // killed running: the encounter is over
        game.doc.m_nHealth = 2;
        // A lone officer leaves the escape chance at 70, so a roll of 70 fails. The hit for 4 is
        // more than the health of 2.
        game.random.Add({{0, 100, 70}, {0, 100, 0}, {0, 5, 4}});
        // True here means that the player died, not that he got away; the message and the health
        // tell the two apart.
        EXPECT_TRUE(CCopChase(game.doc, 1).OnRun());
        EXPECT_EQ(game.host.messages,
                  std::vector<std::wstring>{L"You can't lose him!\n\nHe's firing on you, "
                                            L"man!\nYou've been hit for 4!\nHe wasted you, man!  "
                                            L"What a drag!"});
        EXPECT_EQ(game.doc.m_nHealth, 0);
    }
    {
        Game game; // an escape chance at or below 0 never escapes
        game.doc.m_nEscapeProb = 10;
        game.doc.m_nDeputyEscape = 5;
        // The chance is 10 - 2 x 5 = 0, and a roll of 0 is not below it. The 99 makes the volley
        // miss.
        game.random.Add({{0, 100, 0}, {0, 100, 99}});
        EXPECT_FALSE(CCopChase(game.doc, 3).OnRun());
    }
}

// A fight draws the toughness first, with the number of cops as its bound, then once for each gun
// carried, then the volley of those still standing. The same chase object is pressed three times,
// so the kills carry over.
TEST(CopChase, FightingSeveralKillsADeputyAtATime) {
    Game game;
    game.HoldGuns(1, 2);
    game.HoldGuns(3, 1);
    CCopChase chase(game.doc, 3);
    // 100 - 2 x 2 toughness + 1 + 2 + 0 from the guns misses...
    game.random.Add({{0, 3, 2}, {0, 9, 1}, {0, 9, 2}, {0, 7, 0}, {0, 100, 99}});
    EXPECT_FALSE(chase.OnFight());
    EXPECT_EQ(game.host.messages.back(),
              L"You missed!\n\nThey're firing on you, man!\nThey missed!");
    EXPECT_EQ(chase.m_nCops, 3);
    // ... and + 4 hits.
    game.random.Add({{0, 3, 2}, {0, 9, 1}, {0, 9, 2}, {0, 7, 1}, {0, 100, 99}});
    EXPECT_FALSE(chase.OnFight());
    EXPECT_EQ(game.host.messages.back(),
              L"You got one, man!\n\nThey're firing on you, man!\nThey missed!");
    EXPECT_EQ(chase.m_nCops, 2);
    // Two cops are left, so the first bound falls from 3 to 2. With a toughness of 0 the sum is
    // 100 without help from the guns. One cop then remains, and the text turns to "He".
    game.random.Add({{0, 2, 0}, {0, 9, 0}, {0, 9, 0}, {0, 7, 0}, {0, 100, 99}});
    EXPECT_FALSE(chase.OnFight());
    EXPECT_EQ(game.host.messages.back(),
              L"You got one, man!\n\nHe's firing on you, man!\nHe missed!");
    EXPECT_EQ(chase.Header(), L"Office Grimble is chasing you!");
}

TEST(CopChase, ShowsHealthAndChasersBeforeTellingTheVolley) {
    // What the dialog would show at that moment: health, chasers and the boxes told so far.
    struct Shown {
        int health, cops;
        size_t told;
        bool operator==(const Shown&) const = default;
    };
    // Overrides the hook by which the chase refreshes its dialog, and notes the state at each
    // call.
    class ShownChase : public CCopChase {
    public:
        ShownChase(Game& game, int cops) : CCopChase(game.doc, cops), m_game(game) {}
        std::vector<Shown> shown;

    private:
        void ShowChase() override {
            shown.push_back({m_game.doc.m_nHealth, m_nCops, m_game.host.messages.size()});
        }
        Game& m_game;
    };
    Game game;
    game.HoldGuns(1, 1);
    ShownChase chase(game, 2);
    game.random.Add({{0, 2, 0}, {0, 9, 0}, {0, 100, 0}, {0, 5, 3}});
    chase.OnFight();
    game.random.Add({{0, 100, 99}, {0, 100, 99}});
    chase.OnRun();
    // The first fight kills one of two cops and costs 3 health, all visible while no message has
    // been told. The failed run then shows the same state with one message told, so each press
    // refreshes once, before its own message.
    EXPECT_EQ(chase.shown, (std::vector<Shown>{{97, 1, 0}, {97, 1, 1}}));
}

// The doctor offers only to a hurt player who can pay, counting the money just found, and only on
// a roll below 75. A fee of 1500 against 1500 is asked and leaves 0; 1501 is not asked.
TEST(CopChase, KillingTheOfficerAloneEndsIt) {
    const struct {
        const char* what;
        int health, cash, found, fee, doctor;
        // asked says whether the question must appear, and yes is the answer given to it; yes
        // means nothing when asked is false.
        bool asked, yes;
        int cashAfter, healthAfter;
    } cases[] = {
        {"sewn up", 60, 0, 2000, 1500, 74, true, true, 500, 100},
        {"declined", 60, 0, 2000, 1500, 74, true, false, 2000, 60},
        {"no doctor", 60, 0, 2000, 1500, 75, false, false, 2000, 60},
        {"too dear even with what was found", 2, 0, 1500, 1501, 0, false, false, 1500, 2},
        {"paid with what was found", 2, 0, 1500, 1500, 0, true, true, 0, 100},
        {"at full health", 100, 5000, 2000, 1000, 0, false, false, 7000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.HoldGuns(2, 1);
        game.doc.SetMoney(c.cash, 0, 0);
        game.doc.m_nHealth = c.health;
        if (c.asked)
            game.host.answers = {c.yes};
        // One cop: R(0, 1) is always 0, so the fight always hits.
        game.random.Add({{0, 1, 0}, {0, 4, 0}, {1500, 3000, c.found}});
        // The fee's upper bound falls with health: 1700 at 60, 1990 at 2 and 1500 at 100. Both
        // draws are queued even where no question follows.
        game.random.Add({{1000, 2000 - 5 * c.health, c.fee}, {0, 100, c.doctor}});
        EXPECT_TRUE(CCopChase(game.doc, 1).OnFight());
        EXPECT_EQ(game.host.messages,
                  std::vector<std::wstring>{L"You killed Officer Grimble! \n\n You find $" +
                                            std::to_wstring(c.found) + L" on his corpse!"});
        EXPECT_EQ(game.host.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(game.host.questions[0],
                      L"Do you pay a doctor $" + std::to_wstring(c.fee) + L" to sew you up?");
        }
        EXPECT_EQ(game.doc.m_nCash, c.cashAfter);
        EXPECT_EQ(game.doc.m_nTotal, c.cashAfter);
        EXPECT_EQ(game.doc.m_nHealth, c.healthAfter);
    }
}

// Only drugs matter to the search: the gun is no offence, no draw is queued and the cash stays as
// it was.
TEST(CopChase, StayingWithoutDrugsIsAFrisk) {
    Game game;
    game.HoldGuns(0, 1);
    EXPECT_TRUE(CCopChase(game.doc, 4).OnStay());
    EXPECT_EQ(game.host.messages,
              std::vector<std::wstring>{L"The police frisk you, but you are not carrying any "
                                        L"drugs!  They let you go with a reluctant apology."});
    EXPECT_EQ(game.doc.m_nCash, 2000);
}

// A roll of 9 still gets the lawyer and 10 means jail. The fine is drawn between an eighth and a
// quarter of the net worth, here 1250 to 2500 of 10000, and is due either way. Only a jail term
// draws the days, from 1 to 3.
TEST(CopChase, StayingCostsTheDrugsAFineAndMaybeJail) {
    const struct {
        const char* what;
        std::vector<Draw> draws;
        std::wstring text;
        int days;
    } cases[] = {
        {"lawyer",
         {{0, 100, 9}, {1250, 2500, 2000}},
         L"The police confiscate all your drugs, but your lawyer gets the criminal charges "
         L"dropped on a technicality!  Court fees are $2000.",
         0},
        {"a day in jail",
         {{0, 100, 10}, {1250, 2500, 2000}, {1, 4, 1}},
         L"The police confiscate all your drugs and you spend 1 day in jail.  You are charged "
         L"$2000 in fines",
         1},
        {"days in jail",
         {{0, 100, 99}, {1250, 2500, 2000}, {1, 4, 3}},
         L"The police confiscate all your drugs and you spend 3 days in jail.  You are charged "
         L"$2000 in fines",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.doc.SetMoney(10000, 0, 0);
        game.doc.m_nDay = 29;
        game.Hold(kAcid, 10, 900);
        game.Hold(kHeroin, 5, 7000);
        game.HoldGuns(1, 1);
        for (const Draw& d : c.draws)
            game.random.Add({d});
        EXPECT_TRUE(CCopChase(game.doc, 2).OnStay());
        EXPECT_EQ(game.host.messages, std::vector{c.text});
        // The door sounds only for a jail term, never when the lawyer gets the charges dropped.
        EXPECT_EQ(game.host.sounds, c.days ? std::vector<std::wstring>{L"Sounds\\jaildoor.wav"}
                                           : std::vector<std::wstring>{});
        EXPECT_EQ(game.doc.m_nDay, 29 + c.days) << "no cap here";
        EXPECT_EQ(game.doc.m_nCash, 8000);
        // The whole holding is cleared, not just its units.
        EXPECT_EQ(game.doc.m_aDrugHeld[kAcid], (DrugHolding{0, 0}));
        EXPECT_EQ(game.doc.m_aDrugHeld[kHeroin], (DrugHolding{0, 0}));
        // The gun is not confiscated, and its space of 4 is all that stays in use.
        EXPECT_EQ(game.doc.m_nCoatUsed, 4);
    }
}

// Jail terms add their days without a cap, until the day would leave the 32-bit range.
TEST(CopChase, JailAddsItsDaysUntilTheRangeEnds) {
    // Three days are added to each. INT_MAX - 2 + 3 would pass the range by one, so the day stops
    // at INT_MAX.
    const std::pair<int, int> cases[] = {{9999, 10002}, {INT_MAX - 2, INT_MAX}};
    for (const auto& [day, after] : cases) {
        Game game;
        game.doc.SetMoney(10000, 0, 0);
        game.doc.m_nDay = day;
        game.Hold(kAcid, 10);
        game.random.Add({{0, 100, 99}, {1250, 2500, 2000}, {1, 4, 3}});
        EXPECT_TRUE(CCopChase(game.doc, 1).OnStay());
        EXPECT_EQ(game.doc.m_nDay, after);
    }
}

// A saved game may carry hundreds of millions of guns; a click still takes a bounded time.
TEST(CopChase, FightDrawsForNoMoreGunsThanItsBound) {
    Game game;
    game.doc.m_nCoatSize = 4000000;
    game.HoldGuns(0, 1000000);
    game.random.Add({{0, 1, 0}});
    // The script holds exactly kMostGunDraws gun draws for a million guns.
    for (int gun = 0; gun < kMostGunDraws; ++gun)
        game.random.Add({{0, 5, 4}});
    game.random.Add({{1500, 3000, 1500}, {1000, 1500, 1000}, {0, 100, 99}});
    EXPECT_TRUE(CCopChase(game.doc, 1).OnFight());
    // An empty queue proves the bound from below: had the fight drawn for fewer guns, draws would
    // be left over.
    EXPECT_TRUE(game.random.done());
}

// The fine empties the cash, then the bank, and the rest becomes debt: 299 against 200 in cash
// takes 99 from the bank. A draw of 0 or less becomes a fine of 5000, so with 7 in all the debt is
// 4993. Debt stops at INT_MAX, and a negative cash is moved to the debt along with the fine.
TEST(CopChase, FinePaidFromCashThenBankThenDebt) {
    const struct {
        int cash, bank, debt, total, fineDraw, fine;
        int cashAfter, bankAfter, debtAfter;
    } cases[] = {
        {3000, 1000, 0, 4000, 700, 700, 2300, 1000, 0},
        {300, 1000, 0, 1300, 300, 300, 0, 1000, 0},
        {200, 1000, 0, 1200, 299, 299, 0, 901, 0},
        {200, 100, 50, 250, 61, 61, 139, 100, 50},
        {7, 0, 0, 7, 0, 5000, 0, 0, 4993}, // a net worth below 8 draws R(0, 1)
        {1000, 0, 5500, -4500, -600, 5000, 0, 0, 9500},
        {0, 0, INT_MAX - 10, -(INT_MAX - 10), -300000000, 5000, 0, 0, INT_MAX},
        {-2000000000, 0, 0, -2000000000, -250000000, 5000, 0, 0, 2000005000},
    };
    for (const auto& c : cases) {
        Game game;
        game.doc.SetMoney(c.cash, c.bank, c.debt);
        // The range of the fine below is worked out from this total, so a wrong one makes the rest
        // of the case meaningless.
        ASSERT_EQ(game.doc.m_nTotal, c.total);
        game.Hold(kAcid, 1);
        // The roll of 0 gets the lawyer, so no jail days need a draw and the message ends with the
        // fine.
        game.random.Add({{0, 100, 0}, {c.total / 8, c.total / 4, c.fineDraw}});
        game.doc.m_nJailCard = 1;
        EXPECT_TRUE(CCopChase(game.doc, 1).OnStay());
        // Cuts the message from its last dollar sign, which leaves only the amount and the full
        // stop.
        EXPECT_EQ(game.host.messages.at(0).substr(game.host.messages[0].rfind(L'$')),
                  L"$" + std::to_wstring(c.fine) + L".");
        EXPECT_EQ(game.doc.m_nCash, c.cashAfter) << c.cash;
        EXPECT_EQ(game.doc.m_nBank, c.bankAfter) << c.cash;
        EXPECT_EQ(game.doc.m_nDebt, c.debtAfter) << c.cash;
        // The sum is widened first, so that the expected value cannot overflow at the extreme
        // cases.
        EXPECT_EQ(game.doc.m_nTotal, std::int64_t{c.cashAfter} + c.bankAfter - c.debtAfter);
    }
}
