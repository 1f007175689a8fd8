/*
 * Checks the rules behind the main view and the travel dialog: the last days, the log text, open
 * services, the hospital, the end of the game and the list of destinations. Most tests walk a
 * table of cases, set the fields of a game record directly, call one rule and compare its result
 * with what the fake host recorded. The end-game test also needs a temporary device, because the
 * ranking is kept in the registry.
 */
#include "game/rules/main_view_rules.h"
#include "game/rules/travel.h"

#include "tests/game/game_fakes.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MainView, LastDayRule) {
    // Day 29 only warns, and from day 30 on the game is over without a warning. At INT_MAX a rule
    // that added one to the day would overflow.
    const struct {
        int day;
        bool endGame, warned;
    } cases[] = {{1, false, false}, {28, false, false}, {29, false, true},
                 {30, true, false}, {32, true, false},  {INT_MAX, true, false}};
    for (const auto& c : cases) {
        Game game;
        game.doc.m_nDay = c.day;
        EXPECT_EQ(ShowsEndGame(game.doc), c.endGame) << c.day;
        WarnIfOneDayLeft(game.doc);
        EXPECT_EQ(game.host.messages,
                  c.warned ? std::vector<std::wstring>{L"You have only one day left!"}
                           : std::vector<std::wstring>{});
    }
}

TEST(MainView, LogShowsNoRunLongerThanARow) {
    // A space or a line break starts a new run, so "fgh ijklm" stays on one line although it has
    // nine characters. A run of exactly five is left alone; a longer one gets a bare line feed
    // after every fifth character, as in "ijklm", "nopqr", "st".
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"You went to a pier\r\n", L"You went to a pier\r\n"},
        {L"abcde\r\nfghij klmno", L"abcde\r\nfghij klmno"},
        {L"abcdefgh", L"abcde\nfgh"},
        {L"abcdefgh ijklmnopqrst\r\n", L"abcde\nfgh ijklm\nnopqr\nst\r\n"},
        {L"", L""},
    };
    for (const auto& [log, shown] : cases)
        EXPECT_EQ(LogDisplayText(log, 5), shown) << log;
}

TEST(MainView, ServicesAndTexts) {
    Game game;
    // One game serves all the cases, since the district is the only field changed between them.
    // District 3 has none of the three services.
    const struct {
        int district;
        bool finances, guns, hospital;
    } cases[] = {{0, true, false, false},
                 {1, false, true, false},
                 {6, false, false, true},
                 {3, false, false, false}};
    for (const auto& c : cases) {
        game.doc.m_nDistrict = c.district;
        EXPECT_EQ(IsServiceOpen(game.doc, Service::Finances), c.finances);
        EXPECT_EQ(IsServiceOpen(game.doc, Service::Guns), c.guns);
        EXPECT_EQ(IsServiceOpen(game.doc, Service::Hospital), c.hospital);
    }
    game.doc.m_nDay = 7;
    EXPECT_EQ(DayText(game.doc), L"7/30");
    EXPECT_EQ(MoneyText(-3500), L"$-3500");
}

TEST(MainView, Hospital) {
    // The bounds of the price draw fit 1000 to 1500 + 5 * (100 - health): 1505 at health 99 and
    // 1950 at 10. Cash equal to the price is enough, so 1504 pays for 1504, while 1503 is turned
    // away without a question. At full health no price is drawn.
    const struct {
        int health, cash;
        std::vector<Draw> draws;
        std::wstring message;
        bool asked, yes;
        int healthAfter, cashAfter;
    } cases[] = {
        {100, 5000, {}, L"You are at full health already", false, false, 100, 5000},
        {99, 1504, {{1000, 1505, 1504}}, L"", true, true, 100, 0},
        {99,
         1503,
         {{1000, 1505, 1504}},
         L"You do not have enough money to get fixed up",
         false,
         false,
         99,
         1503},
        {10, 5000, {{1000, 1950, 1000}}, L"", true, false, 10, 5000},
    };
    for (const auto& c : cases) {
        Game game;
        game.doc.SetMoney(c.cash, 0, 0);
        game.doc.m_nHealth = c.health;
        // Add takes an initializer list, so the draws of a vector go in one at a time.
        for (const Draw& d : c.draws)
            game.random.Add({d});
        // An answer queued for a case that asks nothing would be left over and fail the host's
        // destructor.
        if (c.asked)
            game.host.answers = {c.yes};
        EXPECT_EQ(VisitHospital(game.doc), c.yes);
        EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\Hospital.wav"});
        EXPECT_EQ(game.host.messages,
                  c.message.empty() ? std::vector<std::wstring>{} : std::vector{c.message});
        // Each case that asks has one draw, so draws[0] exists here.
        if (c.asked) {
            EXPECT_EQ(game.host.questions,
                      std::vector{L"Do you pay a doctor $" + std::to_wstring(c.draws[0].value) +
                                  L" to sew you up?"});
        }
        EXPECT_EQ(game.doc.m_nHealth, c.healthAfter);
        EXPECT_EQ(game.doc.m_nCash, c.cashAfter);
        // The other two amounts given to SetMoney are 0, so the total must follow the cash down
        // when the doctor is paid.
        EXPECT_EQ(game.doc.m_nTotal, c.cashAfter);
    }
}

TEST(MainView, PlaceFromTheRankingsLastWord) {
    // Digits at the start of the last word count, so "4th" gives 4. A last word without them, or
    // an empty text, gives 0, which is no place.
    const std::pair<std::wstring, int> cases[] = {{L"You kick ass!  You rank number 3", 3},
                                                  {L"You kick ass!  You rank number 11", 11},
                                                  {L"You didn't place this time", 0},
                                                  {L"7", 7},
                                                  {L"rank 4th", 4},
                                                  {L"", 0}};
    for (const auto& [text, place] : cases)
        EXPECT_EQ(PlaceFromRanking(text), place) << text;
}

TEST(MainView, EndGameRecordsAndMarksTheRow) {
    TempDevice device;
    Game game;
    game.doc.m_nTotal = 100;
    game.host.names = {L"Ann"};
    // The row counts from 0 while the text counts from 1: rank 1 is row 0.
    EXPECT_EQ(EndGame(game.doc), 0);
    EXPECT_EQ(game.host.messages, std::vector<std::wstring>{L"You kick ass!  You rank number 1"});
    EXPECT_EQ(game.doc.m_bGameOver, 1);

    // A second game on the same device finds the 100 already stored, so its 50 lands in row 1.
    Game later;
    later.doc.m_nTotal = 50;
    later.host.names = {L"Bo"};
    EXPECT_EQ(EndGame(later.doc), 1);
}

TEST(Travel, DestinationsAreTheOtherDistrictsInTableOrder) {
    Game game;
    // A fresh game starts in district 0, so that one is left out.
    EXPECT_EQ(JetDestinations(game.doc), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    game.doc.m_nDistrict = 7;
    EXPECT_EQ(JetDestinations(game.doc), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(JetLocationText(game.doc), L"Current Location:   Ferry Island");
    game.doc.m_nDistrict = 3;
    EXPECT_EQ(JetDestinations(game.doc), (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(NewGameCancelText(1), L"Exit");
    EXPECT_EQ(NewGameCancelText(0), L"Cancel");
}
