/*
 * Checks the registry through RegKey and RegistryBatch, and through the text file registry.reg in
 * which it is kept. RegKey calls take a hive and a key path but no file, so every test makes its
 * TempDevice before its first registry call. Many tests seed the file with WriteRegistry, act
 * through a key, and compare both what queries return and the exact bytes ReadRegistry gives. That
 * comparison pins down the layout, spelling and encoding of the file as well as its meaning. The
 * later tests add failing storage, nested batches and forked processes, where the file must hold
 * either the old text or the complete new one.
 */
#include "platform/registry.h"

#include "tests/support/storage_limit.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

using ce::Hive;
using ce::RegKey;

namespace {

// Asks for index 0, 1, 2 and so on until EnumSubKey gives nothing, so the names come back in the
// registry's own order and a key without subkeys gives an empty vector. The tests can therefore
// compare order as well as content.
std::vector<std::wstring> SubKeysOf(const RegKey& key) {
    std::vector<std::wstring> names;
    for (ce::DWORD i = 0; auto name = key.EnumSubKey(i); ++i)
        names.push_back(*name);
    return names;
}

TEST(Registry, WritesRegedit4TextAndReadsItBack) {
    TempDevice device;
    // The leading backslash is dropped, and each missing parent gets a section of its own:
    // Software, then Quillbit, then Kerbstall. The reopening below leaves the backslash out and
    // must reach the same key.
    auto key = RegKey::Create(Hive::CurrentUser, L"\\Software\\Quillbit\\Kerbstall");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->SetDword(L"Sound On", 10));
    // The name and the text both need their quotes escaped, and the backslash in the text is
    // doubled. In a file the registry starts itself, the two characters outside ASCII are written
    // as UTF-8: C3 A9 and E2 82 AC.
    EXPECT_TRUE(key->SetString(L"Player \"Name\"", L"C:\\Kerb \"Joe\" \u00E9\u20AC"));
    EXPECT_TRUE(key->SetString(L"", L"default"));
    EXPECT_TRUE(key->SetValue(L"Blob", {ce::REG_BINARY, {0x01, 0xAB, 0x00}}));
    // These bytes are the UTF-16 text "a", a line feed and a terminating zero, low byte first. A
    // raw line feed would break a quoted line in two, so the value is written as hex(1), where 1
    // is the type REG_SZ, and still reads back as a string.
    EXPECT_TRUE(key->SetValue(L"Lines", {ce::REG_SZ, {'a', 0, '\n', 0, 0, 0}}));

    EXPECT_EQ(device.ReadRegistry(),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillbit]\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall]\n"
              "\"Sound On\"=dword:0000000a\n"
              "\"Player \\\"Name\\\"\"=\"C:\\\\Kerb \\\"Joe\\\" \xC3\xA9\xE2\x82\xAC\"\n"
              "@=\"default\"\n"
              "\"Blob\"=hex:01,ab,00\n"
              "\"Lines\"=hex(1):61,00,0a,00,00,00\n"
              "\n");

    auto reopened = RegKey::Open(Hive::CurrentUser, L"Software\\Quillbit\\Kerbstall");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->QueryDword(L"Sound On"), 10u);
    EXPECT_EQ(reopened->QueryString(L"Player \"Name\""), L"C:\\Kerb \"Joe\" \u00E9\u20AC");
    EXPECT_EQ(reopened->QueryString(L""), L"default");
    EXPECT_EQ(reopened->QueryValue(L"Blob")->data, (std::vector<std::uint8_t>{0x01, 0xAB, 0x00}));
    EXPECT_EQ(reopened->QueryString(L"Lines"), L"a\n");
    // A query for the wrong type gives nothing rather than a conversion: a dword is not turned
    // into text, nor text into a number.
    EXPECT_EQ(reopened->QueryString(L"Sound On"), std::nullopt);
    EXPECT_EQ(reopened->QueryDword(L"Player \"Name\""), std::nullopt);
    EXPECT_EQ(reopened->QueryValue(L"Missing"), std::nullopt);
}

TEST(Registry, ReadsHandWrittenText) {
    TempDevice device;
    // Here a trailing backslash means two things. After a hex list it joins the next line to the
    // list; at the end of a comment it means nothing, so "Enabled" and the [-...] header are still
    // read as lines of their own.
    device.WriteRegistry("REGEDIT4\r\n"
                         "; exported by hand\r\n"
                         "\r\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\\"Date\"]\r\n"
                         "; taken from C:\\\r\n"
                         "\"Enabled\"=dword:00000001\r\n"
                         "  \r\n"
                         "@=\"Today \\\\ date\"\r\n"
                         "; a comment between values\r\n"
                         "\"Long\"=hex:01,02,\\\r\n"
                         "  03,04\r\n"
                         "\"Broken\"=dword:\r\n"
                         "\"Deleted\"=-\r\n"
                         "\"Bracket\"=hex:05,\\\r\n"
                         " [HKEY_LOCAL_MACHINE\\Software\\NotAKey],\\\r\n"
                         "[06]\r\n"
                         "\"After\"=dword:00000002\r\n"
                         "; ends in C:\\\r\n"
                         "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\r\n"
                         "\"Lost\"=dword:00000001\r\n");
    auto key = RegKey::Open(Hive::LocalMachine, L"Software\\Microsoft\\Today\\Items\\\"Date\"");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->QueryDword(L"Enabled"), 1u);
    EXPECT_EQ(key->QueryString(L""), L"Today \\ date");
    // The spaces that start the continued line are skipped, so 01,02 and 03,04 join into one value
    // of four bytes.
    EXPECT_EQ(key->QueryValue(L"Long")->data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(key->QueryValue(L"Broken"), std::nullopt);
    EXPECT_EQ(key->QueryValue(L"Deleted"), std::nullopt);
    // Lines a hex list goes on to start no key, even with a '['; a comment goes on to nothing.
    EXPECT_EQ(key->QueryValue(L"Bracket"), std::nullopt);
    // The list of "Bracket" ends at [06], the first of its lines without a trailing backslash.
    // "After" is thus a value again, and still belongs to the key opened above because no header
    // came between.
    EXPECT_EQ(key->QueryDword(L"After"), 2u);
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, L"Software\\NotAKey"));
    // A [-...] header ends the section before it without opening another, so a value below it
    // belongs neither to the earlier key nor to the one the header names.
    EXPECT_EQ(key->QueryValue(L"Lost"), std::nullopt);
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, L"Software\\Gone"));
}

TEST(Registry, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling) {
    TempDevice device;
    device.WriteRegistry(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillbit]\n\"Cash\"=dword:00000005\n");
    // Doubled and trailing backslashes in a path count for nothing, and path() gives the spelling
    // found in the file, not the caller's.
    auto key = RegKey::Open(Hive::CurrentUser, L"SOFTWARE\\\\quillbit\\");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->path(), L"Software\\Quillbit");
    EXPECT_EQ(key->QueryDword(L"CASH"), 5u);
    // Setting an existing value rewrites its number in place: the line stays "Cash" although the
    // caller wrote "cash".
    EXPECT_TRUE(key->SetDword(L"cash", 7));
    // Quillbit already has a section, while Software existed only as part of its path. Create
    // therefore appends sections for Software and Kerbstall at the end of the file, with the
    // parent names spelled as the file has them.
    EXPECT_TRUE(RegKey::Create(Hive::CurrentUser, L"software\\QUILLBIT\\Kerbstall"));
    EXPECT_EQ(device.ReadRegistry(), "REGEDIT4\n\n"
                                     "[HKEY_CURRENT_USER\\Software\\Quillbit]\n"
                                     "\"Cash\"=dword:00000007\n\n"
                                     "[HKEY_CURRENT_USER\\Software]\n\n"
                                     "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall]\n\n");
    // The same path in another hive is another key.
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, L"Software\\Quillbit"));
}

TEST(Registry, EnumeratesSubKeysSortedIgnoringCase) {
    TempDevice device;
    // HiScores and hiscores are one key, listed under the spelling that comes first. Alpha exists
    // only through the path of a deeper key but is listed all the same, and Gamer must not be
    // taken for part of Game just because it starts with the same letters.
    device.WriteRegistry("REGEDIT4\n\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\HiScores\\2]\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\zeta]\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\Alpha\\Deep\\Deeper]\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\hiscores\\10]\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\Beta]\n"
                         "[HKEY_CURRENT_USER\\Software\\Gamer]\n");
    auto game = RegKey::Open(Hive::CurrentUser, L"Software\\Game");
    ASSERT_TRUE(game);
    EXPECT_EQ(SubKeysOf(*game),
              (std::vector<std::wstring>{L"Alpha", L"Beta", L"HiScores", L"zeta"}));
    // Names sort as text, not as numbers, so "10" comes before "2".
    EXPECT_EQ(SubKeysOf(*RegKey::Open(Hive::CurrentUser, L"Software\\game\\HISCORES")),
              (std::vector<std::wstring>{L"10", L"2"}));
    // An empty path stands for the hive itself, whose subkeys are the topmost names.
    EXPECT_EQ(SubKeysOf(*RegKey::Open(Hive::CurrentUser, L"")),
              (std::vector<std::wstring>{L"Software"}));
    EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, L"Software\\Game\\Alpha\\Deep"));
}

// A look at one subkey, or for one that is missing, leaves the others as the file has them.
TEST(Registry, LookingUpOneSubKeyKeepsTheOthers) {
    TempDevice device;
    // The section of Game comes after those of its subkeys, and zeta is spread over two sections
    // in different case. A lookup that stops early or keeps only the branch it went down would
    // lose one of them.
    device.WriteRegistry("REGEDIT4\n\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\zeta]\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\Beta]\n\"V\"=dword:00000001\n"
                         "[HKEY_CURRENT_USER\\Software\\Game\\ZETA\\Deep]\n"
                         "[HKEY_CURRENT_USER\\Software\\Game]\n\"W\"=dword:00000002\n");
    EXPECT_EQ(RegKey::Open(Hive::CurrentUser, L"software\\game\\BETA")->QueryDword(L"V"), 1u);
    EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, L"Software\\Game\\Gamma"));
    // Asked a second time because the first miss must not leave behind a key that this call would
    // then find.
    EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, L"Software\\Game\\Gamma"));
    ASSERT_TRUE(RegKey::Create(Hive::CurrentUser, L"Software\\Game\\gamma"));
    // The failed lookups spelled the name "Gamma". The key must bear the spelling it was created
    // with, so the path ends in "gamma".
    EXPECT_EQ(RegKey::Open(Hive::CurrentUser, L"Software\\Game\\GAMMA")->path(),
              L"Software\\Game\\gamma");
    // Each part of the path keeps its own first spelling: "zeta" comes from the first section and
    // "Deep" from the later ZETA one.
    EXPECT_EQ(RegKey::Open(Hive::CurrentUser, L"Software\\Game\\Zeta\\deep")->path(),
              L"Software\\Game\\zeta\\Deep");
    auto game = RegKey::Open(Hive::CurrentUser, L"Software\\Game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->QueryDword(L"W"), 2u);
    EXPECT_EQ(SubKeysOf(*game), (std::vector<std::wstring>{L"Beta", L"gamma", L"zeta"}));
}

// The order of a key's subkeys, once listed, is listed again after they change.
TEST(Registry, SubKeyListingsFollowChanges) {
    TempDevice device;
    for (const wchar_t* name : {L"b", L"C", L"a"})
        ASSERT_TRUE(RegKey::Create(Hive::CurrentUser, std::wstring(L"Software\\List\\") + name));
    auto list = RegKey::Open(Hive::CurrentUser, L"Software\\List");
    ASSERT_TRUE(list);
    // This first listing matters for the checks below: it is taken before the changes, and the
    // same key object is then asked again without being reopened.
    EXPECT_EQ(SubKeysOf(*list), (std::vector<std::wstring>{L"a", L"b", L"C"}));
    ASSERT_TRUE(RegKey::Delete(Hive::CurrentUser, L"Software\\List\\B"));
    EXPECT_EQ(SubKeysOf(*list), (std::vector<std::wstring>{L"a", L"C"}));
    // Only the deeper key is asked for, but its parent B2 must turn up in the listing, in sorted
    // place between "a" and "C".
    ASSERT_TRUE(RegKey::Create(Hive::CurrentUser, L"Software\\List\\B2\\Deeper"));
    EXPECT_EQ(SubKeysOf(*list), (std::vector<std::wstring>{L"a", L"B2", L"C"}));
}

TEST(Registry, DeletesKeysWithTheirSubKeysAndSingleValues) {
    TempDevice device;
    auto key = RegKey::Create(Hive::ClassesRoot, L".ksg\\Shell\\Open");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->SetString(L"Command", L"Kerbstall.exe"));
    EXPECT_TRUE(key->DeleteValue(L"COMMAND"));
    // The value went with the call above, which matched it in other letter case, so there is
    // nothing left to delete and the result is false.
    EXPECT_FALSE(key->DeleteValue(L"Command"));
    EXPECT_EQ(key->QueryValue(L"Command"), std::nullopt);

    EXPECT_TRUE(RegKey::Delete(Hive::ClassesRoot, L".KSG\\shell"));
    EXPECT_FALSE(RegKey::Open(Hive::ClassesRoot, L".ksg\\Shell\\Open"));
    // The key object outlives its key. Writing through it must fail, not bring the deleted key
    // back.
    EXPECT_FALSE(key->SetDword(L"After", 1));
    // Deleting Shell takes Open with it but leaves the parent .ksg. A second delete of Shell finds
    // nothing and returns false.
    EXPECT_TRUE(RegKey::Open(Hive::ClassesRoot, L".ksg"));
    EXPECT_FALSE(RegKey::Delete(Hive::ClassesRoot, L".ksg\\Shell"));
}

TEST(Registry, MissingFileIsAnEmptyRegistry) {
    TempDevice device;
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, L"Software"));
    // The root of a hive opens even when no file exists; it just has no subkeys and no values.
    auto root = RegKey::Open(Hive::LocalMachine, L"");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->EnumSubKey(0), std::nullopt);
    EXPECT_EQ(root->QueryValue(L"x"), std::nullopt);
    // Reading alone must not create the file.
    EXPECT_FALSE(device.Exists(L"\\registry.reg"));
}

// A change rewrites the whole file; every line it does not change must come back as it was,
// in the encoding the file came in.
TEST(Registry, AChangeKeepsEveryOtherLineByteForByte) {
    const struct {
        const char* file;
        std::string before;
        std::string after; // once "x" of Software\A is set to 2
    } cases[] = {
        {"values this registry cannot read",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"Odd\"=dword:\n"
         "\"Big\"=dword:123456789\n\"x\"=dword:00000001\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"Odd\"=dword:\n"
         "\"Big\"=dword:123456789\n\"x\"=dword:00000002\n"},
        {"comments, spacing and line ends of its own",
         "REGEDIT4\r\n; made by hand\r\n[HKEY_CURRENT_USER\\Software\\A]  \r\n"
         "\"y\" = \"two words\"\r\n;\"x\"=dword:00000000\r\n\r\n\r\n[-HKEY_CURRENT_USER\\Gone]\r\n"
         "\"z\"=hex:01,\\\r\n  02\r\n",
         "REGEDIT4\r\n; made by hand\r\n[HKEY_CURRENT_USER\\Software\\A]  \r\n"
         "\"y\" = \"two words\"\r\n\"x\"=dword:00000002\r\n;\"x\"=dword:00000000\r\n\r\n\r\n"
         "[-HKEY_CURRENT_USER\\Gone]\r\n\"z\"=hex:01,\\\r\n  02\r\n"},
        {"Windows-1252 text",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Caf\xE9]\n\"N\xE4me\"=\"M\xFCller \x80\"\n\n"
         "[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000001",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Caf\xE9]\n\"N\xE4me\"=\"M\xFCller \x80\"\n\n"
         "[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000002"},
        {"a byte-order mark before the first key",
         "\xEF\xBB\xBF[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000001\n",
         "\xEF\xBB\xBF[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000002\n"},
        {"a second section of the same key",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000001\n\n"
         "[HKEY_CURRENT_USER\\Software\\B]\n\n[HKEY_CURRENT_USER\\Software\\a]\n\"w\"=dword:1\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000002\n\n"
         "[HKEY_CURRENT_USER\\Software\\B]\n\n[HKEY_CURRENT_USER\\Software\\a]\n\"w\"=dword:1\n"},
    };
    // In the second case the only "x" is inside a comment, so the value is new: it goes after "y",
    // the last value before that comment, and takes the file's CRLF ending. In the third the last
    // line has no line end and must not gain one. In the last, A and a are one key in two
    // sections, and "x" changes in the section that holds it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDevice device;
        device.WriteRegistry(c.before);
        auto key = RegKey::Open(Hive::CurrentUser, L"Software\\A");
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->SetDword(L"x", 2));
        EXPECT_EQ(device.ReadRegistry(), c.after);
        // The key was opened before the change, and must read the new number without being opened
        // again.
        EXPECT_EQ(key->QueryDword(L"x"), 2u);
    }
}

// What those files hold reads as it was meant: a value that cannot be read is missing, not
// cut to another, and text is neither replaced nor the first key lost.
TEST(Registry, ReadsWhatEachEncodingHolds) {
    TempDevice device;
    // Nine hex digits do not fit a 32-bit dword, and the type 10000000a is too long as well: cut
    // to 32 bits it would pass for type 0xa. FFFFFFFF is the largest number that fits. The
    // byte-order mark stands directly before the first key, with no REGEDIT4 line between them.
    device.WriteRegistry("\xEF\xBB\xBF[HKEY_CURRENT_USER\\Software\\A]\n\"Odd\"=dword:\n"
                         "\"Big\"=dword:123456789\n\"Hex\"=hex(10000000a):01\n"
                         "\"x\"=dword:FFFFFFFF\n");
    auto a = RegKey::Open(Hive::CurrentUser, L"Software\\A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->QueryValue(L"Odd"), std::nullopt);
    EXPECT_EQ(a->QueryValue(L"Big"), std::nullopt);
    EXPECT_EQ(a->QueryValue(L"Hex"), std::nullopt);
    EXPECT_EQ(a->QueryDword(L"x"), 0xFFFFFFFFu);

    // The byte E9 followed by "]" is not valid UTF-8, so this file is read as Windows-1252, where
    // E9 is é and 80 is the euro sign. It replaces the earlier file on the same device, so Open
    // has to notice the new content.
    device.WriteRegistry("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Caf\xE9]\n"
                         "\"N\xE4me\"=\"M\xFCller \x80\"\n");
    // Ignoring letter case reaches beyond ASCII: É in the path finds é in the file.
    auto cafe = RegKey::Open(Hive::CurrentUser, L"Software\\CAF\u00C9");
    ASSERT_TRUE(cafe);
    EXPECT_EQ(cafe->path(), L"Software\\Caf\u00E9");
    EXPECT_EQ(cafe->QueryString(L"N\u00E4me"), L"M\u00FCller \u20AC");
    EXPECT_TRUE(cafe->SetString(L"Stra\u00DFe", L"\u00E9t\u00E9"));
    // U+4E2D has no byte in Windows-1252. The text is written as hex(1) instead, in UTF-16 with
    // the low byte first: 2d,4e and the terminating 00,00. The rest of the file keeps its
    // encoding.
    EXPECT_TRUE(cafe->SetString(L"Wide", L"\u4E2D"));
    EXPECT_EQ(device.ReadRegistry(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Caf\xE9]\n"
                                     "\"N\xE4me\"=\"M\xFCller \x80\"\n"
                                     "\"Stra\xDF"
                                     "e\"=\"\xE9t\xE9\"\n"
                                     "\"Wide\"=hex(1):2d,4e,00,00\n");
    EXPECT_EQ(cafe->QueryString(L"Wide"), L"\u4E2D");
    // A key name has no hex form to fall back on, so a name that the file's encoding cannot hold
    // is refused.
    EXPECT_FALSE(RegKey::Create(Hive::CurrentUser, L"Software\\\u4E2D"));
}

// A link named registry.reg or registry.reg.lock could lead out of the device: the registry
// neither reads nor creates anything through one.
TEST(Registry, LinksAreRefused) {
    TempDevice outside;
    outside.WriteFile(L"\\outside.reg",
                      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Outside]\n\"x\"=dword:00000001\n");
    // Both names are tried with a target that exists and with one that does not. Following the
    // first kind could read or alter the outside file; following the second could create one.
    const struct {
        const char* link;
        fs::path target;
    } cases[] = {
        {"registry.reg", outside.Host(L"\\outside.reg")},
        {"registry.reg", outside.Host(L"\\missing.reg")},
        {"registry.reg.lock", outside.Host(L"\\outside.reg")},
        {"registry.reg.lock", outside.Host(L"\\missing.lock")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.target.string());
        TempDevice device;
        fs::create_symlink(c.target, device.root() / c.link);
        // The capture spans both calls, as the message about the link goes to standard error.
        // GetCapturedStderr ends the capture, so it has to come after them.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, L"Software\\Outside"));
        EXPECT_FALSE(RegKey::Create(Hive::CurrentUser, L"Software\\New"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("symbolic link"), std::string::npos);
        EXPECT_EQ(outside.ReadFile(L"\\outside.reg"),
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Outside]\n\"x\"=dword:00000001\n");
        EXPECT_FALSE(outside.Exists(L"\\missing.reg"));
        EXPECT_FALSE(outside.Exists(L"\\missing.lock"));
        // The link itself must remain too: replacing it with a regular file would also count as a
        // change.
        EXPECT_TRUE(fs::is_symlink(device.root() / c.link));
    }
}

// Past 4 GiB a registry is too large to hold: it is not read, and no change replaces it.
TEST(Registry, ARegistryTooLargeToHoldIsLeftAlone) {
    TempDevice device;
    device.WriteRegistry("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n");
    const fs::path file = device.root() / "registry.reg";
    // One byte more than 4 GiB: 4,294,967,297.
    const std::uintmax_t size = (std::uintmax_t(1) << 32) + 1;
    fs::resize_file(file, size); // sparse: it takes no room
    // The file still starts with a valid section for this key, so Open fails because of the size
    // and not for want of the key.
    EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, L"Software\\A"));
    EXPECT_FALSE(RegKey::Create(Hive::CurrentUser, L"Software\\B"));
    EXPECT_EQ(fs::file_size(file), size);
}

// A write that runs out of space keeps the registry it would have replaced.
TEST(Registry, FullStorageKeepsTheOldFile) {
    const std::string before =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:00000001\n";
    // The limits make the write fail at different points: before the first byte, partway through
    // the text, and once as many bytes as the old file has are written. The new text is longer by
    // the "Name" line, so even the last limit is too small.
    for (off_t limit : {off_t(0), off_t(20), off_t(before.size())}) {
        SCOPED_TRACE(limit);
        TempDevice device;
        device.WriteRegistry(before);
        EXPECT_EQ(RunWithFileSizeLimit(limit,
                                       [] {
                                           auto key =
                                               RegKey::Open(Hive::CurrentUser, L"Software\\A");
                                           return key && key->SetString(L"Name", L"a long name");
                                       }),
                  0);
        EXPECT_EQ(device.ReadRegistry(), before);
        std::vector<std::string> names;
        // The exact list of names shows that no half-written copy is left beside the registry; the
        // lock file is meant to stay. Directory order is unspecified, hence the sort.
        for (const auto& entry : fs::directory_iterator(device.root()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
    }
}

// A change to every third of 3,000 keys writes the file back in more pieces than one system
// call takes: every line lands once, in order, the changed ones changed.
TEST(Registry, AChangeInThousandsOfPlacesKeepsTheLinesBetween) {
    std::string before = "REGEDIT4\n\n";
    std::string after = before;
    for (int i = 0; i < 3000; ++i) {
        const std::string header = "[HKEY_LOCAL_MACHINE\\Software\\K" + std::to_string(i) + "]\n";
        before += header + "\"V\"=dword:00000001\n\n";
        // Indexes divisible by 3 get the new number, so K0, K3, K6 and so on change, 1,000 in all,
        // with two untouched sections after each.
        after += header + (i % 3 ? "\"V\"=dword:00000001\n\n" : "\"V\"=dword:00000002\n\n");
    }
    TempDevice device;
    device.WriteRegistry(before);
    // The batch holds all the changes back for a single write. Without it each SetDword would
    // replace the file by itself, with only one changed place at a time.
    ce::RegistryBatch batch;
    for (int i = 0; i < 3000; i += 3)
        ASSERT_TRUE(RegKey::Open(Hive::LocalMachine, L"Software\\K" + std::to_wstring(i))
                        ->SetDword(L"V", 2));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(device.ReadRegistry(), after);
}

// A batch's changes reach the file in one replace at its commit, or not at all.
TEST(Registry, ABatchLandsWholeOrNotAtAll) {
    const std::string before =
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Today]\n\"Date\"=dword:00000007\n";
    // Covers the three kinds of change at once: a new value, a changed value and a new key. The
    // chain stops at the first failure, so a true result means that all of them were accepted.
    const auto change = [] {
        auto key = RegKey::Open(Hive::LocalMachine, L"Software\\Today");
        return key && key->SetDword(L"Saved", 7) && key->SetDword(L"Date", 0) &&
               RegKey::Create(Hive::LocalMachine, L"Software\\Today\\Item");
    };
    TempDevice device;
    device.WriteRegistry(before);
    {
        ce::RegistryBatch dropped;
        ASSERT_TRUE(change());
        // Inside the batch this process already reads its own pending number, while the file still
        // has the old text. Leaving the scope without Commit drops the changes, and the same query
        // gives 7 again.
        EXPECT_EQ(RegKey::Open(Hive::LocalMachine, L"Software\\Today")->QueryDword(L"Date"), 0u);
        EXPECT_EQ(device.ReadRegistry(), before);
    }
    EXPECT_EQ(device.ReadRegistry(), before);
    EXPECT_EQ(RegKey::Open(Hive::LocalMachine, L"Software\\Today")->QueryDword(L"Date"), 7u);
    EXPECT_FALSE(RegKey::Open(Hive::LocalMachine, L"Software\\Today\\Item"));

    // Only as many bytes as the old file has may be written. All the changes together make the
    // text longer, so the commit cannot finish, and the old file must survive whole.
    EXPECT_EQ(RunWithFileSizeLimit(off_t(before.size()),
                                   [&] {
                                       ce::RegistryBatch batch;
                                       return change() && batch.Commit();
                                   }),
              0);
    EXPECT_EQ(device.ReadRegistry(), before);

    // Another program's change, made while the batch is open, waits for it and loses nothing.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    // Forked before the batch is opened, so the child does not inherit an open batch. It waits on
    // the pipe for one byte and touches the registry only after that.
    const pid_t other = fork();
    if (other == 0) {
        char go;
        auto key = read(start[0], &go, 1) == 1
                       ? RegKey::Open(Hive::LocalMachine, L"Software\\Today")
                       : std::nullopt;
        // _exit ends the child without running the rest of the tests or flushing output buffers
        // copied from the parent. The exit status is its only report.
        _exit(key && key->SetDword(L"Other", 1) ? 0 : 1);
    }
    ASSERT_GT(other, 0);
    ce::RegistryBatch batch;
    ASSERT_TRUE(change());
    {
        ce::RegistryBatch inner;
        // Committing the inner batch succeeds but writes nothing yet: only the outermost commit
        // reaches the file, as the next comparison shows.
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(device.ReadRegistry(), before);
    // Sent only once the changes are pending, so the child's write is sure to meet an open batch.
    ASSERT_EQ(write(start[1], "g", 1), 1);
    ASSERT_TRUE(batch.Commit());
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto today = RegKey::Open(Hive::LocalMachine, L"Software\\Today");
    EXPECT_EQ(today->QueryDword(L"Other"), 1u);
    EXPECT_EQ(today->QueryDword(L"Saved"), 7u);
    EXPECT_EQ(today->QueryDword(L"Date"), 0u);
    EXPECT_TRUE(RegKey::Open(Hive::LocalMachine, L"Software\\Today\\Item"));
    // "Other" stands after "Saved" because the child read the file the batch had committed and
    // added to that. New values join the end of their section, while the sections for new keys go
    // to the end of the file.
    EXPECT_EQ(device.ReadRegistry(), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Today]\n"
                                     "\"Date\"=dword:00000000\n\"Saved\"=dword:00000007\n"
                                     "\"Other\"=dword:00000001\n\n"
                                     "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                                     "[HKEY_LOCAL_MACHINE\\Software\\Today\\Item]\n\n");
}

// A batch inside another lands with it when committed, and fails it when abandoned: the outer
// commit then writes nothing, the inner's changes nor its own.
TEST(Registry, ABatchAbandonedInsideAnotherFailsIt) {
    const std::string before =
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Today]\n\"Date\"=dword:00000007\n";
    for (const bool innerCommits : {true, false}) {
        SCOPED_TRACE(innerCommits ? "inner committed" : "inner abandoned");
        TempDevice device;
        device.WriteRegistry(before);
        // One key object serves before, during and after the batches, so its queries must follow
        // both pending changes and their loss.
        auto today = RegKey::Open(Hive::LocalMachine, L"Software\\Today");
        ASSERT_TRUE(today);
        bool committed = false;
        {
            ce::RegistryBatch outer;
            ASSERT_TRUE(today->SetDword(L"Date", 0));
            {
                ce::RegistryBatch inner;
                ASSERT_TRUE(today->SetDword(L"Saved", 7));
                if (innerCommits) {
                    EXPECT_TRUE(inner.Commit());
                }
            }
            // In the second run the inner batch has left its scope without Commit, so this returns
            // false and even the outer batch's own change to "Date" is lost.
            committed = outer.Commit();
        }
        EXPECT_EQ(committed, innerCommits);
        EXPECT_EQ(device.ReadRegistry(), innerCommits
                                             ? "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Today]\n"
                                               "\"Date\"=dword:00000000\n\"Saved\"=dword:00000007\n"
                                             : before);
        // Read after the outer batch is gone: 0 if the changes landed, otherwise the 7 from the
        // file.
        EXPECT_EQ(today->QueryDword(L"Date"), innerCommits ? 0u : 7u);
    }
}

// The file a replace put aside is let go, so that each replace of a process needs room for
// one new copy of the registry, however many came before it.
TEST(Registry, EachReplaceNeedsRoomForOneCopy) {
    TempDevice device;
    const std::string text = "REGEDIT4\n" + FillerSections(256 * 1024);
    device.WriteRegistry(text);
    ScopedStorage storage(device.root());
    if (!storage.mounted())
        GTEST_SKIP() << "storage of its own needs root";
    // Room for one and a half times the text is enough for one new copy but not for two. If the
    // file from an earlier replace still held its space, a later one in the loop would run out.
    storage.LeaveRoom(off_t(text.size() * 3 / 2));
    auto key = RegKey::Open(Hive::LocalMachine, L"Software\\Filler\\K0");
    ASSERT_TRUE(key);
    // Four replaces through the same key, each with a new number, so that none of them can be
    // skipped as no change.
    for (ce::DWORD value = 2; value < 6; ++value) {
        ASSERT_TRUE(key->SetDword(L"Value", value)) << value;
        EXPECT_EQ(key->QueryDword(L"Value"), value);
    }
}

// Each value once, as a query reads it: the last line naming it gives it, and a line that
// cannot be read gives none.
TEST(Registry, AKeysValuesReadAtOnce) {
    TempDevice device;
    // "A" and "a" are one value in two sections of the same key. The later line wins with its
    // number 4, its spelling and its place, so it comes last in the list. "Bad" gives no entry,
    // and "C" belongs to the subkey, not to K.
    device.WriteRegistry("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\K]\n\"A\"=dword:00000001\n"
                         "\"B\"=\"text\"\n\"Bad\"=dword:xyz\n@=dword:00000002\n\n"
                         "[HKEY_CURRENT_USER\\Software\\K\\Sub]\n\"C\"=dword:00000003\n\n"
                         "[HKEY_CURRENT_USER\\Software\\K]\n\"a\"=dword:00000004\n");
    auto values = RegKey::Open(Hive::CurrentUser, L"Software\\K")->Values();
    std::vector<std::pair<std::wstring, std::optional<ce::DWORD>>> read;
    for (const auto& [name, value] : values)
        read.emplace_back(name, ce::DwordOf(value));
    const std::vector<std::pair<std::wstring, std::optional<ce::DWORD>>> expected = {
        {L"B", std::nullopt}, {L"", 2u}, {L"a", 4u}};
    EXPECT_EQ(read, expected);
    // DwordOf gives nothing for "B" because it is text, so its type is checked separately to show
    // that the entry itself was read.
    EXPECT_EQ(values[0].second.type, ce::REG_SZ);
}

// Every change is a locked read, modify and replace, so writers in separate processes
// cannot overwrite each other's values.
TEST(Registry, ConcurrentWritersLoseNothing) {
    TempDevice device;
    // The key must exist before the fork, as the writers only open it.
    ASSERT_TRUE(RegKey::Create(Hive::CurrentUser, L"Software\\Shared"));
    constexpr int kWriters = 4, kValues = 40;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto key = RegKey::Open(Hive::CurrentUser, L"Software\\Shared");
            bool ok = key.has_value();
            for (int i = 0; ok && i < kValues; ++i)
                ok = key->SetDword(L"w" + std::to_wstring(writer) + L"-" + std::to_wstring(i), i);
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // All writers must have ended before the values are read, or the check could run ahead of the
    // last writes. The exit status also tells a refused write from one that was lost later.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto key = RegKey::Open(Hive::CurrentUser, L"Software\\Shared");
    for (int writer = 0; writer < kWriters; ++writer)
        for (int i = 0; i < kValues; ++i)
            EXPECT_EQ(key->QueryDword(L"w" + std::to_wstring(writer) + L"-" + std::to_wstring(i)),
                      ce::DWORD(i));
}

} // namespace
