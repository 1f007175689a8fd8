/*
 * Writes archives through the kit and checks them from two sides: Stored lists the zip directory
 * with a test helper, while NamesReadBack goes through the kit's own reader, so matching mistakes
 * in writer and reader cannot cancel out. The fixture puts one source file on a temporary device,
 * and WriteArchive adds it under each given name and closes the writer. Reading comes after the
 * close, since a zip's directory stands at its end. The last tests add many files in one call,
 * comparing one core with all cores and a callback that throws.
 */
#include "platform/files.h"
#include "platform/text.h"
#include "platform/zip/archive_kit.h"
#include "tests/support/temp_device.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

using namespace ce;

namespace {
// Gives the command's own exit code, or -1 when it did not exit normally, for example when a
// signal ended it.
int ShellStatus(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

namespace {

class ArchiveWriting : public ::testing::Test {
protected:
    // Archives \source.bin under each name into \out.zip.
    void WriteArchive(const std::vector<std::wstring>& names) {
        ArchiveHandle writer = CreateArchive(L"\\out.zip");
        ASSERT_TRUE(writer);
        for (const auto& name : names)
            EXPECT_EQ(AddFileToArchive(writer, name, L"\\source.bin"), ARCHIVE_OK);
        // A fatal assertion here leaves just this helper; the calling test carries on and fails at
        // its own checks.
        ASSERT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);
    }
    std::vector<StoredZipEntry> Stored() { return ReadZipDirectory(device.Host(L"\\out.zip")); }
    std::vector<std::wstring> NamesReadBack() {
        std::vector<std::wstring> names;
        ArchiveHandle reader = OpenArchiveForReading(L"\\out.zip");
        ArchiveItem item;
        GetArchiveItem(reader, -1, item);
        // The count has to be copied out, because reading the entries overwrites item.
        for (int i = 0, count = item.index; i < count; ++i) {
            GetArchiveItem(reader, i, item);
            names.push_back(item.name);
        }
        CloseArchiveReader(reader);
        return names;
    }

    TempDevice device;
    const std::string source = std::string(2000, 'z') + "tail";
    void SetUp() override { device.WriteFile(L"\\source.bin", source); }
};

TEST_F(ArchiveWriting, NamesAreStoredWithForwardSlashesAndComeBackCleaned) {
    // The writer turns backslashes into slashes and keeps a leading one; it is the reader that
    // drops it. So \Windows\hh_a.png is stored as /Windows/hh_a.png and read back as
    // Windows/hh_a.png.
    const struct {
        std::wstring added;
        std::string stored;
        std::wstring readBack;
    } cases[] = {
        {L"\\Windows\\hh_a.png", "/Windows/hh_a.png", L"Windows/hh_a.png"},
        {L"Skin\\hh_b.png", "Skin/hh_b.png", L"Skin/hh_b.png"},
        {L"/Windows/hh_c.png", "/Windows/hh_c.png", L"Windows/hh_c.png"},
        {std::wstring(259, L'w'), std::string(259, 'w'), std::wstring(259, L'w')},
    };
    std::vector<std::wstring> names;
    for (const auto& c : cases)
        names.push_back(c.added);
    WriteArchive(names);
    const auto stored = Stored();
    const auto readBack = NamesReadBack();
    // Both sizes are asserted first, as the loop indexes the two lists by the position in cases.
    ASSERT_EQ(stored.size(), std::size(cases));
    ASSERT_EQ(readBack.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(stored[i].name, cases[i].stored);
        EXPECT_EQ(readBack[i], cases[i].readBack);
    }
}

TEST_F(ArchiveWriting, NamesThatCannotBeStoredWholeAreRefusedAndNothingIsWritten) {
    ArchiveHandle writer = CreateArchive(L"\\out.zip");
    ASSERT_TRUE(writer);
    // One character over the limit of 259, a null inside the name, and no name at all. The
    // explicit length 9 keeps the null and what follows it; without it the string would end at
    // hh_a.
    for (const std::wstring& name :
         {std::wstring(260, L'w'), std::wstring(L"hh_a\0.png", 9), std::wstring()})
        EXPECT_EQ(AddFileToArchive(writer, name, L"\\source.bin"), ARCHIVE_BAD_ARGUMENT);
    // A refused name does not spoil the writer: later additions still work and the archive closes
    // normally.
    EXPECT_EQ(AddFileToArchive(writer, L"kept.bin", L"\\source.bin"), ARCHIVE_OK);
    ASSERT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);
    EXPECT_EQ(NamesReadBack(), std::vector<std::wstring>{L"kept.bin"});
}

TEST_F(ArchiveWriting, NonAsciiNamesAreFlaggedUtf8AndComeBackAsWritten) {
    const std::wstring name = L"Th\u00E8mes/hh_\u00E9t\u00E9.png";
    WriteArchive({name, L"hh_plain.png"});
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "Th\xC3\xA8mes/hh_\xC3\xA9t\xC3\xA9.png");
    // Bit 11 of the flags declares the name to be UTF-8. A plain ASCII name reads the same either
    // way and goes without it.
    EXPECT_TRUE(stored[0].flags & (1 << 11));
    EXPECT_FALSE(stored[1].flags & (1 << 11));
    EXPECT_EQ(NamesReadBack()[0], name);
}

TEST_F(ArchiveWriting, ArchivesAreStoredAndEverythingElseDeflated) {
    // Method 0 is stored and 8 is deflated. Letter case does not matter, and just the last
    // extension of the last path part counts: pack.zip.bak is deflated, as are gz, which has no
    // dot, and inner, whose folder merely ends in .zip.
    const struct {
        std::wstring name;
        unsigned method;
    } cases[] = {
        {L"pack.ZIP", 0},       {L"old.Z", 0}, {L"a.zoo", 0},        {L"b.arc", 0},
        {L"c.LZH", 0},          {L"d.arj", 0}, {L"e.gz", 0},         {L"f.tgz", 0},
        {L"hh_bg.png", 8},      {L"notes", 8}, {L"pack.zip.bak", 8}, {L"gz", 8},
        {L"dir.zip\\inner", 8},
    };
    std::vector<std::wstring> names;
    for (const auto& c : cases)
        names.push_back(c.name);
    WriteArchive(names);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(stored[i].method, cases[i].method) << stored[i].name;
}

TEST_F(ArchiveWriting, EntriesSayMadeByUnixWithDosAndUnixAttributes) {
    device.WriteFile(L"\\locked.bin", "locked");
    device.SetReadOnly(L"\\locked.bin", true);
    ArchiveHandle writer = CreateArchive(L"\\out.zip");
    EXPECT_EQ(AddFileToArchive(writer, L"plain.bin", L"\\source.bin"), ARCHIVE_OK);
    EXPECT_EQ(AddFileToArchive(writer, L"locked.bin", L"\\locked.bin"), ARCHIVE_OK);
    ASSERT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    for (const auto& entry : stored) {
        // The upper byte of this field names the system, and 3 is Unix. That tells readers to look
        // for a file mode in the upper 16 bits of the external attributes, while the low byte
        // keeps the DOS attributes.
        EXPECT_EQ(entry.versionMadeBy >> 8, 3u) << entry.name;
        EXPECT_TRUE(S_ISREG(entry.externalAttributes >> 16)) << entry.name;
    }
    EXPECT_EQ(stored[0].externalAttributes & 0xFF, 0u);
    EXPECT_TRUE((stored[0].externalAttributes >> 16) & S_IWUSR);
    // Read-only is recorded twice, as the DOS bit and as a missing owner write bit, so a reader
    // that knows just one of them still sees it.
    EXPECT_EQ(stored[1].externalAttributes & 0xFF, FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE((stored[1].externalAttributes >> 16) & S_IWUSR);
}

TEST_F(ArchiveWriting, RefusedAdditionsWriteNoEntry) {
    device.MakeFolder(L"\\Folder");
    ArchiveHandle writer = CreateArchive(L"\\out.zip");
    EXPECT_EQ(AddFileToArchive(writer, L"", L"\\source.bin"), ARCHIVE_BAD_ARGUMENT);
    EXPECT_NE(AddFileToArchive(writer, L"missing.bin", L"\\missing.bin"), ARCHIVE_OK);
    EXPECT_NE(AddFileToArchive(writer, L"folder", L"\\Folder"), ARCHIVE_OK);
    // source.bin exists in the device root, so simply dropping the ".." would find it and add an
    // entry. The path has to be refused as one that leaves the device.
    EXPECT_NE(AddFileToArchive(writer, L"outside", L"\\..\\source.bin"), ARCHIVE_OK);
    EXPECT_EQ(AddFileToArchive(writer, L"kept.bin", L"\\source.bin"), ARCHIVE_OK);
    ASSERT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "kept.bin");
}

TEST_F(ArchiveWriting, CreatingEmptiesAnExistingArchive) {
    WriteArchive({L"first.bin", L"second.bin"});
    WriteArchive({L"third.bin"});
    const auto stored = Stored();
    // Had the second archive been appended to the first, there would be three entries.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "third.bin");
}

TEST_F(ArchiveWriting, AnArchiveThatCannotBeCreatedGivesANullHandle) {
    device.WriteFile(L"\\locked.zip", "keep");
    device.SetReadOnly(L"\\locked.zip", true);
    device.MakeFolder(L"\\Folder.zip");
    // A read-only file, a folder in the way, a missing parent folder and a path above the device
    // root. Unlike extraction, creating an archive does not make the missing folder.
    for (const wchar_t* path :
         {L"\\locked.zip", L"\\Folder.zip", L"\\Missing\\out.zip", L"\\..\\out.zip"})
        EXPECT_EQ(CreateArchive(path), nullptr) << path;
    EXPECT_EQ(device.ReadFile(L"\\locked.zip"), "keep");
    // Looks on the host, one level above the device, where a path that escaped would have left its
    // file.
    EXPECT_FALSE(std::filesystem::exists(device.root().parent_path() / "out.zip"));
}

TEST_F(ArchiveWriting, ContentAndModificationTimeSurviveTheRoundTrip) {
    const timespec times[2] = {{1600000001, 0}, {1500000003, 0}}; // odd seconds: not DOS time
    ASSERT_EQ(utimensat(AT_FDCWD, device.Host(L"\\source.bin").c_str(), times, 0), 0);
    WriteArchive({L"\\Themes\\hh_a.png"});
    ArchiveHandle reader = OpenArchiveForReading(L"\\out.zip");
    ArchiveItem item;
    ASSERT_EQ(GetArchiveItem(reader, 0, item), ARCHIVE_OK);
    // Seconds from 1970 are moved to 1601 and turned into steps of 100 ns: 13144473603 seconds
    // become 131444736030000000.
    EXPECT_EQ(item.modificationTime, (1500000003ull + 11644473600ull) * 10000000ull);
    EXPECT_EQ(ExtractArchiveItem(reader, 0, L"\\Copy\\hh_a.png"), ARCHIVE_OK);
    CloseArchiveReader(reader);
    EXPECT_EQ(device.ReadFile(L"\\Copy\\hh_a.png"), source);
    struct stat copied {};
    ASSERT_EQ(stat(device.Host(L"\\Copy\\hh_a.png").c_str(), &copied), 0);
    // Extraction has to set the recorded time on the new file; left alone, it would carry the time
    // of this test run.
    EXPECT_EQ(copied.st_mtim.tv_sec, 1500000003);
}

// Files are deflated on as many threads as the process has cores, yet the archive is the one
// a single core writes, byte for byte, with a file too large to deflate ahead among them and
// large files that deflate cannot shrink, more than memory holds ahead; the sources are found
// in any letter case and each is reported with its attributes.
TEST_F(ArchiveWriting, AllCoresWriteTheArchiveOneCoreWrites) {
    std::vector<ArchiveSource> sources;
    std::uint32_t state = 7;
    for (int i = 0; i < 60; ++i) {
        // Every third file has 200 KiB and the others a little over 20 KiB, each of a different
        // length, so the jobs finish at different times and out of order.
        std::string bytes(i % 3 == 0 ? 200 * 1024 : 20 * 1024 + i, '\0');
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            // Odd files use eight letters and shrink well, even ones are noise. File 9 is of the
            // first sort but is named .zip, which puts a stored entry among the deflated ones.
            byte = i % 2 ? char('a' + (state >> 16) % 8) : char(state >> 16);
        }
        const std::wstring name = L"hh_" + std::to_wstring(i) + (i == 9 ? L".zip" : L".png");
        device.WriteFile(L"\\Windows\\" + name, bytes);
        sources.push_back({L"/Windows/" + name, L"\\WINDOWS\\" + FoldCase(name)});
    }
    for (int i = 0; i < 12; ++i) {
        std::string bytes(5 << 20, '\0');
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = char(state >> 16);
        }
        const std::wstring name = L"hh_large" + std::to_wstring(i) + L".png";
        device.WriteFile(L"\\Windows\\" + name, bytes);
        // These land at positions 10 to 21, one after another, so 60 MiB of noise comes up in a
        // single stretch.
        sources.insert(sources.begin() + 10 + i, {L"/Windows/" + name, L"\\Windows\\" + name});
    }
    device.WriteFile(L"\\Windows\\hh_big.bmp", std::string(41 << 20, 'b'));
    device.SetReadOnly(L"\\Windows\\hh_big.bmp", true);
    // Inserted after the others, so it stays at index 30, where the check on onAll[30] expects the
    // read-only file.
    sources.insert(sources.begin() + 30, {L"/Windows/hh_big.bmp", L"\\Windows\\HH_BIG.BMP"});
    // A missing source at the end: it must be reported like the rest but leaves no entry, hence
    // the one fewer in the final count.
    sources.push_back({L"/Windows/missing.png", L"\\Windows\\missing.png"});

    // Writes all sources with the process held to the given number of cores and returns what the
    // callback reported. Passing CPU_SETSIZE takes every core allowed.
    auto writeOn = [&](int cores, const std::wstring& archive) {
        cpu_set_t all, some;
        sched_getaffinity(0, sizeof all, &all);
        CPU_ZERO(&some);
        // Picks from the cores this thread may use, because in a container or under taskset core 0
        // need not be among them.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        // Set before the writer is created: threads inherit the mask of the thread that starts
        // them, so the workers are held to it too.
        sched_setaffinity(0, sizeof some, &some);
        ArchiveHandle writer = CreateArchive(archive);
        std::vector<std::pair<ArchiveResult, DWORD>> added;
        AddFilesToArchive(writer, sources, [&](std::size_t k, ArchiveResult result, DWORD a) {
            // However the workers finish, results must arrive in source order, so k equals the
            // number already received.
            EXPECT_EQ(k, added.size());
            added.emplace_back(result, a);
        });
        EXPECT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);
        // Restored after the close, or the next call would find just the reduced set to choose
        // from.
        sched_setaffinity(0, sizeof all, &all);
        return added;
    };
    // The access times go into the entries: the first read, which sets them, comes before.
    writeOn(CPU_SETSIZE, L"\\first.zip");
    const auto onOne = writeOn(1, L"\\one.zip");
    const auto onAll = writeOn(CPU_SETSIZE, L"\\all.zip");
    EXPECT_EQ(onOne, onAll);
    ASSERT_EQ(onAll.size(), sources.size());
    EXPECT_EQ(onAll[30], std::make_pair(ARCHIVE_OK, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(onAll[0], std::make_pair(ARCHIVE_OK, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(onAll.back(), std::make_pair(ARCHIVE_OPEN_FAILED, INVALID_FILE_ATTRIBUTES));
    // Equal bytes mean that order, compression and headers do not depend on the number of threads.
    // EXPECT_TRUE keeps a failure from printing both archives.
    EXPECT_TRUE(device.ReadFile(L"\\one.zip") == device.ReadFile(L"\\all.zip"));
    EXPECT_EQ(ShellStatus("unzip -tq '" + device.Host(L"\\all.zip").string() + "' > /dev/null"), 0);
    EXPECT_EQ(ReadZipDirectory(device.Host(L"\\all.zip")).size(), sources.size() - 1);
}

// A progress callback that throws part-way ends the workers, writes nothing and says so.
TEST_F(ArchiveWriting, AThrowingCallbackFailsTheArchiveAndKeepsTheOldOne) {
    device.WriteFile(L"\\out.zip", "the old archive");
    std::vector<ArchiveSource> sources;
    for (int i = 0; i < 200; ++i)
        sources.push_back({L"f" + std::to_wstring(i), L"\\source.bin"});
    ArchiveHandle writer = CreateArchive(L"\\out.zip");
    ASSERT_TRUE(writer);
    EXPECT_EQ(AddFilesToArchive(writer, sources,
                                [](std::size_t k, ArchiveResult, DWORD) {
                                    // Item 20 of 200 is early enough that most of the additions
                                    // are still to come when the exception is thrown.
                                    if (k == 20)
                                        throw std::runtime_error("progress");
                                }),
              ARCHIVE_WRITE_FAILED);
    // The exception reaches the caller as a result code, and the writer remembers it: the close
    // still has to be called, and it reports the failure again without replacing the old file.
    EXPECT_EQ(CloseArchiveWriter(writer), ARCHIVE_WRITE_FAILED);
    EXPECT_EQ(device.ReadFile(L"\\out.zip"), "the old archive");
    EXPECT_EQ(FindFiles(L"\\*").size(), 2u); // out.zip and source.bin, no temporary
}

} // namespace
