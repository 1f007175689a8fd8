// The removal trusts the installer's record only as far as the package's own install folder,
// says which file it could not remove, and clears away what a killed install left staged.
#include "platform/ceinstall/install_record.h"
#include "platform/ceinstall/installer.h"
#include "platform/text.h"
#include "tests/setup/device_snapshot.h"
#include "tests/support/temp_device.h"
#include "tests/support/without_blocking.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder holding Tool's manifest, installed.list and staging.list; the tests rewrite these
// files by hand to forge a record.
const std::wstring kRecord = L"\\Windows\\AppMgr\\Tool";

// Every test starts with Tool already installed, and keeps the package folder so that it can
// install again between rounds.
class UninstallRecord : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        device.WriteRegistry("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"A\"=dword:00000001\n");
        device.WriteFile(L"\\Program Files\\Other\\other.txt", "another package's");
        package = device.root().string() + "-package";
        fs::create_directories(package / "sub");
        // Each unnamed stream closes at the end of its statement, so the contents are on disk
        // before InstallPackage reads them.
        std::ofstream(package / "package.manifest")
            << "Name=Tool\nInstallDir=\\Program Files\\Tool\n";
        std::ofstream(package / "tool") << "program";
        std::ofstream(package / "sub" / "b.txt") << "b";
        ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done);
    }
    // The package folder lies beside the device root, not in it: snapshots of the device leave it
    // out, and it has to be removed here.
    void TearDown() override { fs::remove_all(package); }

    TempDevice device;
    fs::path package;
};

// Sets or clears the file's immutable flag, which stops even root from removing it; false where
// the file system has no such flag.
bool SetImmutable(const fs::path& file, bool immutable) {
    // Read access is enough for the flag calls, and an immutable file cannot be opened for
    // writing, so this also works when clearing the flag.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Starts from the flags just read so that only the immutable bit changes. If reading failed,
    // the value is meaningless and ok keeps it from being written.
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// The pid of a process that has ended, as a killed install's is.
pid_t EndedProcess() {
    // The child leaves by _exit so that it does not flush the test's buffered output a second
    // time. waitpid then reaps it; until that, the pid would still name a zombie.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST_F(UninstallRecord, RefusesARecordListingWhatIsNotThePackages) {
    // A path through this link begins with the install folder as text, yet ends in \Windows, so
    // comparing the text alone would let it pass.
    fs::create_directory_symlink(device.Host(L"\\Windows"),
                                 device.Host(L"\\Program Files\\Tool\\win"));
    // Tool2 shares all the characters of Tool, so a match must end at a separator. The climb goes
    // from \Program Files\Tool up two folders to the root, where registry.reg lies.
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"the registry", "\\registry.reg"},
        {"a relative line", "registry.reg"},
        {"a relative line in the folder", "Program Files\\Tool\\tool"},
        {"another package's file", "\\Program Files\\Other\\other.txt"},
        {"a climb out of the folder", "\\Program Files\\Tool\\..\\..\\registry.reg"},
        {"a climb by slashes", "/Program Files/Tool/../Other/other.txt"},
        {"a neighbour sharing the start of the name", "\\Program Files\\Tool2\\x"},
        {"the settings through a link", "\\Program Files\\Tool\\win\\HTCHomeSettings.xml"},
        {"the installer's own record", "\\Windows\\AppMgr\\Tool\\package.manifest"},
        {"the root", "\\"},
    };
    // Read once, before the loop, so that each round adds its line to the true list and not to an
    // earlier round's.
    const std::string list = device.ReadFile(kRecord + L"\\installed.list");
    for (const auto& c : cases) {
        ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done) << c.what;
        device.WriteFile(kRecord + L"\\installed.list", list + c.line + "\n");
        // Taken after the record is forged, so any difference later is the removal's own doing.
        const auto before = SnapshotOf(device.root());

        InstallReport report = UninstallPackage(L"Tool");

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << c.what;
        // The wording shows that the list was the reason for the refusal, not some other failure.
        EXPECT_NE(report.message.find("record lists"), std::string::npos)
            << c.what << ": " << report.message;
        // The foreign line comes last, after Tool's own files: a removal that checked each line
        // only as it deleted would already have taken some of them.
        EXPECT_EQ(SnapshotOf(device.root()), before) << c.what;
    }
}

// Opening a FIFO for reading waits until a writer comes, and none ever does here. Each of the
// three record files is tried in turn.
TEST_F(UninstallRecord, AFifoInTheRecordDoesNotHoldTheRemoval) {
    for (const char* file : {"package.manifest", "installed.list", "staging.list"}) {
        ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done) << file;
        const fs::path host = device.Host(kRecord + L"\\" + ce::FromUtf8Text(file));
        // mkfifo fails on a path that exists, so the real file goes first.
        fs::remove(host);
        ASSERT_EQ(mkfifo(host.c_str(), 0644), 0) << file;

        // Only the return of the call counts here; the outcome of the removal is not looked at.
        EXPECT_TRUE(HoldsWithoutBlocking([] {
            UninstallPackage(L"Tool");
            return true;
        })) << file;
        fs::remove(host);
    }
}

// The folder is given as itself, as a subfolder in other letter case, and with forward slashes and
// a closing one, so comparing exact text would not catch them all.
TEST_F(UninstallRecord, RefusesARecordWhoseInstallFolderIsTheInstallers) {
    for (const char* folder :
         {"\\Windows\\AppMgr", "\\WINDOWS\\appmgr\\Other", "/Windows/AppMgr/"}) {
        device.WriteFile(kRecord + L"\\package.manifest",
                         std::string("Name=Tool\nInstallDir=") + folder + "\n");
        // This file does lie inside each claimed folder, so the refusal has to come from the
        // folder and not from the list line.
        device.WriteFile(kRecord + L"\\installed.list", "\\Windows\\AppMgr\\Other\\x\n");
        device.WriteFile(L"\\Windows\\AppMgr\\Other\\x", "another record");
        const auto before = SnapshotOf(device.root());

        InstallReport report = UninstallPackage(L"Tool");

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << folder;
        EXPECT_EQ(SnapshotOf(device.root()), before) << folder;
    }
}

TEST_F(UninstallRecord, SaysWhichFileItCouldNotRemoveAndKeepsItInTheRecord) {
    const fs::path stuck = device.Host(L"\\Program Files\\Tool\\sub\\b.txt");
    // Setting the flag also takes a privilege that an ordinary user lacks, so such a run is
    // skipped too.
    if (!SetImmutable(stuck, true))
        GTEST_SKIP() << "no immutable files on this file system";

    InstallReport report = UninstallPackage(L"Tool");
    // Cleared before the checks, so that the second removal and the clean-up can delete the file.
    SetImmutable(stuck, false);

    EXPECT_EQ(report.outcome, InstallOutcome::Failed);
    EXPECT_NE(report.message.find("\\Program Files\\Tool\\sub\\b.txt"), std::string::npos)
        << report.message;
    EXPECT_FALSE(device.Exists(L"\\Program Files\\Tool\\tool"));
    // The record shrinks to what is left: tool has gone from it, while both folders stay because
    // b.txt still lies within them.
    EXPECT_EQ(device.ReadFile(kRecord + L"\\installed.list"),
              "\\Program Files\\Tool\n\\Program Files\\Tool\\sub\n"
              "\\Program Files\\Tool\\sub\\b.txt\n");
    EXPECT_TRUE(device.Exists(kRecord + L"\\package.manifest"));

    report = UninstallPackage(L"Tool");

    EXPECT_EQ(report.outcome, InstallOutcome::Done) << report.message;
    EXPECT_FALSE(device.Exists(L"\\Program Files\\Tool"));
    EXPECT_FALSE(device.Exists(kRecord));
}

// A killed install leaves its staged copies under the names of a process that is gone; the
// first install of the package leaves no manifest, so only the staging list finds them.
TEST_F(UninstallRecord, EveryRunClearsWhatAKilledInstallLeftStaged) {
    // With Tool gone, the second case uninstalls a package that is not there and must clear the
    // leftovers all the same.
    ASSERT_EQ(UninstallPackage(L"Tool").outcome, InstallOutcome::Done);
    const std::string left = ".ce-tmp-" + std::to_string(EndedProcess()) + "-00000000000000ab";
    const std::wstring killed = L"\\Windows\\AppMgr\\Killed";
    const struct {
        const char* what;
        std::function<InstallReport()> run;
    } cases[] = {
        {"the uninstall of the killed package", [] { return UninstallPackage(L"Killed"); }},
        {"the uninstall of another package", [] { return UninstallPackage(L"Tool"); }},
        {"an install of another package", [&] { return InstallPackage(package); }},
        {"the sweep the customizer makes at its start",
         [] {
             RemoveLeftInstallTemporaries();
             return InstallReport{};
         }},
    };
    for (const auto& c : cases) {
        // The staging list names folders, not files: the install folder and the record folder,
        // each of which gets one leftover below.
        device.WriteFile(killed + L"\\staging.list",
                         "\\Program Files\\Killed\n" + ce::ToUtf8Text(killed) + "\n");
        device.WriteFile(L"\\Program Files\\Killed\\" + ce::FromUtf8Text(left), "program copy");
        device.WriteFile(killed + L"\\" + ce::FromUtf8Text(left), "module copy");

        // The outcome is ignored, since Killed has no manifest to be removed by; only the two
        // leftovers matter.
        c.run();

        EXPECT_FALSE(device.Exists(L"\\Program Files\\Killed\\" + ce::FromUtf8Text(left)))
            << c.what;
        EXPECT_FALSE(device.Exists(killed + L"\\" + ce::FromUtf8Text(left))) << c.what;
        // The install case leaves Tool behind; this takes it away again.
        UninstallPackage(L"Tool");
    }
}
