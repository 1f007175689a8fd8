// Archives travel both ways between the kit and the ordinary zip and unzip commands.
#include "platform/text.h"
#include "platform/zip/archive_kit.h"
#include "tests/support/temp_device.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

using namespace ce;
namespace fs = std::filesystem;

namespace {

// Makes bytes that compression can hardly shrink, the same ones for the same seed on every run.
// The unsigned product wraps at 32 bits, and the top byte is taken because the low bits of such a
// generator repeat after a short cycle.
std::string Noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 24);
    }
    return bytes;
}

// Returns the raw status of std::system, which is good for comparing with 0 but is not the exit
// code itself.
int Shell(const std::string& command) {
    return std::system(command.c_str());
}

// Looks at the owner's write bit and does not try to write, which would succeed for root anyway. A
// file that cannot be examined gives false, so the content checks have to show that it exists.
bool IsReadOnly(const fs::path& host) {
    struct stat status {};
    return stat(host.c_str(), &status) == 0 && !(status.st_mode & S_IWUSR);
}

// Files below the device folder \Src, by their path relative to it.
class ArchiveTools : public ::testing::Test {
protected:
    // The set mixes text that shrinks well, noise that does not, a nested read-only file and an
    // empty one. The read-only mark comes after writing, as the file could not be opened for
    // writing otherwise.
    void SetUp() override {
        files = {
            {"hh_text.txt", std::string(50000, 't') + "end"},
            {"noise.bin", Noise(70000, 1)},
            {"Skin/hh_bg.png", Noise(3000, 2) + std::string(3000, '\0')},
            {"Skin/Deeper/locked.txt", "read-only content"},
            {"empty.txt", ""},
        };
        WriteSources();
        device.SetReadOnly(L"\\Src\\Skin\\Deeper\\locked.txt", true);
    }
    void WriteSources() const {
        for (const auto& [name, content] : files) {
            fs::create_directories((Src() / name).parent_path());
            // Existing files are left alone, so a second call adds just the new names. It would
            // otherwise try to write the read-only file again and reset the time a test gave
            // noise.bin. Changed content under an old name is therefore not written.
            if (!fs::exists(Src() / name))
                std::ofstream(Src() / name, std::ios::binary) << content;
        }
    }
    fs::path Src() const { return device.root() / "Src"; }
    // Running zip inside the folder keeps entry names relative and puts ../a.zip in the device
    // root. The folder's path must not contain a single quote.
    std::string In(const fs::path& folder) const { return "cd '" + folder.string() + "' && "; }

    // Extracts every entry of the archive to \Out\<entry name> and checks each file there.
    void ExpectKitExtractsAll(const std::wstring& archive,
                              const std::map<std::string, std::string>& expected) {
        ArchiveHandle reader = OpenArchiveForReading(archive);
        ASSERT_TRUE(reader);
        ArchiveItem item;
        GetArchiveItem(reader, -1, item);
        // The count is copied first because the loop reads each entry into the same item.
        for (int i = 0, count = item.index; i < count; ++i) {
            ASSERT_EQ(GetArchiveItem(reader, i, item), ARCHIVE_OK);
            EXPECT_EQ(ExtractArchiveItem(reader, i, L"\\Out\\" + item.name), ARCHIVE_OK);
        }
        CloseArchiveReader(reader);
        for (const auto& [name, content] : expected) {
            // Compared inside EXPECT_TRUE so that a failure does not print tens of thousands of
            // bytes.
            EXPECT_TRUE(device.ReadFile(L"\\Out\\" + FromUtf8Text(name)) == content) << name;
        }
    }

    TempDevice device;
    std::map<std::string, std::string> files;
};

TEST_F(ArchiveTools, KitExtractsWhatTheZipCommandMakes) {
    // The commands cover stored entries, deflated ones, and ones whose sizes follow the data: -fd
    // forces those descriptors even when zip writes to a real file.
    const struct {
        const char* command;
    } cases[] = {
        {"zip -q -r -0 ../a.zip ."},
        {"zip -q -r ../a.zip ."},
        {"zip -q -r -fd ../a.zip ."},
        {"zip -q -r - . > ../a.zip"}, // streamed out: data descriptors
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Files from the round before would let a failed extraction pass. The archive goes too,
        // because zip updates an existing one and does not start afresh.
        fs::remove_all(device.root() / "Out");
        fs::remove(device.root() / "a.zip");
        ASSERT_EQ(Shell(In(Src()) + c.command), 0);
        ExpectKitExtractsAll(L"\\a.zip", files);
        EXPECT_TRUE(fs::is_directory(device.root() / "Out" / "Skin" / "Deeper"));
        EXPECT_TRUE(IsReadOnly(device.root() / "Out/Skin/Deeper/locked.txt"));
        EXPECT_FALSE(IsReadOnly(device.root() / "Out/noise.bin"));
    }
}

TEST_F(ArchiveTools, KitExtractsAnEntryStreamedFromStandardInput) {
    // zip names an entry read from standard input "-", and its size of 120003 bytes is not known
    // until the pipe ends.
    ASSERT_EQ(Shell(In(Src()) + "cat noise.bin hh_text.txt | zip -q ../a.zip -"), 0);
    ExpectKitExtractsAll(L"\\a.zip", {{"-", files["noise.bin"] + files["hh_text.txt"]}});
}

TEST_F(ArchiveTools, AnEntryShorterThanItsRecordedSizeFailsAndLeavesTheTarget) {
    for (const char* level : {"-0", "-6"}) {
        SCOPED_TRACE(level);
        fs::remove(device.root() / "a.zip");
        ASSERT_EQ(Shell(In(Src()) + "zip -q -fd " + level + " ../a.zip noise.bin"), 0);
        OverstateEntrySize(device.root() / "a.zip", "noise.bin");
        // The old content shows whether extraction touches the target before it knows the entry is
        // whole.
        device.WriteFile(L"\\Out\\noise.bin", "old");
        ArchiveHandle reader = OpenArchiveForReading(L"\\a.zip");
        EXPECT_NE(ExtractArchiveItem(reader, 0, L"\\Out\\noise.bin"), ARCHIVE_OK);
        CloseArchiveReader(reader);
        EXPECT_EQ(device.ReadFile(L"\\Out\\noise.bin"), "old");
    }
}

TEST_F(ArchiveTools, UnzipTestsAndExtractsWhatTheKitMakes) {
    // The second value is the modification time. It is odd, and DOS time counts in steps of two
    // seconds, so an exact match below needs the extended timestamp.
    const timespec times[2] = {{1600000001, 0}, {1500000003, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Src() / "noise.bin").c_str(), times, 0), 0);
    // The content is noise and no real archive: the kit goes by the name's extension and stores it
    // without deflating.
    files["inner.zip"] = Noise(4000, 3);
    files["Th\xC3\xA8me.txt"] = "accent";
    WriteSources();
    ArchiveHandle writer = CreateArchive(L"\\kit.zip");
    for (const auto& [name, content] : files) {
        EXPECT_EQ(AddFileToArchive(writer, FromUtf8Text(name), L"\\Src\\" + FromUtf8Text(name)),
                  ARCHIVE_OK)
            << name;
    }
    ASSERT_EQ(CloseArchiveWriter(writer), ARCHIVE_OK);

    ASSERT_EQ(Shell("unzip -tq '" + (device.root() / "kit.zip").string() + "' > /dev/null"), 0);
    const fs::path out = device.root() / "Unzipped";
    ASSERT_EQ(
        Shell("unzip -q '" + (device.root() / "kit.zip").string() + "' -d '" + out.string() + "'"),
        0);
    for (const auto& [name, content] : files) {
        std::ifstream in(out / name, std::ios::binary);
        const std::string extracted{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(extracted == content) << name;
    }
    EXPECT_TRUE(IsReadOnly(out / "Skin/Deeper/locked.txt"));
    EXPECT_FALSE(IsReadOnly(out / "Skin/hh_bg.png"));
    struct stat status {};
    ASSERT_EQ(stat((out / "noise.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1500000003);
}

} // namespace
