/*
 * Extracts entries from archives built on the spot and checks what ends up on a temporary device.
 * Tests write a zip under the device's host folder, open it by its device path and refer to
 * entries by their position in the list. Single extractions act on the target at once, while
 * staged ones gather in a StagedFiles batch that must be committed or discarded. Failure tests
 * compare both the old content and the folder listing, since a stray temporary file would be a
 * fault as much as a damaged target. The last fixture moves the device root one level down to
 * watch the space beside it.
 */
#include "platform/files.h"
#include "platform/zip/archive_kit.h"
#include "tests/support/temp_device.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace ce;
namespace fs = std::filesystem;

namespace {

// Some pseudo-random bytes that deflate cannot shrink away to nothing.
std::string Noise(std::size_t size) {
    // The seed is fixed, so a given size yields the same bytes on each run, and a shorter result
    // is the beginning of a longer one.
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the upper bits, as the low bits of such a generator repeat after short periods.
        // With 40 possible values the bytes run from 'A' to 'h'.
        b = char((state >> 16) % 40 + 'A');
    }
    return bytes;
}

// Goes into subfolders and lists folders as well as files, so leftovers at any depth show up.
// Throws when the folder does not exist, which makes a listing also a check that it does.
std::vector<std::string> FolderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    // Directory iteration has no promised order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the open archive in m_handle so that TearDown closes it, which happens before the device
// member is destroyed. A test that opens an archive by itself has to store the handle there too.
class ArchiveExtraction : public ::testing::Test {
protected:
    ArchiveHandle Open(const std::vector<ZipEntry>& entries) {
        WriteZip(device.Host(L"\\theme.zip"), entries);
        m_handle = OpenArchiveForReading(L"\\theme.zip");
        return m_handle;
    }
    void TearDown() override { CloseArchiveReader(m_handle); }

    TempDevice device;
    ArchiveHandle m_handle = nullptr;
};

TEST_F(ArchiveExtraction, WritesStoredAndDeflatedEntriesCreatingMissingFolders) {
    const std::string big = Noise(300 * 1024); // more than one block
    ASSERT_TRUE(Open({{.name = "stored.bin", .data = big, .deflate = false},
                      {.name = "deflated.bin", .data = big},
                      {.name = "empty"}}));
    // readAs is the plain device path at which the target is expected: forward slashes, a missing
    // leading backslash and a doubled one all come down to the same form. Entry 1 is extracted
    // twice to show that an entry can be read again through one handle.
    const struct {
        int index;
        std::wstring target;
        std::wstring readAs;
        std::string content;
    } cases[] = {
        {0, L"\\New\\Deep\\stored.bin", L"\\New\\Deep\\stored.bin", big},
        {1, L"/Other/deflated.bin", L"\\Other\\deflated.bin", big},
        {1, L"Loose\\deflated.bin", L"\\Loose\\deflated.bin", big},
        {2, L"\\New\\\\empty", L"\\New\\empty", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractArchiveItem(m_handle, c.index, c.target), ARCHIVE_OK);
        // Compared inside EXPECT_TRUE so that a failure does not print 300 KB of noise.
        EXPECT_TRUE(device.ReadFile(c.readAs) == c.content);
    }
}

TEST_F(ArchiveExtraction, ReplacesAnExistingFileWholeWhateverTheLetterCase) {
    // Much longer than the three bytes that replace it, so a file overwritten in place without
    // being cut would show its old tail.
    device.WriteFile(L"\\Windows\\hh_a.png", std::string(5000, 'o'));
    Open({{"hh_a.png", "new"}, {"second", "2"}});
    EXPECT_EQ(ExtractArchiveItem(m_handle, 0, L"\\WINDOWS\\HH_A.PNG"), ARCHIVE_OK);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_a.png"), "new");
    // A file the same reader made earlier is found in another spelling as well.
    EXPECT_EQ(ExtractArchiveItem(m_handle, 0, L"\\Windows\\Fresh.png"), ARCHIVE_OK);
    // Lands on the file made as Fresh.png, which keeps its first spelling in the listing below.
    EXPECT_EQ(ExtractArchiveItem(m_handle, 1, L"\\windows\\FRESH.PNG"), ARCHIVE_OK);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\Fresh.png"), "2");
    EXPECT_EQ(FolderListing(device.Host(L"\\Windows")),
              (std::vector<std::string>{"Fresh.png", "hh_a.png"}));
}

TEST_F(ArchiveExtraction, AFolderEntryCreatesTheTargetAsAFolder) {
    // Two ways for an entry to be a folder: a trailing slash in its name, or the directory bit in
    // its attributes.
    Open({{.name = "Skin/"}, {.name = "dos", .externalAttributes = FILE_ATTRIBUTE_DIRECTORY}});
    EXPECT_EQ(ExtractArchiveItem(m_handle, 0, L"\\Themes\\Skin"), ARCHIVE_OK);
    EXPECT_EQ(ExtractArchiveItem(m_handle, 1, L"\\Themes\\Dos\\"), ARCHIVE_OK);
    // Repeats the first extraction: a folder that is already there counts as success.
    EXPECT_EQ(ExtractArchiveItem(m_handle, 0, L"\\Themes\\Skin"), ARCHIVE_OK);
    EXPECT_TRUE(fs::is_directory(device.Host(L"\\Themes\\Skin")));
    EXPECT_TRUE(fs::is_directory(device.Host(L"\\Themes\\Dos")));
}

// "." and ".." name a folder that is there or none: an extraction onto one fails without
// making any folder on the way to it.
TEST_F(ArchiveExtraction, ADotStepNamesNoFolderToMake) {
    Open({{.name = "file", .data = "bytes"}, {.name = "folder/"}});
    // Entry 0 is a file and entry 1 a folder, so both ways of making parent folders are tried.
    const struct {
        int index;
        std::wstring target;
    } cases[] = {
        {0, L"\\New\\Deep\\."},    {0, L"\\New\\Deep\\.."},       {1, L"\\New\\Deep\\.\\"},
        {1, L"\\New\\Deep\\..\\"}, {1, L"\\New\\Deep\\..\\Next"}, {0, L"\\New\\.\\Next\\file"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(ExtractArchiveItem(m_handle, c.index, c.target), ARCHIVE_OK) << c.target;
        // Looks for the topmost missing folder, which would be the first one made if the path were
        // created step by step before the dot was noticed.
        EXPECT_FALSE(fs::exists(device.Host(L"\\New"))) << c.target;
    }
    // A folder that is there may be named through one.
    device.WriteFile(L"\\Windows\\hh_a.png", "old");
    // Here the dot follows a folder that exists, so nothing has to be made.
    EXPECT_EQ(ExtractArchiveItem(m_handle, 1, L"\\Windows\\.\\"), ARCHIVE_OK);
}

TEST_F(ArchiveExtraction, DamagedEntriesFailAndLeaveTheTargetAsItWas) {
    const std::string content = Noise(100 * 1024);
    WriteZip(device.Host(L"\\theme.zip"),
             {{.name = "stored.png", .data = content, .deflate = false},
              {.name = "deflated.png", .data = content},
              {.name = "encrypted.png", .data = content, .flags = 1}, // never decrypted
              {.name = "sound.png", .data = content, .deflate = false}});
    // Done after writing and before opening, so the archive still opens and the damage comes to
    // light during extraction.
    CorruptEntryData(device.Host(L"\\theme.zip"), "stored.png");
    CorruptEntryData(device.Host(L"\\theme.zip"), "deflated.png");
    m_handle = OpenArchiveForReading(L"\\theme.zip");
    ASSERT_TRUE(m_handle);
    for (int index : {0, 1, 2}) {
        // Put back for each entry, so that harm done in one round cannot hide in the next.
        device.WriteFile(L"\\Windows\\hh_a.png", "old");
        EXPECT_NE(ExtractArchiveItem(m_handle, index, L"\\Windows\\hh_a.png"), ARCHIVE_OK);
        EXPECT_TRUE(device.ReadFile(L"\\Windows\\hh_a.png") == "old");
        // Output that was begun and then given up must be gone too, not left beside the target
        // under another name.
        EXPECT_EQ(FolderListing(device.Host(L"\\Windows")), std::vector<std::string>{"hh_a.png"});
    }
    // A read-only target is refused even though the entry itself is sound.
    device.SetReadOnly(L"\\Windows\\hh_a.png", true);
    // Entry 3 has the same content as the others and is undamaged, so the refusal can come only
    // from the target.
    EXPECT_NE(ExtractArchiveItem(m_handle, 3, L"\\Windows\\hh_a.png"), ARCHIVE_OK);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_a.png"), "old");
}

// Data past the declared size is refused the moment it appears, so an entry that claims a few
// bytes and holds gigabytes costs nothing; data short of its size is refused as well.
TEST_F(ArchiveExtraction, DataThatDisagreesWithItsDeclaredSizeIsRefused) {
    // 64 bits wide because 4 * gib is 2^32, one more than a 32-bit size can hold. Cut to 32 bits,
    // 4 * gib + 10 would look like 10 bytes and pass for less than the declared 1,000.
    const std::uint64_t gib = std::uint64_t(1) << 30;
    const struct {
        const char* what;
        ZipEntry entry;
    } cases[] = {
        {"4 GiB behind 1,000 bytes",
         {.name = "a", .data = DeflatedZeros(4 * gib + 10), .declaredSize = 1000}},
        {"one byte more", {.name = "b", .data = DeflatedZeros(1001), .declaredSize = 1000}},
        {"stored, twice the size",
         {.name = "c", .data = Noise(2000), .deflate = false, .declaredSize = 1000}},
        {"ends short of 4 GiB",
         {.name = "d", .data = DeflatedZeros(1000), .declaredSize = 4 * gib}},
        {"stored, ends short",
         {.name = "e", .data = Noise(500), .deflate = false, .declaredSize = 1000}},
    };
    std::vector<ZipEntry> entries;
    for (const auto& c : cases)
        entries.push_back(c.entry);
    // The five entries share one archive, so opening it has to succeed in spite of the wrong
    // sizes; each is refused when it is extracted.
    ASSERT_TRUE(Open(entries));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        device.WriteFile(L"\\Windows\\hh_a.png", "old");
        // Names the exact code, as a failure for some other reason, such as an unwritable target,
        // would not prove the size check.
        EXPECT_EQ(ExtractArchiveItem(m_handle, i, L"\\Windows\\hh_a.png"), ARCHIVE_DATA_ERROR);
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_a.png"), "old");
        EXPECT_EQ(FolderListing(device.Host(L"\\Windows")), std::vector<std::string>{"hh_a.png"});
    }
}

TEST_F(ArchiveExtraction, StoredAttributesAndTimeReachTheFile) {
    Open({{.name = "locked.png", .data = "x", .externalAttributes = FILE_ATTRIBUTE_READONLY},
          {.name = "plain.png", .data = "y"}});
    ASSERT_EQ(ExtractArchiveItem(m_handle, 0, L"\\locked.png"), ARCHIVE_OK);
    ASSERT_EQ(ExtractArchiveItem(m_handle, 1, L"\\plain.png"), ARCHIVE_OK);
    EXPECT_EQ(GetFileAttributes(L"\\locked.png"), FILE_ATTRIBUTE_READONLY);
    // An entry without attributes reads back as FILE_ATTRIBUTE_NORMAL, not as zero.
    EXPECT_EQ(GetFileAttributes(L"\\plain.png"), FILE_ATTRIBUTE_NORMAL);

    // The modification time is taken from the host's file system and compared in whole seconds.
    struct stat status {};
    ASSERT_EQ(stat(device.Host(L"\\locked.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, ZipEntryTime());
}

// Staged entries reach their targets only when the batch commits, and a discarded batch
// leaves no trace; targets in another spelling go over the files they name.
TEST_F(ArchiveExtraction, StagedEntriesChangeNothingUntilTheBatchCommits) {
    device.WriteFile(L"\\Windows\\hh_a.png", "old a");
    device.WriteFile(L"\\Windows\\hh_b.png", "old b");
    // A read-only target stops a single extraction but not a batch: the commit replaces hh_b.png
    // and the new file is read-only again, although its entry carries no such attribute.
    device.SetReadOnly(L"\\Windows\\hh_b.png", true);
    const std::string big = Noise(300 * 1024);
    ASSERT_TRUE(Open({{"a", "new a"},
                      {"b", big},
                      {"c", "new c", true, 0, FILE_ATTRIBUTE_READONLY},
                      {"d", "later a"}}));
    // Items 0 and 3 name the same file in different spellings, so the content that remains must be
    // "later a".
    const std::vector<ArchiveItemTarget> extractions = {{0, L"\\WINDOWS\\HH_A.PNG"},
                                                        {1, L"\\Windows\\hh_b.png"},
                                                        {2, L"\\New\\hh_c.png"},
                                                        {3, L"\\windows\\hh_a.png"}};
    // The discarding round comes first. The committing round then finds "old a" and the read-only
    // file still in place, which shows that the discard changed nothing.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        StagedFiles batch;
        std::vector<std::size_t> written;
        ASSERT_EQ(StageArchiveItems(m_handle, extractions, batch,
                                    [&](std::size_t k) { written.push_back(k); }),
                  ARCHIVE_OK);
        // The callback gets positions in the extractions list, in ascending order, whichever
        // worker is done first.
        EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2, 3}));
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_a.png"), "old a");
        EXPECT_TRUE(device.IsReadOnly(L"\\Windows\\hh_b.png"));
        if (commit)
            ASSERT_TRUE(batch.Commit());
        else
            batch.Discard();
    }
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_a.png"), "later a");
    EXPECT_TRUE(device.ReadFile(L"\\Windows\\hh_b.png") == big);
    EXPECT_TRUE(device.IsReadOnly(L"\\Windows\\hh_b.png"));
    EXPECT_EQ(device.ReadFile(L"\\New\\hh_c.png"), "new c");
    // This file is new, so its read-only state comes from the entry.
    EXPECT_TRUE(device.IsReadOnly(L"\\New\\hh_c.png"));
    EXPECT_EQ(FolderListing(device.Host(L"\\Windows")),
              (std::vector<std::string>{"hh_a.png", "hh_b.png"}));
    // The folder is made for the batch, and staging leaves nothing else in it once the commit is
    // done.
    EXPECT_EQ(FolderListing(device.Host(L"\\New")), std::vector<std::string>{"hh_c.png"});
}

// However the folder is spelled, the file is one: only the last extraction to it lands, on every
// run, whatever order the workers finish in.
TEST_F(ArchiveExtraction, TheLaterOfTwoStagedExtractionsToOneFileWinsHoweverItsFolderIsSpelled) {
    device.WriteFile(L"\\Windows\\hh_a.png", "old");
    // Sizes fall from 200 KB to four bytes, so the last entry is likely to be ready first. If the
    // order of finishing decided, one of the larger ones would end up in the file.
    ASSERT_TRUE(Open({{"a", Noise(200 * 1024)}, {"b", Noise(100 * 1024)}, {"c", "last"}}));
    const std::vector<ArchiveItemTarget> extractions = {
        {0, L"\\Windows\\hh_a.png"}, {1, L"\\\\WINDOWS\\hh_a.png"}, {2, L"/windows/HH_A.PNG"}};
    // Repeated because a wrong order between workers might not show in a single run.
    for (int run = 0; run < 10; ++run) {
        // Without this, "last" from the run before would satisfy the check even if nothing were
        // written.
        device.WriteFile(L"\\Windows\\hh_a.png", "old");
        StagedFiles batch;
        ASSERT_EQ(StageArchiveItems(m_handle, extractions, batch, [](std::size_t) {}), ARCHIVE_OK);
        ASSERT_TRUE(batch.Commit());
        EXPECT_TRUE(device.ReadFile(L"\\Windows\\hh_a.png") == "last") << run;
    }
    EXPECT_EQ(FolderListing(device.Host(L"\\Windows")), std::vector<std::string>{"hh_a.png"});
}

TEST_F(ArchiveExtraction, AStagedEntryThatFailsStopsTheBatch) {
    // The first entry is sound and may already be staged when the second fails, so there is
    // something to clean up.
    WriteZip(device.Host(L"\\theme.zip"), {{"a", "fine"}, {"b", Noise(100 * 1024)}});
    CorruptEntryData(device.Host(L"\\theme.zip"), "b");
    m_handle = OpenArchiveForReading(L"\\theme.zip");
    StagedFiles batch;
    EXPECT_EQ(StageArchiveItems(m_handle, {{0, L"\\Out\\a"}, {1, L"\\Out\\b"}}, batch,
                                [](std::size_t) {}),
              ARCHIVE_DATA_ERROR);
    // Staging reports the failure but the batch stays with the caller, who still has to discard
    // it.
    batch.Discard();
    // The listing would throw if the folder were missing, so this shows that \Out itself stays
    // after the discard, with nothing in it.
    EXPECT_EQ(FolderListing(device.Host(L"\\Out")), std::vector<std::string>{});
}

// A progress callback that throws part-way ends the workers and fails the batch, which then
// leaves nothing behind and the old files as they were.
TEST_F(ArchiveExtraction, AThrowingCallbackFailsTheBatch) {
    std::vector<ZipEntry> entries;
    std::vector<ArchiveItemTarget> extractions;
    for (int i = 0; i < 200; ++i) {
        entries.push_back({"e" + std::to_string(i), Noise(2000)});
        extractions.push_back({i, L"\\Out\\hh_" + std::to_wstring(i)});
    }
    // The target of item 0, whose turn comes before the callback throws at 20, so an early
    // replacement would be noticed.
    device.WriteFile(L"\\Out\\hh_0", "old");
    ASSERT_TRUE(Open(entries));
    StagedFiles batch;
    EXPECT_EQ(StageArchiveItems(m_handle, extractions, batch,
                                [](std::size_t k) {
                                    // Thrown with most of the 200 items still to be reported.
                                    // StageArchiveItems must turn the exception into
                                    // ARCHIVE_WRITE_FAILED instead of letting it out to the
                                    // caller.
                                    if (k == 20)
                                        throw std::runtime_error("progress");
                                }),
              ARCHIVE_WRITE_FAILED);
    batch.Discard();
    EXPECT_EQ(FolderListing(device.Host(L"\\Out")), std::vector<std::string>{"hh_0"});
    EXPECT_EQ(device.ReadFile(L"\\Out\\hh_0"), "old");
}

// The device root is root/device here, so that root/outside lies just beyond it.
class ArchiveConfinement : public ArchiveExtraction {
protected:
    // Runs after the members below are set, as they need the device of the base fixture. From here
    // device paths resolve under root/device, while device.root() still names the folder above it.
    void SetUp() override {
        fs::create_directories(deviceRoot);
        fs::create_directories(outside);
        setenv("CE_DEVICE_ROOT", deviceRoot.c_str(), 1);
        // A way out whose path has no dots in it, so looking at the text of a target is not enough
        // to catch it.
        fs::create_directory_symlink(outside, deviceRoot / "link");
    }
    const fs::path deviceRoot = device.root() / "device";
    const fs::path outside = device.root() / "outside";
};

TEST_F(ArchiveConfinement, NoTargetOrEntryNameWritesOutsideTheDeviceRoot) {
    WriteZip(deviceRoot / "theme.zip", {{"../../outside/x", "1"},
                                        {"/outside/x", "2"},
                                        {"C:\\outside\\x", "3"},
                                        {"a/../../outside/x", "4"},
                                        {"../outside/", ""}});
    m_handle = OpenArchiveForReading(L"\\theme.zip");
    ASSERT_TRUE(m_handle);
    // Covers climbing with "..", a drive letter and the link, the last both for a file directly
    // behind it and for a folder that would have to be made there.
    for (const wchar_t* target : {L"\\..\\outside\\x", L"\\Themes\\..\\..\\outside\\x",
                                  L"C:\\outside\\x", L"\\link\\x", L"\\link\\new\\x"})
        EXPECT_NE(ExtractArchiveItem(m_handle, 0, target), ARCHIVE_OK) << target;
    // Entry 4 is a folder, so this tries the path that creates folders rather than files.
    EXPECT_NE(ExtractArchiveItem(m_handle, 4, L"\\..\\outside\\made"), ARCHIVE_OK);
    // A caller that builds targets from entry names lands inside the root or nowhere.
    ArchiveItem item;
    for (int index = 0; index < 5; ++index) {
        ASSERT_EQ(GetArchiveItem(m_handle, index, item), ARCHIVE_OK);
        // The result is ignored on purpose, since either outcome is allowed. What counts is where
        // things lie afterwards.
        ExtractArchiveItem(m_handle, index, L"\\Themes\\" + item.name);
    }
    EXPECT_TRUE(FolderListing(outside).empty());
    // Lists the space around the device root as well. Both x files lie below device, and the outer
    // folder appears with nothing beneath it. The iterator does not follow links, so device/link
    // is a single line.
    EXPECT_EQ(FolderListing(device.root()),
              (std::vector<std::string>{"device", "device/Themes", "device/Themes/outside",
                                        "device/Themes/outside/x", "device/link", "device/outside",
                                        "device/outside/x", "device/theme.zip", "outside"}));
}

} // namespace
