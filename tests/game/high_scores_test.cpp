/*
 * Checks how a finished game is ranked among eleven registry slots and how the list is cleared. A
 * test puts slots into a temporary device as registry text or lets the rules write them, then runs
 * RecordHighScore or ClearHighScores on a scripted game. The outcome is read back through
 * HighScoreRows and ReadHighScore, and as raw text where the stored form matters. The name dialog
 * takes its answer from the host's queue, so a test must queue one name for each result that
 * places.
 */
#include "game/rules/high_scores.h"

#include "tests/game/game_fakes.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

namespace {

// Left open after the last backslash, so that a slot number and the closing bracket can follow.
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\HiScores\\";

std::string Hex(int value) {
    // Eight digits and the terminator. The cast turns a negative amount into its two's complement,
    // so -20 becomes ffffffec.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// Slots 1, 2, ... holding P1, P2, ... with the money given, all alive.
void StoreSlots(const TempDevice& device, const std::vector<int>& money) {
    // With no amounts only the header is written, which stands for a list without any slot.
    std::string text = "REGEDIT4\n\n";
    for (size_t s = 1; s <= money.size(); ++s) {
        text += kKey + std::to_string(s) + "]\n\"Name\"=\"P" + std::to_string(s) +
                "\"\n\"Money\"=dword:" + Hex(money[s - 1]) + "\n\"Alive\"=\"Yes\"\n\n";
    }
    device.WriteRegistry(text);
}

std::vector<std::pair<std::wstring, int>> Listed() {
    // Keeps the order HighScoreRows gives, so comparing the result checks places as well as names.
    std::vector<std::pair<std::wstring, int>> rows;
    for (const HighScore& score : HighScoreRows())
        rows.emplace_back(score.strName, score.nMoney);
    return rows;
}

} // namespace

TEST(HighScores, ResultGoesAboveEqualOrLowerOnesAndMovesThemDown) {
    const std::vector<int> eleven = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50, 10};
    // Equal money goes above the older result: 700 against 900, 800, 700, 600 takes place 3 and
    // pushes P3 to 4. In a full list the lowest result drops out, even when the new one only ties
    // with it, as 10 does. The first game has -999999999, the money an empty slot reads as, and
    // still places by the same rule.
    const struct {
        const char* what;
        std::vector<int> stored;
        int total;
        int place;
        std::vector<std::pair<std::wstring, int>> listed;
    } cases[] = {
        {"first game", {}, -999999999, 1, {{L"New", -999999999}}},
        {"equal to slot 3",
         {900, 800, 700, 600},
         700,
         3,
         {{L"P1", 900}, {L"P2", 800}, {L"New", 700}, {L"P3", 700}, {L"P4", 600}}},
        {"full list drops slot 11",
         eleven,
         650,
         4,
         {{L"P1", 900},
          {L"P2", 800},
          {L"P3", 700},
          {L"New", 650},
          {L"P4", 600},
          {L"P5", 500},
          {L"P6", 400},
          {L"P7", 300},
          {L"P8", 200},
          {L"P9", 100},
          {L"P10", 50}}},
        {"last slot of a full list",
         eleven,
         10,
         11,
         {{L"P1", 900},
          {L"P2", 800},
          {L"P3", 700},
          {L"P4", 600},
          {L"P5", 500},
          {L"P6", 400},
          {L"P7", 300},
          {L"P8", 200},
          {L"P9", 100},
          {L"P10", 50},
          {L"New", 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDevice device;
        StoreSlots(device, c.stored);
        Game game;
        game.doc.m_nTotal = c.total;
        game.doc.m_strPlayerName = L"Old";
        game.host.names = {L"New"};
        EXPECT_EQ(game.doc.RecordHighScore(),
                  L"You kick ass!  You rank number " + std::to_wstring(c.place));
        // Stops the test here if no name was asked for, as the next check reads the first entry.
        ASSERT_EQ(game.host.nameAsks.size(), 1u);
        EXPECT_EQ(game.host.nameAsks[0],
                  std::make_pair(std::wstring(L"Old"), L"Number " + std::to_wstring(c.place)));
        EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\Clap.wav"});
        // The entered name also replaces the preset one in the game record.
        EXPECT_EQ(game.doc.m_strPlayerName, L"New");
        EXPECT_EQ(Listed(), c.listed);
    }
}

TEST(HighScores, ResultBelowAllElevenDoesNotPlace) {
    TempDevice device;
    StoreSlots(device, {900, 800, 700, 600, 500, 400, 300, 200, 100, 50, 10});
    const std::string before = device.ReadRegistry();
    Game game;
    // One below the lowest stored amount, 10. No name is queued, so a name dialog would fail the
    // test too.
    game.doc.m_nTotal = 9;
    EXPECT_EQ(game.doc.RecordHighScore(), L"You didn't place this time");
    EXPECT_TRUE(game.host.nameAsks.empty());
    EXPECT_EQ(device.ReadRegistry(), before);

    TempDevice empty;
    // One less than the -999999999 of an empty slot, so the result does not place even where slots
    // are free.
    game.doc.m_nTotal = -1000000000;
    EXPECT_EQ(game.doc.RecordHighScore(), L"You didn't place this time");
}

TEST(HighScores, StoredSlotValues) {
    TempDevice device;
    Game game;
    game.doc.m_nTotal = -20;
    game.doc.m_nHealth = 0;
    // The result is still stored, under the name the record already has, which is empty here.
    game.host.names = {std::nullopt}; // the name dialog closed without Continue
    game.doc.RecordHighScore();
    EXPECT_EQ(ReadHighScore(1), (HighScore{L"", -20, L"No"}));
    // The block is searched as one piece, which fixes the order of the three values and the form
    // of -20 as a dword.
    EXPECT_NE(device.ReadRegistry().find(kKey + "1]\n"
                                                "\"Name\"=\"\"\n"
                                                "\"Money\"=dword:ffffffec\n"
                                                "\"Alive\"=\"No\"\n"),
              std::string::npos)
        << device.ReadRegistry();

    game.doc.m_nTotal = 5;
    // One point of health is enough for "Yes"; the game above ended with 0 and got "No".
    game.doc.m_nHealth = 1;
    game.doc.m_strPlayerName = L"Zed";
    game.host.names = {std::nullopt};
    game.doc.RecordHighScore();
    EXPECT_EQ(ReadHighScore(1), (HighScore{L"Zed", 5, L"Yes"}));
    // The older result moves down whole, with its empty name and its "No".
    EXPECT_EQ(ReadHighScore(2), (HighScore{L"", -20, L"No"}));
    EXPECT_TRUE(ReadHighScore(3).IsEmpty());
}

TEST(HighScores, AnyValueDifferentFromAnEmptySlotMakesAResult) {
    TempDevice device;
    // Values left out read as those of an empty slot: c4653601 is -999999999, and slot 4 spells
    // out all three. Slots 1 and 4 therefore count as empty, while a lone "No" or a money of 0
    // makes slots 2 and 3 results.
    device.WriteRegistry("REGEDIT4\n\n" + kKey + "1]\n\"Name\"=\"01110001\"\n\n" + kKey +
                         "2]\n\"Alive\"=\"No\"\n\n" + kKey + "3]\n\"Money\"=dword:00000000\n\n" +
                         kKey +
                         "4]\n\"Name\"=\"01110001\"\n\"Money\"=dword:c4653601\n\"Alive\"=\"\"\n");
    EXPECT_TRUE(ReadHighScore(1).IsEmpty());
    EXPECT_EQ(ReadHighScore(2), (HighScore{L"01110001", -999999999, L"No"}));
    EXPECT_EQ(ReadHighScore(3), (HighScore{L"01110001", 0, L""}));
    EXPECT_TRUE(ReadHighScore(4).IsEmpty());
    // Empty slots are skipped wherever they stand: 1 lies before the two results and 4 after them.
    EXPECT_EQ(HighScoreRows().size(), 2u);
}

TEST(HighScores, ClearAsksFirst) {
    TempDevice device;
    StoreSlots(device, {900, 800});
    FakeHost host;
    // The first call is refused and must leave both rows; the second is confirmed and erases them.
    host.answers = {false, true};
    EXPECT_FALSE(ClearHighScores(host));
    EXPECT_EQ(HighScoreRows().size(), 2u);
    EXPECT_TRUE(ClearHighScores(host));
    EXPECT_EQ(host.questions,
              std::vector<std::wstring>(2, L"Are you sure you wish to erase all the high scores?"));
    EXPECT_TRUE(HighScoreRows().empty());
    const std::string text = device.ReadRegistry();
    // A cleared slot keeps its key with nothing but the empty slot's money in it. Slot 11 gets one
    // too, though only 1 and 2 were stored.
    EXPECT_NE(text.find(kKey + "1]\n\"Money\"=dword:c4653601\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find(kKey + "11]\n\"Money\"=dword:c4653601\n"), std::string::npos) << text;

    Game game;
    // Ties with the cleared slots, so it takes place 1 just as on a registry that has no slots.
    game.doc.m_nTotal = -999999999;
    game.host.names = {L"Ann"};
    EXPECT_EQ(game.doc.RecordHighScore(), L"You kick ass!  You rank number 1");
}
