/*
 * Checks how settings travel between the registry, the game record and the options. Building a
 * Game loads the preferences, so a test sets up its device and registry text first and the Game
 * after them. Saved values are checked twice, as raw registry text and through a second Game that
 * loads them again. This program also puts its own lstat in front of the C library's, to count how
 * often the registry file is looked at.
 */
#include "game/rules/preferences.h"

#include "tests/game/game_fakes.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits>
#include <string_view>
#include <sys/stat.h>

namespace {

// Runs on through the whole process and is not reset, so a test compares two readings of it.
int g_registryLooks = 0;

} // namespace

// Counts the looks this process takes at a device's registry file.
extern "C" int lstat(const char* path, struct stat* status) noexcept {
    using Lstat = int (*)(const char*, struct stat*);
    // RTLD_NEXT finds the next lstat after this one in the search order; a plain call by name
    // would come back here without end. The static keeps the result, so the lookup is done once.
    static const auto real = reinterpret_cast<Lstat>(dlsym(RTLD_NEXT, "lstat"));
    // Matches the end of the path only, since each device can have its own directory.
    if (std::string_view(path).ends_with("/registry.reg"))
        ++g_registryLooks;
    // Other callers in the process depend on the real result, so each call is passed on, counted
    // or not.
    return real(path, status);
}

namespace {

// Has no closing bracket, so that either "]" or a subkey such as "\\Cops]" can follow.
const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\Preferences";

std::string Registry(const std::string& sections) {
    return "REGEDIT4\n\n" + sections;
}

} // namespace

TEST(Preferences, EmptyRegistryGivesBuiltInValuesAndWritesNothing) {
    TempDevice device;
    Game game;
    const CKStallDoc& d = game.doc;
    EXPECT_EQ(d.m_aDrug, kDefaultDrugs);
    EXPECT_EQ(std::vector({d.m_nEscapeProb, d.m_nDeputyEscape, d.m_nHitProb, d.m_nDeputyHit,
                           d.m_nDamage, d.m_nToughness, d.m_nDropProb, d.m_nJailCard}),
              std::vector({70, 2, 65, 2, 5, 2, 30, 10}));
    EXPECT_EQ(
        std::vector({d.m_bShowMessages, d.m_bMaxDragDrop, d.m_nLoanMultiplier, d.m_nMinLoanAmount}),
        std::vector({1, 1, 4, 5500}));
    EXPECT_EQ(LoadPlaySound(), 1);
    // Neither building the game nor LoadPlaySound may create the file: built-in values are used
    // without being stored.
    EXPECT_FALSE(device.Exists(L"\\registry.reg"));
}

// Some ninety values, from one look at the registry.
TEST(Preferences, ReadFromOneLookAtTheRegistry) {
    TempDevice device;
    device.WriteRegistry(Registry(kKey + "\\Cops]\n\"HitProb\"=dword:00000032\n\n" + kKey +
                                  "\\Drugs\\Drug3]\n\"Name\"=\"Glue\"\n"));
    Game game;
    // The constructor has already loaded 50, hex 32, so the field is changed to show that the next
    // load really sets it.
    game.doc.m_nHitProb = 0;
    // Taken after the constructor, whose own looks must not count.
    const int looksBefore = g_registryLooks;
    game.doc.LoadPreferences();
    EXPECT_EQ(g_registryLooks - looksBefore, 1);
    EXPECT_EQ(game.doc.m_nHitProb, 50);
    EXPECT_EQ(game.doc.m_aDrug[3].strName, L"Glue");
}

TEST(Preferences, DrugRowsTakeTheBuiltInRowOnlyWhenNothingOfItWasStored) {
    TempDevice device;
    // The rows cover the ways a drug can be partly stored. Drug1 holds an empty name, prices of
    // -1, which is what missing prices read as, and a Cheap flag. Drug4 has no key at all.
    device.WriteRegistry(Registry(kKey +
                                  "\\Drugs\\Drug0]\n"
                                  "\"Name\"=\"Weed\"\n\n" +
                                  kKey +
                                  "\\Drugs\\Drug1]\n"
                                  "\"MinPrice\"=dword:ffffffff\n"
                                  "\"MaxPrice\"=dword:ffffffff\n"
                                  "\"Cheap\"=dword:00000001\n"
                                  "\"Expensive\"=dword:00000000\n"
                                  "\"Name\"=\"\"\n\n" +
                                  kKey +
                                  "\\Drugs\\Drug2]\n"
                                  "\"Name\"=\"Hash\"\n"
                                  "\"MinPrice\"=dword:00000064\n"
                                  "\"MaxPrice\"=dword:000000c8\n"
                                  "\"Cheap\"=dword:00000001\n"
                                  "\"Expensive\"=dword:00000001\n"
                                  "\"CheapStr\"=\"Hash for all!\"\n\n" +
                                  kKey +
                                  "\\Drugs\\Drug3]\n"
                                  "\"MinPrice\"=dword:000003e8\n\n" +
                                  kKey +
                                  "\\Drugs\\Drug11]\n"
                                  "\"CheapStr\"=\"Cheap!\"\n\n"));
    Game game;
    const auto& drugs = game.doc.m_aDrug;
    // One stored value is enough to keep the row out of the built-in table. The rest of it then
    // reads as empty text, -1 for the prices and 0 for the flags, and is not filled in from the
    // built-in row.
    EXPECT_EQ(drugs[0], (DrugInfo{L"Weed", -1, -1, 0, 0, L""}));
    // The Cheap flag of 1 does not make this row count as stored, since its name and prices say
    // nothing.
    EXPECT_EQ(drugs[1], kDefaultDrugs[1]);
    EXPECT_EQ(drugs[2], (DrugInfo{L"Hash", 100, 200, 1, 1, L"Hash for all!"}));
    // A lone price keeps the row as well, and so does a lone CheapStr in row 11.
    EXPECT_EQ(drugs[3], (DrugInfo{L"", 1000, -1, 0, 0, L""}));
    EXPECT_EQ(drugs[4], kDefaultDrugs[4]);
    EXPECT_EQ(drugs[11], (DrugInfo{L"", -1, -1, 0, 0, L"Cheap!"}));
}

TEST(Preferences, CopParametersHeldWithinTheirRanges) {
    TempDevice device;
    // Three outcomes are mixed here. A value of -1, a text in place of a number and a missing
    // value give the built-in number: EscapeProb 70, Toughness 2, JailCard 10. Numbers outside the
    // range go to its nearer end: 0 and -2 become 1, 500 becomes 10 and 101 becomes 100.
    // DeputyEscape is within its range and stays 3.
    device.WriteRegistry(Registry(kKey +
                                  "\\Cops]\n"
                                  "\"EscapeProb\"=dword:ffffffff\n"
                                  "\"DeputyEscape\"=dword:00000003\n"
                                  "\"HitProb\"=dword:00000000\n"
                                  "\"DeputyHit\"=dword:fffffffe\n"
                                  "\"Damage\"=dword:000001f4\n"
                                  "\"Toughness\"=\"four\"\n"
                                  "\"DropProb\"=dword:00000065\n\n" +
                                  kKey +
                                  "]\n"
                                  "\"ShowMessages\"=dword:00000000\n"
                                  "\"MaxDragDrop\"=dword:00000000\n"
                                  "\"LoanMultiplier\"=dword:00000007\n"
                                  "\"MinLoanAmount\"=dword:000003e8\n"
                                  "\"PlaySound\"=dword:00000000\n"));
    Game game;
    const CKStallDoc& d = game.doc;
    EXPECT_EQ(std::vector({d.m_nEscapeProb, d.m_nDeputyEscape, d.m_nHitProb, d.m_nDeputyHit,
                           d.m_nDamage, d.m_nToughness, d.m_nDropProb, d.m_nJailCard}),
              std::vector({70, 3, 1, 1, 10, 2, 100, 10}));
    // These settings are taken as stored; 0 is a value of its own here and does not bring back the
    // built-in 1.
    EXPECT_EQ(
        std::vector({d.m_bShowMessages, d.m_bMaxDragDrop, d.m_nLoanMultiplier, d.m_nMinLoanAmount}),
        std::vector({0, 0, 7, 1000}));
    EXPECT_EQ(LoadPlaySound(), 0);
}

TEST(Preferences, SavedInTheRegistryLayoutAndReadBack) {
    TempDevice device;
    Game game;
    // The quotes in the text show that the writer escapes them and the reader takes the escapes
    // out again.
    game.doc.m_aDrug[0] = {L"Weed", 10, 20, 0, 1, L"Weed \"cheap\""};
    game.doc.m_nJailCard = 55;
    // Stored as ffffffff and read back as -1. For a cop parameter the same number would bring the
    // built-in value instead.
    game.doc.m_nMinLoanAmount = -1;
    game.doc.SavePreferences();
    const std::string text = device.ReadRegistry();
    // Each block is searched as one piece, so the order of its values counts too. Drug11 was not
    // changed, which shows that saving writes untouched rows as well. JailCard's 37 is hex for 55.
    for (const std::string& block :
         {kKey + "\\Drugs\\Drug0]\n"
                 "\"Name\"=\"Weed\"\n"
                 "\"MinPrice\"=dword:0000000a\n"
                 "\"MaxPrice\"=dword:00000014\n"
                 "\"Cheap\"=dword:00000000\n"
                 "\"Expensive\"=dword:00000001\n"
                 "\"CheapStr\"=\"Weed \\\"cheap\\\"\"\n\n",
          kKey + "\\Drugs\\Drug11]\n"
                 "\"Name\"=\"Pot\"\n"
                 "\"MinPrice\"=dword:0000013b\n"
                 "\"MaxPrice\"=dword:0000037a\n"
                 "\"Cheap\"=dword:00000001\n"
                 "\"Expensive\"=dword:00000000\n"
                 "\"CheapStr\"=\"A freighter slipped past the Coast Guard!  Pot prices have "
                 "bottomed out!\"\n\n",
          kKey + "\\Cops]\n"
                 "\"EscapeProb\"=dword:00000046\n"
                 "\"DeputyEscape\"=dword:00000002\n"
                 "\"HitProb\"=dword:00000041\n"
                 "\"DeputyHit\"=dword:00000002\n"
                 "\"Damage\"=dword:00000005\n"
                 "\"Toughness\"=dword:00000002\n"
                 "\"DropProb\"=dword:0000001e\n"
                 "\"JailCard\"=dword:00000037\n\n",
          kKey + "]\n"
                 "\"ShowMessages\"=dword:00000001\n"
                 "\"MaxDragDrop\"=dword:00000001\n"
                 "\"LoanMultiplier\"=dword:00000004\n"
                 "\"MinLoanAmount\"=dword:ffffffff\n\n"})
        EXPECT_NE(text.find(block), std::string::npos) << block << "\nin\n" << text;
    // The sound switch is not part of SavePreferences; it is stored by SavePlaySound alone.
    EXPECT_EQ(text.find("PlaySound"), std::string::npos);

    // Loads from the same device while the first game still holds the values to compare with.
    Game reloaded;
    EXPECT_EQ(reloaded.doc.m_aDrug, game.doc.m_aDrug);
    EXPECT_EQ(reloaded.doc.m_nJailCard, 55);
    EXPECT_EQ(reloaded.doc.m_nMinLoanAmount, -1);
}

TEST(Preferences, SoundSwitch) {
    TempDevice device;
    // Starts without a registry file, so this call has to create the key as well as the value.
    SavePlaySound(0);
    EXPECT_NE(device.ReadRegistry().find(kKey + "]\n\"PlaySound\"=dword:00000000\n"),
              std::string::npos);
    EXPECT_EQ(LoadPlaySound(), 0);
    SavePlaySound(1);
    EXPECT_EQ(LoadPlaySound(), 1);
}

TEST(Preferences, OptionsGoBackIntoTheRecordAndTheRegistry) {
    TempDevice device;
    Game game;
    // The options are a copy, and edits to them reach the game only through ApplyOptions.
    GameOptions options = OptionsOf(game.doc);
    EXPECT_EQ(options.aDrug, kDefaultDrugs);
    EXPECT_EQ(options.anCop, (std::array{70, 2, 65, 2, 5, 2, 30, 10}));
    options.aDrug[4].strName = L"Molly";
    // The constants index the cop parameters in the order of the array above: kDamage is the 5,
    // kJailCard the 10.
    options.anCop[kJailCard] = 99;
    options.anCop[kDamage] = 1;
    options.bMaxDragDrop = 0;
    options.nLoanMultiplier = 9;
    ApplyOptions(game.doc, options);
    EXPECT_EQ(game.doc.m_aDrug[4].strName, L"Molly");
    EXPECT_EQ(game.doc.m_nJailCard, 99);
    EXPECT_EQ(game.doc.m_nDamage, 1);
    EXPECT_EQ(game.doc.m_bMaxDragDrop, 0);
    EXPECT_EQ(game.doc.m_nLoanMultiplier, 9);

    // Nothing here calls SavePreferences, so these values can come back only if ApplyOptions
    // stored them.
    Game reloaded;
    const GameOptions stored = OptionsOf(reloaded.doc);
    EXPECT_EQ(stored.aDrug, options.aDrug);
    EXPECT_EQ(stored.anCop, options.anCop);
    // The two settings left alone, 1 and 5500, must survive the round trip beside the changed 0
    // and 9.
    EXPECT_EQ(std::vector({stored.bShowMessages, stored.bMaxDragDrop, stored.nLoanMultiplier,
                           stored.nMinLoanAmount}),
              std::vector({1, 0, 9, 5500}));
}

TEST(Preferences, NumberFieldsOfTheOptionsPages) {
    const IntRange percent = CopParameterRange(kEscapeProb);
    EXPECT_EQ(percent.nMin, 1);
    EXPECT_EQ(percent.nMax, 100);
    // A field with this range accepts whatever an int can hold, so it can fail only on the form or
    // size of the text.
    const IntRange any{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::wstring notANumber = L"Please enter an integer.";
    const std::wstring outOfRange = L"Please enter an integer between 1 and 100.";
    // Spaces around the number and a leading plus are accepted, but a space inside it or a letter
    // after it is not. A number too large for an int, such as 2147483648, gets the message for
    // text that is no number, not the one about the range.
    const struct {
        std::wstring text;
        IntRange range;
        std::wstring message;
        int value;
    } cases[] = {
        {L"70", percent, L"", 70},
        {L" 100 ", percent, L"", 100},
        {L"+1", percent, L"", 1},
        {L"0", percent, outOfRange, -7},
        {L"101", percent, outOfRange, -7},
        {L"-5", any, L"", -5},
        {L"2147483647", any, L"", 2147483647},
        {L"-2147483648", any, L"", std::numeric_limits<int>::min()},
        {L"2147483648", any, notANumber, -7},
        {L"99999999999999999999", any, notANumber, -7},
        {L"", any, notANumber, -7},
        {L"-", any, notANumber, -7},
        {L"12a", any, notANumber, -7},
        {L"1 2", any, notANumber, -7},
    };
    for (const auto& c : cases) {
        // No accepted case gives -7, so finding it afterwards shows that a refused text left the
        // variable alone.
        int value = -7;
        EXPECT_EQ(CheckIntField(c.text, c.range, value), c.message) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int value = 0;
    // One above the upper end; the message takes its bounds from the range passed in, here 1 and
    // 8.
    EXPECT_EQ(CheckIntField(L"9", CopParameterRange(kDeputyHit), value),
              L"Please enter an integer between 1 and 8.");
}
