/*
 * Tests the saved-game format and the loading and storing built on it. Most tests encode one
 * consistent sample record, change bytes or fields of it, and check whether decoding accepts the
 * result. Others carry the bytes on into a game document and back, or out to files on a temporary
 * device. Decoding is the gate for all loading: it checks that fields agree with one another, and
 * a refusal makes the load start a new game. The sample must therefore stay consistent, or the
 * tests that expect acceptance fail.
 */
#include "game/rules/saved_game.h"

#include "game/rules/money.h"
#include "tests/game/game_fakes.h"
#include "tests/game/market_script.h"
#include "tests/support/storage_limit.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every value distinct, so a field written in the wrong place shows, and the whole a game the
// rules can reach: the coat holds what is carried, the total is cash + bank - debt.
SavedGame SampleGame(std::wstring log = L"Addicts are buying Heroin at ridiculous prices!\r\n") {
    SavedGame game;
    for (int i = 0; i < kDrugCount; ++i) {
        // The average price comes first in the held records and the amount second; the file stores
        // them the other way round.
        game.aDrugHeld[i] = {200 + i, 100 + i};
        game.anPrice[i] = 300 + i;
        game.anPriceState[i] = i % 3;
    }
    for (int j = 0; j < kGunCount; ++j)
        game.aGunHeld[j] = {20 + j, 10 + j};
    game.nGuns = 46;
    game.nCash = 12345;
    game.nDebt = 7;
    game.nBank = 21000000;
    game.nTotal = 21012338;
    game.nCoatSize = 1500;
    // The units 100 to 111 add up to 1266, and the 46 guns take four places each, which makes 1450
    // of the 1500.
    game.nCoatUsed = 1266 + 46 * 4;
    game.nHealth = 55;
    game.nDay = 5;
    game.nDistrict = 6;
    game.bCanBorrow = 0;
    game.bCanBuyGun = 1;
    game.strLog = std::move(log);
    return game;
}

int IntAt(const Bytes& bytes, size_t offset) {
    // Reads four bytes, lowest first. The top byte is made unsigned before the shift, because a
    // value of 0x80 or more would not fit an int once shifted by 24; the final cast brings back
    // negative numbers.
    return static_cast<int>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                            static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// No bounds are checked, so from + count must not pass the end of the bytes.
Bytes Slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

} // namespace

TEST(SavedGame, LayoutOfTheFile) {
    const SavedGame game = SampleGame(L"");
    const Bytes bytes = EncodeSavedGame(game);
    // A tag of 4 bytes, 12 drugs of 16, 4 guns of 8, 12 single fields of 4 and a log prefix of 4
    // make 280. Checking the size first keeps the fixed offsets below inside the buffer.
    ASSERT_EQ(bytes.size(), 280u);
    EXPECT_EQ(Slice(bytes, 0, 4), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    // The file interleaves arrays that the record keeps apart: for each drug the units, average
    // price, price and price state stand together.
    for (int i = 0; i < kDrugCount; ++i) {
        EXPECT_EQ(IntAt(bytes, 4 + 16 * i), 100 + i);
        EXPECT_EQ(IntAt(bytes, 8 + 16 * i), 200 + i);
        EXPECT_EQ(IntAt(bytes, 12 + 16 * i), 300 + i);
        EXPECT_EQ(IntAt(bytes, 16 + 16 * i), i % 3);
    }
    for (int j = 0; j < kGunCount; ++j) {
        EXPECT_EQ(IntAt(bytes, 196 + 8 * j), 10 + j);
        EXPECT_EQ(IntAt(bytes, 200 + 8 * j), 20 + j);
    }
    const std::pair<size_t, int> values[] = {
        {228, 46},   {232, 12345}, {236, 7}, {240, 21000000}, {244, 21012338}, {248, 1500},
        {252, 1450}, {256, 55},    {260, 5}, {264, 6},        {268, 0},        {272, 1}};
    for (const auto& [offset, value] : values)
        EXPECT_EQ(IntAt(bytes, offset), value) << offset;
    // 1450 is 0x05AA, stored low byte first. This looks at the raw bytes, independently of IntAt.
    EXPECT_EQ(Slice(bytes, 252, 4), (Bytes{0xAA, 0x05, 0, 0}));
    // An empty log still writes its prefix, with a length of 0.
    EXPECT_EQ(Slice(bytes, 276, 4), (Bytes{0xFF, 0xFE, 0xFF, 0x00}));
}

TEST(SavedGame, LogLengthInItsThreeForms) {
    // Lengths to 254 take one byte. From 255 a byte of 0xFF comes first and 16 bits follow, so
    // 300, or 0x012C, ends in 2C 01. From 65534 the 16 bits are 0xFFFF and the length follows in
    // 32 bits. The rows sit on both sides of each switch.
    const struct {
        size_t length;
        Bytes prefix;
    } cases[] = {
        {1, {0xFF, 0xFE, 0xFF, 0x01}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {65533, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        const SavedGame game = SampleGame(std::wstring(c.length, L'x'));
        const Bytes bytes = EncodeSavedGame(game);
        // The length counts 16-bit units, so the text takes two bytes for each, after the 276
        // bytes of fixed fields and the prefix.
        ASSERT_EQ(bytes.size(), 276 + c.prefix.size() + 2 * c.length) << c.length;
        EXPECT_EQ(Slice(bytes, 276, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(Slice(bytes, bytes.size() - 2, 2), (Bytes{'x', 0x00}));
        EXPECT_EQ(DecodeSavedGame(bytes), game) << c.length;
    }
}

TEST(SavedGame, LogInUtf16LittleEndian) {
    // U+1F600 does not fit 16 bits and is written as the pair D83D DE00. The six characters
    // therefore count as seven units, which is the 0x07 in the prefix, and decoding has to join
    // the pair again.
    const SavedGame game = SampleGame(L"A\u00E9\u20AC\U0001F600\r\n");
    const Bytes bytes = EncodeSavedGame(game);
    EXPECT_EQ(Slice(bytes, 276, bytes.size() - 276),
              (Bytes{0xFF, 0xFE, 0xFF, 0x07, 'A', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE,
                     '\r', 0, '\n', 0}));
    EXPECT_EQ(DecodeSavedGame(bytes), game);
}

TEST(SavedGame, RefusesFilesThatAreNotWholePlayableGames) {
    const Bytes good = EncodeSavedGame(SampleGame(L"abc"));
    // If the unchanged bytes were refused, the refusals below would prove nothing.
    ASSERT_TRUE(DecodeSavedGame(good));
    // Returns a copy of the good file with four bytes at the offset replaced, lowest first. The
    // cast to unsigned gives -1 as four bytes of 0xFF.
    auto with = [&](size_t offset, int value) {
        Bytes bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[offset + k] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> 8 * k);
        return bytes;
    };
    auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + size); };
    const std::string text = "This is a text file, not a saved game at all, but it is long enough "
                             "to hold every field of one. This is a text file, not a saved game at "
                             "all, but it is long enough to hold every field of one. This is a "
                             "text file, not a saved game at all, but it is long enough to hold...";
    // The log here has a length byte and one byte per character but lacks the marker FF FE FF, so
    // it must not be taken for UTF-16 text.
    Bytes ansiLog = cut(276);
    ansiLog.insert(ansiLog.end(), {0x03, 'a', 'b', 'c'});
    // Cutting at 279 keeps the three marker bytes. The length then promises four units while three
    // follow, so the decoder has to compare the length with the bytes left.
    Bytes longLog = cut(279);
    longLog.insert(longLog.end(), {0x04, 'a', 0, 'b', 0, 'c', 0});
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"tag only", cut(4)},
        {"cut in the drugs", cut(100)},
        {"cut before the log", cut(276)},
        {"cut in the log length", cut(279)},
        {"cut in the log", cut(good.size() - 1)},
        {"text", Bytes(text.begin(), text.end())},
        {"version 2.0", with(0, 0x40000000)},
        {"district 8", with(264, 8)},
        {"district -1", with(264, -1)},
        {"negative units", with(4 + 16 * 3, -1)},
        {"negative gun count", with(196 + 8 * 2, -5)},
        {"negative gun total", with(228, -1)},
        {"day 0", with(260, 0)},
        {"price state 3", with(16 + 16 * 7, 3)},
        {"price state -1", with(16, -1)},
        {"narrow log", ansiLog},
        {"log longer than the file", longLog},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeSavedGame(c.bytes)) << c.what;
}

// Each change keeps the rest of the sample whole, so the value named is the one refused.
TEST(SavedGame, RefusesValuesTheGameCannotHoldTogether) {
    const Bytes good = EncodeSavedGame(SampleGame(L"abc"));
    // Takes several changes at once because some fields depend on others: a new gun count, for
    // example, needs a new gun total and coat use to remain consistent.
    auto with = [&](std::initializer_list<std::pair<size_t, int>> changes) {
        Bytes bytes = good;
        for (const auto& [offset, value] : changes)
            for (int k = 0; k < 4; ++k)
                bytes[offset + k] =
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> 8 * k);
        return bytes;
    };
    // Offsets of the fields in the file, as checked in the layout test; a change of the format has
    // to be made here too.
    constexpr size_t guns = 228, cash = 232, debt = 236, bank = 240, coatSize = 248, coatUsed = 252,
                     health = 256;
    const size_t units0 = 4, gunCount0 = 196;
    // Linked fields are worked out from the sample. A billion units in place of 100 make 1450 -
    // 100 + 1,000,000,000 = 1,000,001,350 used. In the row that passes 32 bits, 1,000,000,036 guns
    // x 4 + 1266 is 4,000,001,410, which wraps to -294,965,886. A 32-bit sum would match that
    // stored value, so the coat has to be added up in 64 bits.
    const struct {
        const char* what;
        Bytes bytes;
    } refused[] = {
        {"coat smaller than what it holds", with({{coatSize, 1449}})},
        {"coat used above what is carried", with({{coatUsed, 1451}})},
        {"coat used below what is carried", with({{coatUsed, 1449}})},
        {"coat used negative", with({{coatUsed, INT_MIN}})},
        {"a billion units in the coat", with({{units0, 1000000000}, {coatUsed, 1000001350}})},
        {"gun total not the sum", with({{guns, 45}})},
        {"a billion guns", with({{gunCount0, 1000000000}, {guns, 1000000036}})},
        {"two billion guns and one counted", with({{gunCount0, 2000000000}, {guns, 1}})},
        {"guns whose room passes 32 bits", with({{gunCount0, 1000000000},
                                                 {guns, 1000000036},
                                                 {coatSize, INT_MAX},
                                                 {coatUsed, -294965886}})},
        {"health 101", with({{health, 101}})},
        {"health 999", with({{health, 999}})},
        {"health -1", with({{health, -1}})},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(DecodeSavedGame(c.bytes)) << c.what;

    // The stored total is not a reason to refuse: it is replaced by cash + bank - debt, held
    // within 32 bits. INT_MAX + INT_MAX thus gives INT_MAX, and INT_MIN - INT_MAX gives INT_MIN. A
    // coat filled exactly to its size is also accepted.
    const struct {
        const char* what;
        Bytes bytes;
        int total;
    } accepted[] = {
        {"a coat full to the last unit", with({{coatSize, 1450}}), 21012338},
        {"a wrong total, taken from the parts", with({{244, -2147483647}}), 21012338},
        {"the most money", with({{cash, INT_MAX}, {bank, INT_MAX}, {debt, 0}}), INT_MAX},
        {"the most debt", with({{cash, 0}, {bank, 0}, {debt, INT_MAX}}), -INT_MAX},
        {"cash and debt at the far ends", with({{cash, INT_MIN}, {bank, 0}, {debt, INT_MAX}}),
         INT_MIN},
    };
    for (const auto& c : accepted) {
        const std::optional<SavedGame> game = DecodeSavedGame(c.bytes);
        ASSERT_TRUE(game) << c.what;
        EXPECT_EQ(game->nTotal, c.total) << c.what;
    }
}

// Games the rules can write: 32-bit money and prices, negative ones among them (a sale at a
// price the Options page set below 0), days that jail terms carried past the last, coats of
// any size. Each loads into the record and is written back byte for byte.
TEST(SavedGame, EveryGameThePlayCanWriteLoadsAndWritesBack) {
    const struct {
        const char* what;
        // Edits the sample in place; the total is worked out afterwards, so a row that changes
        // money need not set it.
        std::function<void(SavedGame&)> change;
    } cases[] = {
        {"cash 1,846,980,000 and 1.1e9 in the bank",
         [](SavedGame& g) { g.nCash = 1846980000, g.nBank = 1100000000; }},
        {"the debt of four loans", [](SavedGame& g) { g.nDebt = 2046074647; }},
        {"money at the ends", [](SavedGame& g) { g.nCash = INT_MIN, g.nBank = g.nDebt = INT_MAX; }},
        {"day 10,001", [](SavedGame& g) { g.nDay = 10001; }},
        {"the last day of the range", [](SavedGame& g) { g.nDay = INT_MAX; }},
        {"a coat of 10,020", [](SavedGame& g) { g.nCoatSize = 10020; }},
        {"a coat of the range, full",
         [](SavedGame& g) {
             // Units grow by as much as the coat use does, from 1450 to INT_MAX, so that what is
             // carried still adds up to what is used.
             g.nCoatSize = g.nCoatUsed = INT_MAX;
             g.aDrugHeld[0].nUnits += INT_MAX - 1450;
         }},
        {"prices of 2,000,000,000 and -49",
         [](SavedGame& g) { g.anPrice[4] = 2000000000, g.anPrice[2] = -49; }},
        {"prices and averages at the ends",
         [](SavedGame& g) {
             g.anPrice[0] = INT_MIN, g.anPrice[1] = INT_MAX;
             g.aDrugHeld[3].nAvgPrice = INT_MIN, g.aGunHeld[2].nAvgPrice = INT_MAX;
         }},
    };
    for (const auto& c : cases) {
        SavedGame sample = SampleGame();
        c.change(sample);
        // Decoding derives the total again, so the sample needs the same value or both comparisons
        // below fail. The sum is made in 64 bits before it is limited: 1,846,980,000 +
        // 1,100,000,000 - 7 is 2,946,979,993 and becomes INT_MAX.
        sample.nTotal = ToMoney(std::int64_t{sample.nCash} + sample.nBank - sample.nDebt);
        const Bytes bytes = EncodeSavedGame(sample);
        const std::optional<SavedGame> decoded = DecodeSavedGame(bytes);
        ASSERT_TRUE(decoded) << c.what;
        EXPECT_EQ(*decoded, sample) << c.what;
        Game game;
        std::wstring log;
        // Goes through the document as well as the record, so a field that LoadGame or StoreGame
        // dropped or altered would show in the bytes.
        ASSERT_TRUE(LoadGame(game.doc, bytes, log)) << c.what;
        EXPECT_EQ(StoreGame(game.doc, log), bytes) << c.what;
        EXPECT_TRUE(game.host.messages.empty()) << c.what;
    }
}

// Files that once ran the rules into overflows and a Fight click of seconds.
TEST(SavedGame, RefusesTheFilesThatBrokeTheGame) {
    for (const auto& file : fs::directory_iterator(fs::path(GAME_FIXTURES_DIR) / "saved_games")) {
        std::ifstream in(file.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Long enough for the fixed fields, so a file that was merely cut short cannot pass for
        // one refused by its values.
        ASSERT_GE(bytes.size(), 276u) << file.path();
        EXPECT_FALSE(DecodeSavedGame(bytes)) << file.path().filename();
    }
}

TEST(SavedGame, LoadTakesTheTotalFromTheParts) {
    SavedGame sample = SampleGame();
    // The file carries this 5, but the document has to end with the sum of its parts.
    sample.nTotal = 5;
    Game game;
    std::wstring log;
    ASSERT_TRUE(LoadGame(game.doc, EncodeSavedGame(sample), log));
    EXPECT_EQ(game.doc.m_nTotal, 21012338);
}

TEST(SavedGame, StoreThenLoadGivesTheSameGame) {
    Game saved;
    const SavedGame sample = SampleGame();
    saved.doc.m_nDay = sample.nDay;
    saved.doc.m_nDistrict = sample.nDistrict;
    // The total is not set by hand here. The reloaded game gets it from its parts, and the
    // comparison of bytes below holds only if the first store wrote the same number.
    saved.doc.SetMoney(sample.nCash, sample.nBank, sample.nDebt);
    saved.doc.m_aDrugHeld = sample.aDrugHeld;
    saved.doc.m_anPrice = sample.anPrice;
    saved.doc.m_anPriceState = sample.anPriceState;
    saved.doc.m_aGunHeld = sample.aGunHeld;
    saved.doc.m_nGuns = sample.nGuns;
    saved.doc.m_nCoatSize = sample.nCoatSize;
    saved.doc.m_nCoatUsed = sample.nCoatUsed;
    saved.doc.m_nHealth = 55;
    saved.doc.m_bGameOver = 1;
    const Bytes bytes = StoreGame(saved.doc, sample.strLog);
    // Storing changes the document: it clears the game-over flag, which was set just above.
    EXPECT_EQ(saved.doc.m_bGameOver, 0);

    Game loaded;
    // These three are set to see what loading does to fields outside the file: the flag is
    // cleared, while the player's name and the escape setting keep their values.
    loaded.doc.m_bGameOver = 1;
    loaded.doc.m_strPlayerName = L"Joe";
    loaded.doc.m_nEscapeProb = 40;
    std::wstring log;
    ASSERT_TRUE(LoadGame(loaded.doc, bytes, log));
    EXPECT_EQ(log, sample.strLog);
    EXPECT_EQ(StoreGame(loaded.doc, log), bytes);
    EXPECT_EQ(loaded.doc.m_nDistrict, 6);
    EXPECT_EQ(loaded.doc.m_bGameOver, 0);
    EXPECT_EQ(loaded.doc.m_strPlayerName, L"Joe");
    EXPECT_EQ(loaded.doc.m_nEscapeProb, 40);
    EXPECT_EQ(loaded.doc.m_nMaxDays, 30);
    EXPECT_TRUE(loaded.host.messages.empty());
}

TEST(SavedGame, BadFileStartsANewGameInNorthside) {
    Game game;
    // A game in progress, with values that differ from a new game's, so that anything left over
    // shows at the end.
    game.doc.m_nDistrict = 4;
    game.doc.m_nDay = 17;
    game.doc.m_nCash = 99999;
    game.host.log = L"yesterday\r\n";
    // The new game's first day: a stop, then a quiet market.
    game.random.Add({{0, 100, 80}, {0, 100, 40}, {0, 100, 70}, {1, 10, 1}, {0, 5, 0}});
    // The script has to be ready before LoadGame, because a refused file starts the new game,
    // draws included, inside that call. Each pair is a drug and its price; drug 8 at 220 is
    // checked last.
    ScriptQuietMarket(game, 0,
                      {{0, 1000}, {2, 480}, {3, 5500}, {5, 1500}, {7, 1000}, {8, 220}, {9, 630}});
    const Bytes bytes = EncodeSavedGame(SampleGame());
    Bytes foreign = bytes;
    // Offset 264 is the low byte of the district, so the file now asks for district 9, which is
    // out of range. The rest of it stays good.
    foreign[264] = 9;
    std::wstring log = L"untouched";
    EXPECT_FALSE(LoadGame(game.doc, foreign, log));
    EXPECT_EQ(game.host.messages,
              (std::vector<std::wstring>{L"Incorrect version or bad file.  Starting a new game....",
                                         L"You stopped to have a beer"}));
    // On failure the caller's log is left as it was. The host's log is replaced instead, so
    // yesterday's line gives way to the first line of the new game.
    EXPECT_EQ(log, L"untouched");
    EXPECT_EQ(game.host.log, L"You stopped to have a beer\r\n");
    EXPECT_EQ(game.doc.m_nDistrict, 0);
    EXPECT_EQ(game.doc.m_nDay, 1);
    EXPECT_EQ(game.doc.m_nCash, 1999);
    EXPECT_EQ(game.doc.m_aDrugHeld[0].nUnits, 0);
    EXPECT_EQ(game.doc.m_anPrice[8], 220);
}

TEST(SavedGame, FilesOnTheDevice) {
    TempDevice device;
    device.MakeFolder(L"\\My Documents");
    const Bytes bytes = EncodeSavedGame(SampleGame(std::wstring(5000, L'z')));
    ASSERT_TRUE(WriteGameFile(L"\\My Documents\\day5.ksg", bytes));
    EXPECT_EQ(ReadGameFile(L"\\My Documents\\day5.ksg"), bytes);
    // Reads the file through the device as well, so the size does not rest on ReadGameFile alone.
    EXPECT_EQ(device.ReadFile(L"\\My Documents\\day5.ksg").size(), bytes.size());

    // The new content is far shorter than the old, so any tail of the old file left behind would
    // show.
    ASSERT_TRUE(WriteGameFile(L"\\My Documents\\day5.ksg", Bytes{1, 2, 3}));
    EXPECT_EQ(ReadGameFile(L"\\My Documents\\day5.ksg"), (Bytes{1, 2, 3}));

    EXPECT_FALSE(ReadGameFile(L"\\My Documents\\missing.ksg"));
    // A missing folder is a failure; it is not created on the way.
    EXPECT_FALSE(WriteGameFile(L"\\No Folder\\game.ksg", bytes));
    device.SetReadOnly(L"\\My Documents\\day5.ksg", true);
    EXPECT_FALSE(WriteGameFile(L"\\My Documents\\day5.ksg", bytes));
}

TEST(SavedGame, FullStorageKeepsTheOldGame) {
    TempDevice device;
    device.MakeFolder(L"\\My Documents");
    const Bytes old = EncodeSavedGame(SampleGame(L"day 5"));
    ASSERT_TRUE(WriteGameFile(L"\\My Documents\\game.ksg", old));
    // 20,000 characters make 276 + 6 + 40,000 = 40,282 bytes, well past the 16,384 allowed below,
    // so the write has to stop partway.
    const Bytes longer = EncodeSavedGame(SampleGame(std::wstring(20000, L'z')));

    // The result arrives as an int, so the 0 expected below is WriteGameFile returning false.
    const int written = RunWithFileSizeLimit(
        16 * 1024, [&] { return WriteGameFile(L"\\My Documents\\game.ksg", longer); });

    EXPECT_EQ(written, 0);
    EXPECT_EQ(ReadGameFile(L"\\My Documents\\game.ksg"), old);
    // Lists the folder itself, since a half-written helper file would not show when only the game
    // is read back.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(device.Host(L"\\My Documents")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"game.ksg"}) << "no temporary left";
}

TEST(SavedGame, SaveAsksForANameUntilTheGameHasAFile) {
    // The default name counts as no file only in this exact spelling; the lower-case form is taken
    // for a name that the player chose.
    const std::pair<std::wstring, bool> cases[] = {{L"", true},
                                                   {L"Kerbstall", true},
                                                   {L"kerbstall", false},
                                                   {L"\\My Documents\\Kerbstall.ksg", false}};
    for (const auto& [path, asks] : cases)
        EXPECT_EQ(NeedsSaveName(path), asks) << path;
}
