/*
 * Builds small zip files on a temporary device, opens them through the archive kit and compares
 * what the reading calls return with what went in. In the fixture, Open keeps the handle that
 * ItemAt reads through and TearDown closes, so a test opens its archive before asking for items.
 * GetArchiveItem has two uses: index -1 asks for the number of entries, and an index from 0 up
 * asks for one entry. Several tests fill the record with stale values first, which shows that a
 * refused call clears it too.
 */
#include "platform/files.h"
#include "platform/zip/archive_kit.h"
#include "tests/support/temp_device.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

using namespace ce;

namespace {

// The FILETIME of the builder's DOS time, taken as local time.
FileTime BuilderEntryTime() {
    // FILETIME counts steps of 100 ns from 1601 and Unix time counts seconds from 1970. The sum
    // adds the 11644473600 seconds between the two, and the product turns seconds into steps, so
    // Unix time 0 becomes 116444736000000000.
    return (FileTime(ZipEntryTime()) + 11644473600ull) * 10000000ull;
}

// Holds one archive per test. Call Open once at most, because m_handle remembers a single handle
// and TearDown closes just that one.
class ArchiveReading : public ::testing::Test {
protected:
    // Writes the entries to \theme.zip and opens it.
    ArchiveHandle Open(const std::vector<ZipEntry>& entries) {
        WriteZip(device.Host(L"\\theme.zip"), entries);
        m_handle = OpenArchiveForReading(L"\\theme.zip");
        return m_handle;
    }
    ArchiveItem ItemAt(int index) {
        ArchiveItem item;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning an item does not allow.
        EXPECT_EQ(GetArchiveItem(m_handle, index, item), ARCHIVE_OK);
        return item;
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the archive is closed while the device still
        // exists. The handle stays null when opening failed or was never tried.
        if (m_handle)
            CloseArchiveReader(m_handle);
    }

    TempDevice device;
    ArchiveHandle m_handle = nullptr;
};

TEST_F(ArchiveReading, NamesComeBackWithoutDrivesLeadingSeparatorsAndParentSteps) {
    // Only the separators and steps at the front go: the backslash inside Skin\hh_a.png stays. A
    // parent step with nothing before it is kept, so ../hh_a.png comes back unchanged, while
    // C:/../../x comes back as plain x.
    const struct {
        std::string stored;
        std::wstring returned;
        unsigned flags = 0;
    } cases[] = {
        {"/Windows/hh_clock.png", L"Windows/hh_clock.png"},
        {"a/../b/c.png", L"b/c.png"},
        {"C:\\Skin\\hh_a.png", L"Skin\\hh_a.png"},
        {"../hh_a.png", L"../hh_a.png"},
        {"C:/../../x", L"x"},
        {"//\\x\\..\\y/..\\z", L"z"},
        {"\xC3\xA4/hh_b.png", L"\u00E4/hh_b.png"},      // UTF-8 without the flag
        {"\x8E\x94.png", L"\u00C4\u00F6.png"},          // not UTF-8: code page 437
        {"\x8E\x94.png", L"\uFFFD\uFFFD.png", 1 << 11}, // said to be UTF-8, but broken
        {std::string(259, 'n'), std::wstring(259, L'n')},
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases)
        entries.push_back({.name = c.stored, .data = "data", .flags = c.flags});
    Open(entries);
    ASSERT_TRUE(m_handle);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(ItemAt(i).name, cases[i].returned) << cases[i].stored;
}

// A name cut to fit would be another file's name: the entry is refused instead, reads as a
// nameless entry and extracts nowhere, and the entries around it are untouched.
TEST_F(ArchiveReading, NamesThatCannotBeUsedWholeAreRefused) {
    // The limit is 259 characters and applies to the cleaned name, not the stored one. "C:/" and
    // 259 letters make 262 stored characters and still pass, while Skin/, 300 letters and
    // /hh_bg.png leave 315 and fail. 65535 is the longest name the 16-bit length field of a zip
    // can record.
    const struct {
        std::string stored;
        bool whole;
    } cases[] = {
        {std::string(259, 'n'), true},
        {std::string(260, 'n'), false},
        {"Skin/" + std::string(300, 'n') + "/hh_bg.png", false},
        {std::string(65535, 'n'), false},
        {"C:/" + std::string(259, 'n'), true}, // whole once the drive is dropped
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases)
        entries.push_back({.name = c.stored, .data = "data"});
    Open(entries);
    ASSERT_TRUE(m_handle);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        ArchiveItem item;
        item.name = L"stale";
        const ArchiveResult read = GetArchiveItem(m_handle, i, item);
        const ArchiveResult extracted = ExtractArchiveItem(m_handle, i, L"\\Out\\hh_bg.png");
        if (cases[i].whole) {
            EXPECT_EQ(read, ARCHIVE_OK);
            EXPECT_EQ(item.name.size(), 259u);
            EXPECT_EQ(extracted, ARCHIVE_OK);
        } else {
            EXPECT_EQ(read, ARCHIVE_DATA_ERROR);
            EXPECT_EQ(item.name, L"");
            // A refused entry leaves a cleared record, so its index reads 0 whatever i was.
            // Callers have to go by the result code and not by the index.
            EXPECT_EQ(item.index, 0);
            EXPECT_EQ(extracted, ARCHIVE_DATA_ERROR);
        }
        // All cases extract to the same path, so each round removes its file to start the next one
        // fresh. Where nothing was extracted, remove just returns false.
        std::filesystem::remove(device.Host(L"\\Out\\hh_bg.png"));
    }
    // Refused entries keep their place: three of the five names are too long, yet the count is 5
    // and later indexes do not shift.
    EXPECT_EQ(ItemAt(-1).index, int(std::size(cases)));
}

TEST_F(ArchiveReading, SizesBeyondFourGibibytesComeBackWhole) {
    // This is 4294967301. Cut to 32 bits it would be 5, so a narrow field anywhere on the way
    // shows up as a wrong size.
    const std::uint64_t big = (std::uint64_t(1) << 32) + 5;
    // The test reads the records and extracts nothing, so the declared size need not agree with
    // the data.
    Open({{.name = "huge.bin", .data = DeflatedZeros(1000), .declaredSize = big},
          {"small.bin", "12345"}});
    ASSERT_TRUE(m_handle);
    EXPECT_EQ(ItemAt(0).uncompressedSize, std::int64_t(big));
    EXPECT_EQ(ItemAt(1).uncompressedSize, 5);
}

TEST_F(ArchiveReading, IndexMinusOneGivesTheCountAndAnEmptyRecord) {
    Open({{"a.png", "1"}, {"b.png", "22"}});
    ArchiveItem item;
    item.name = L"stale";
    item.attributes = 7;
    item.modificationTime = 9;
    ASSERT_EQ(GetArchiveItem(m_handle, -1, item), ARCHIVE_OK);
    // For index -1 the index field carries the count; for a real entry, as with the second one
    // below, it repeats the index asked for.
    EXPECT_EQ(item.index, 2);
    EXPECT_EQ(item.name, L"");
    EXPECT_EQ(item.attributes, 0u);
    EXPECT_EQ(item.modificationTime, 0u);
    EXPECT_EQ(item.uncompressedSize, 0);

    const ArchiveItem second = ItemAt(1);
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.name, L"b.png");
    EXPECT_EQ(second.uncompressedSize, 2);
}

TEST_F(ArchiveReading, IndexesOutsideTheEntriesAreBadArguments) {
    Open({{"a.png", "1"}});
    // With one entry, 0 and -1 are the valid indexes. -2 lies just below them, 1 just past the
    // last entry and 1000 far outside.
    for (int index : {-2, 1, 1000}) {
        ArchiveItem item;
        item.name = L"stale";
        item.index = 5;
        EXPECT_EQ(GetArchiveItem(m_handle, index, item), ARCHIVE_BAD_ARGUMENT) << index;
        EXPECT_EQ(item.index, 0);
        EXPECT_EQ(item.name, L"");
        EXPECT_EQ(ExtractArchiveItem(m_handle, index, L"\\out.png"), ARCHIVE_BAD_ARGUMENT);
    }
    EXPECT_FALSE(device.Exists(L"\\out.png"));
}

// A self-extracting archive holds its program first: every offset it records leaves that out.
TEST_F(ArchiveReading, AnArchiveAfterOtherBytesReadsAndExtractsWhole) {
    WriteZip(device.Host(L"\\plain.zip"), {{"a.png", "first"}, {"b.png", std::string(5000, 'b')}});
    // The first entry's header, recorded at offset 0, now starts at byte 777, so the reader has to
    // work out that shift and add it to what the archive records.
    device.WriteFile(L"\\theme.zip", std::string(777, 'x') + device.ReadFile(L"\\plain.zip"));
    // Opened directly, since Open would write its own theme.zip over this one. Storing the handle
    // in m_handle still lets TearDown close it.
    m_handle = OpenArchiveForReading(L"\\theme.zip");
    ASSERT_TRUE(m_handle);
    EXPECT_EQ(ItemAt(-1).index, 2);
    EXPECT_EQ(ItemAt(1).name, L"b.png");
    ASSERT_EQ(ExtractArchiveItem(m_handle, 0, L"\\a.png"), ARCHIVE_OK);
    ASSERT_EQ(ExtractArchiveItem(m_handle, 1, L"\\b.png"), ARCHIVE_OK);
    EXPECT_EQ(device.ReadFile(L"\\a.png"), "first");
    EXPECT_EQ(device.ReadFile(L"\\b.png"), std::string(5000, 'b'));
}

TEST_F(ArchiveReading, AnArchiveWithoutEntriesCountsNone) {
    // No entries is a valid archive with a handle of its own, unlike the unreadable files further
    // down, which give null.
    ASSERT_TRUE(Open({}));
    EXPECT_EQ(ItemAt(-1).index, 0);
}

TEST_F(ArchiveReading, AttributesComeBackAsTheirSystemStoresThem) {
    // madeBy 0 means DOS and 3 means Unix. The low byte holds DOS attributes: 0x24 is system
    // (0x04) plus archive (0x20). Unix keeps its file mode in the upper 16 bits, and an entry with
    // a mode also gets the archive attribute. With those bits zero the low byte decides alone, so
    // unix-without-mode is read-only and nothing more.
    const struct {
        std::string name;
        unsigned madeBy;
        std::uint32_t external;
        DWORD attributes;
    } cases[] = {
        {"dos-plain", 0, 0x00, 0},
        {"dos-readonly-hidden", 0, 0x03, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
        {"dos-system-archive", 0, 0x24, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
        {"dos-folder/", 0, 0x10, FILE_ATTRIBUTE_DIRECTORY},
        {"unix-writable", 3, 0100644u << 16, FILE_ATTRIBUTE_ARCHIVE},
        {"unix-readonly", 3, (0100444u << 16) | 1,
         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
        {"unix-folder/", 3, (040755u << 16) | 0x10,
         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY},
        {"unix-without-mode", 3, 0x01, FILE_ATTRIBUTE_READONLY},
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases)
        entries.push_back({.name = c.name,
                           .deflate = false,
                           .madeBy = c.madeBy,
                           .externalAttributes = c.external});
    Open(entries);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(ItemAt(i).attributes, cases[i].attributes) << cases[i].name;
}

TEST_F(ArchiveReading, WithoutAnExtendedTimestampAllTimesAreTheDosTimeInLocalTime) {
    Open({{"a.png", "1"}});
    // Such an entry records a single time, and the reader puts it into all three fields instead of
    // leaving access and creation time at 0.
    const ArchiveItem item = ItemAt(0);
    EXPECT_EQ(item.modificationTime, BuilderEntryTime());
    EXPECT_EQ(item.accessTime, BuilderEntryTime());
    EXPECT_EQ(item.creationTime, BuilderEntryTime());
}

TEST(ArchiveOpening, FilesThatAreNoReadableArchiveGiveANullHandle) {
    TempDevice device;
    WriteZip(device.Host(L"\\good.zip"), {{"hh_a.png", std::string(5000, 'a')}});
    const std::string good = device.ReadFile(L"\\good.zip");
    device.WriteFile(L"\\text.zip", "This is plain text, not an archive.");
    // A zip is found through the record at its very end, which takes at least 22 bytes, so losing
    // 10 breaks it though the entries are intact.
    device.WriteFile(L"\\truncated.zip", good.substr(0, good.size() - 10));
    device.WriteFile(L"\\empty.zip", "");
    device.MakeFolder(L"\\folder.zip");
    // The last path steps above the device root. good.zip does exist in the root, so a reader that
    // merely dropped the ".." would open it and fail the test.
    for (const wchar_t* path : {L"\\missing.zip", L"\\text.zip", L"\\truncated.zip", L"\\empty.zip",
                                L"\\folder.zip", L"\\..\\good.zip"})
        EXPECT_EQ(OpenArchiveForReading(path), nullptr) << path;
}

TEST(ArchiveHandles, ANullHandleIsRefusedEverywhereAndStillClearsTheRecord) {
    TempDevice device;
    device.WriteFile(L"\\source.txt", "x");
    ArchiveItem item;
    item.index = 3;
    item.name = L"stale";
    item.uncompressedSize = 42;
    EXPECT_EQ(GetArchiveItem(nullptr, -1, item), ARCHIVE_BAD_ARGUMENT);
    EXPECT_EQ(item.index, 0);
    EXPECT_EQ(item.name, L"");
    EXPECT_EQ(item.uncompressedSize, 0);
    EXPECT_EQ(ExtractArchiveItem(nullptr, 0, L"\\out.txt"), ARCHIVE_BAD_ARGUMENT);
    EXPECT_FALSE(IsArchiveReader(nullptr));
    EXPECT_EQ(CloseArchiveReader(nullptr), ARCHIVE_BAD_ARGUMENT);
    // The source file exists, so the null handle is the one reason left for refusing.
    EXPECT_EQ(AddFileToArchive(nullptr, L"a.txt", L"\\source.txt"), ARCHIVE_BAD_ARGUMENT);
    EXPECT_EQ(CloseArchiveWriter(nullptr), ARCHIVE_BAD_ARGUMENT);
    EXPECT_FALSE(device.Exists(L"\\out.txt"));
}

TEST(ArchiveHandles, AHandleOfTheWrongKindIsRefused) {
    TempDevice device;
    device.WriteFile(L"\\source.txt", "x");
    WriteZip(device.Host(L"\\in.zip"), {{"a.txt", "a"}});
    ArchiveHandle reader = OpenArchiveForReading(L"\\in.zip");
    ArchiveHandle writer = CreateArchive(L"\\out.zip");
    ASSERT_TRUE(reader && writer);
    EXPECT_TRUE(IsArchiveReader(reader));
    EXPECT_FALSE(IsArchiveReader(writer));

    ArchiveItem item;
    EXPECT_EQ(GetArchiveItem(writer, -1, item), ARCHIVE_WRONG_KIND);
    EXPECT_EQ(ExtractArchiveItem(writer, 0, L"\\a.txt"), ARCHIVE_WRONG_KIND);
    // Refusing must leave the handle alive: the same reader and writer are closed with their
    // proper calls below, and both must still report ARCHIVE_OK.
    EXPECT_EQ(CloseArchiveReader(writer), ARCHIVE_WRONG_KIND);
    EXPECT_EQ(AddFileToArchive(reader, L"b.txt", L"\\source.txt"), ARCHIVE_WRONG_KIND);
    EXPECT_EQ(CloseArchiveWriter(reader), ARCHIVE_WRONG_KIND);

    EXPECT_EQ(CloseArchiveReader(reader), ARCHIVE_OK);
    EXPECT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);
    EXPECT_FALSE(device.Exists(L"\\a.txt"));
    ArchiveHandle written = OpenArchiveForReading(L"\\out.zip");
    ASSERT_TRUE(written);
    ASSERT_EQ(GetArchiveItem(written, -1, item), ARCHIVE_OK);
    // The writer was closed without additions, so a count of 0 shows that the refused calls left
    // nothing in its archive.
    EXPECT_EQ(item.index, 0);
    CloseArchiveReader(written);
}

} // namespace
