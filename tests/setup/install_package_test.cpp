// What the installer makes of the entries of a package folder: names the device can hold
// install and read back, anything else is refused for its real cause before anything is written.
#include "platform/ceinstall/installer.h"
#include "platform/files.h"
#include "tests/setup/device_snapshot.h"
#include "tests/support/storage_limit.h"
#include "tests/support/temp_device.h"
#include "tests/support/without_blocking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::wstring kInstallDir = L"\\Program Files\\Tool";

// SetUp also serves as a reset: the table tests call it again for each case, after removing the
// package folder, to start from an installable package.
class InstallPackageEntries : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        device.WriteRegistry("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=dword:00000001\n");
        package = device.root().string() + "-package";
        fs::create_directories(package);
        std::ofstream(package / "tool") << "program";
        // copy_file throws when the target exists, so calling SetUp a second time works only once
        // the old package folder is gone.
        fs::copy_file(SETUP_STUB_MODULE, package / "setup.so");
        WriteManifest("Name=Tool\nInstallDir=\\Program Files\\Tool\nSetupModule=setup.so\n");
    }
    void TearDown() override { fs::remove_all(package); }

    void WriteManifest(const std::string& text) const {
        std::ofstream(package / "package.manifest", std::ios::binary) << text;
    }
    // Names are bytes on the host: no conversion through the locale on the way.
    void WritePackageFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(package / name, std::ios::binary) << bytes;
    }

    TempDevice device;
    fs::path package;
};

// Binding creates the socket's entry in the folder, and closing the descriptor leaves that entry
// in place, which is all the test needs. The path has to fit into sun_path, as snprintf cuts off
// what does not.
void MakeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

} // namespace

TEST_F(InstallPackageEntries, RefusesWhatTheDeviceCannotHoldBeforeWritingAnything) {
    // A list with one path per line explains the first case: "readme\nregistry.reg" would come
    // back as two entries, the second naming another file. The host takes "..\..\registry.reg" as
    // a single file name, but below \Program Files\Tool the device would read it as \registry.reg.
    // A lone E9 byte is Latin-1 and not valid UTF-8, where it has to be followed by two
    // continuation bytes.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> add;
        const char* reason;
    } cases[] = {
        {"a newline in a name",
         [](const fs::path& p) { std::ofstream(p / "readme\nregistry.reg"); },
         "readme\\x0Aregistry.reg"},
        {"a tab in a name", [](const fs::path& p) { std::ofstream(p / "a\tb"); }, "control"},
        {"a DEL in a folder's name",
         [](const fs::path& p) { fs::create_directories(p / "sub\x7F" / "x"); }, "control"},
        {"a backslash climbing out",
         [](const fs::path& p) { std::ofstream(p / "..\\..\\registry.reg") << "taken"; }, "\\"},
        {"a drive's colon", [](const fs::path& p) { std::ofstream(p / "c:x"); },
         "no device name may hold"},
        {"a Latin-1 name", [](const fs::path& p) { std::ofstream(p / "caf\xE9.txt"); },
         "not UTF-8"},
        {"a Latin-1 name in a folder",
         [](const fs::path& p) { fs::create_directories(p / "d\xE9j\xE0"); }, "not UTF-8"},
        {"a Latin-1 setup module",
         [](const fs::path& p) {
             // The module does exist under the Latin-1 name, so it is not missing, and the report
             // has to point to the manifest's SetupModule line.
             fs::copy_file(SETUP_STUB_MODULE, p / "s\xE9tup.so");
             std::ofstream(p / "package.manifest")
                 << "Name=Tool\nInstallDir=\\Program Files\\Tool\nSetupModule=s\xE9tup.so\n";
         },
         "SetupModule"},
        {"a Latin-1 install folder",
         [](const fs::path& p) {
             std::ofstream(p / "package.manifest")
                 << "Name=Tool\nInstallDir=\\Program Files\\Caf\xE9\nSetupModule=setup.so\n";
         },
         "InstallDir"},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink("loop", p / "loop"); },
         "symbolic links"},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone", p / "dangling"); },
         "No such file"},
        {"a link back up",
         [](const fs::path& p) {
             // d/up leads back to the package folder, so a walk that followed it would come round
             // to d again and again.
             fs::create_directory(p / "d");
             fs::create_directory_symlink("..", p / "d" / "up");
         },
         "link to a folder"},
        {"a FIFO", [](const fs::path& p) { mkfifo((p / "pipe").c_str(), 0644); },
         "not a file or a folder"},
        {"a socket", [](const fs::path& p) { MakeSocket(p / "socket"); }, "not a file or a folder"},
    };
    for (const auto& c : cases) {
        // The entry added by the previous case would be refused again and hide the cause under
        // test, so the package is built anew.
        fs::remove_all(package);
        SetUp();
        c.add(package);
        // The installer's folder is not made beforehand here, so a refusal that came only after
        // creating it would show as a difference.
        const auto before = SnapshotOf(device.root());

        InstallReport report = InstallPackage(package);

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << c.what;
        // Looking for the reason as well as the outcome keeps a case from passing because of some
        // other refusal.
        EXPECT_NE(report.message.find(c.reason), std::string::npos)
            << c.what << ": " << report.message;
        EXPECT_EQ(SnapshotOf(device.root()), before) << c.what;
    }
}

TEST_F(InstallPackageEntries, AFifoAsTheManifestIsRefusedWithoutWaitingForAWriter) {
    fs::remove(package / "package.manifest");
    ASSERT_EQ(mkfifo((package / "package.manifest").c_str(), 0644), 0);

    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The installer has to notice that the entry is no regular file and report the
    // manifest as absent.
    EXPECT_TRUE(HoldsWithoutBlocking([&] {
        const InstallReport report = InstallPackage(package);
        return report.outcome == InstallOutcome::Failed &&
               report.message.find("no package.manifest") != std::string::npos;
    }));
}

// The record's list holds each name as written, so the removal finds every file again.
TEST_F(InstallPackageEntries, InstallsAndRemovesNamesOutsideAscii) {
    // The spaces at both ends would be lost if the list were trimmed when read back. The third
    // name has characters of three and four bytes, the last of them beyond U+FFFF. Quotes, stars,
    // angle brackets and bars are accepted, unlike the colon in the refused names.
    const std::string names[] = {"caf\xC3\xA9.txt", " leading and trailing ",
                                 "\xE2\x82\xAC\xF0\x9F\x98\x80", "quote\"star*<|>"};
    // Each file's content repeats its name, so two files swapped or merged on the way would be
    // noticed.
    for (const auto& name : names)
        WritePackageFile(name, "bytes of " + name);
    fs::create_directory(package / "d\xC3\xA9j\xC3\xA0");
    WritePackageFile("d\xC3\xA9j\xC3\xA0/na\xC3\xAFve", "inner");

    InstallReport report = InstallPackage(package);

    ASSERT_EQ(report.outcome, InstallOutcome::Done) << report.message;
    const fs::path installed = device.root() / "Program Files" / "Tool";
    for (const auto& name : names) {
        // Reads through the host path with the same bytes, so the check does not depend on how
        // device names are converted.
        std::ifstream in(installed / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "bytes of " + name);
    }
    EXPECT_TRUE(fs::exists(installed / "d\xC3\xA9j\xC3\xA0" / "na\xC3\xAFve"));
    report = UninstallPackage(L"Tool");
    EXPECT_EQ(report.outcome, InstallOutcome::Done) << report.message;
    // The install had to create \Program Files, so the removal must take it away as well once it
    // is empty.
    EXPECT_FALSE(fs::exists(device.root() / "Program Files"));
    EXPECT_FALSE(device.Exists(L"\\Windows\\AppMgr\\Tool"));
}

TEST_F(InstallPackageEntries, NamesTheRealCauseOfARefusal) {
    const std::string longName(300, 'n');
    std::string deepFolder;
    // Twenty steps of 201 characters make 4,020. Each name stays below the usual limit of 255, so
    // only the length of the whole path can be the cause, whereas longName exceeds the limit with
    // a single name.
    for (int i = 0; i < 20; ++i)
        deepFolder += "\\" + std::string(200, 'd');
    // The last case links to /proc/self/mem, which looks like a regular file and can be opened,
    // but reading from its start fails. The error must be reported as a read error and not blamed
    // on the device's storage.
    const struct {
        const char* what;
        std::function<void()> block;
        const char* reason;
    } cases[] = {
        {"the install folder is a file", [&] { device.WriteFile(kInstallDir, "in the way"); },
         "is a file"},
        {"a folder above it is a file", [&] { device.WriteFile(L"\\Program Files", "in the way"); },
         "is a file"},
        {"an install folder's name too long",
         [&] { WriteManifest("Name=Tool\nInstallDir=\\Program Files\\" + longName + "\n"); },
         "too long"},
        {"an install folder's path too long",
         [&] { WriteManifest("Name=Tool\nInstallDir=" + deepFolder + "\n"); }, "too long"},
        {"a file that reads no further",
         [&] { fs::create_symlink("/proc/self/mem", package / "memory"); }, "Input/output error"},
    };
    for (const auto& c : cases) {
        fs::remove_all(package);
        // Earlier cases may have left a file at \Program Files or at the install folder, and it
        // would block the cases that follow.
        fs::remove_all(device.Host(L"\\Program Files"));
        SetUp();
        // An installer's folder, once made, stays whatever the install's outcome.
        device.MakeFolder(L"\\Windows\\AppMgr");
        c.block();
        const auto before = SnapshotOf(device.root());

        InstallReport report = InstallPackage(package);

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << c.what;
        EXPECT_NE(report.message.find(c.reason), std::string::npos)
            << c.what << ": " << report.message;
        // A guess at full storage would send the user after the wrong problem, so none of these
        // causes may mention it.
        EXPECT_EQ(report.message.find("is it full"), std::string::npos) << c.what;
        EXPECT_EQ(SnapshotOf(device.root()), before) << c.what;
    }
}

TEST_F(InstallPackageEntries, CallsOnlyAFullDeviceFull) {
    // The counterpart of the check above: 65,536 bytes against a limit of 16,384 is the situation
    // in which the report should ask whether the device is full.
    std::ofstream(package / "big.bin") << std::string(64 << 10, 'b');
    device.MakeFolder(L"\\Windows\\AppMgr");
    const auto before = SnapshotOf(device.root());

    int full = RunWithFileSizeLimit(16 * 1024, [&] {
        return InstallPackage(package).message.find("is it full?") != std::string::npos;
    });

    // 1 is the callback's true: the text was found in the message of the install that ran under
    // the limit.
    EXPECT_EQ(full, 1);
    EXPECT_EQ(SnapshotOf(device.root()), before);
}
