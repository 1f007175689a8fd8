// An install completes or leaves the device as it was: on full storage, over a file it cannot
// replace, and while another installer holds the device.
#include "platform/ceinstall/installer.h"
#include "tests/setup/device_snapshot.h"
#include "tests/support/storage_limit.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::wstring kInstallDir = L"\\Program Files\\Tool";

// The package folder stands beside the device root, not below it, so snapshots of the device never
// include the package. TearDown has to remove it separately for the same reason.
class InstallDurability : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        package = device.root().string() + "-package";
        fs::create_directories(package / "data");
        // Each stream is a temporary that closes at the end of its statement, so the bytes are in
        // the file before an installer reads it.
        std::ofstream(package / "package.manifest")
            << "Name=Tool\nInstallDir=\\Program Files\\Tool\n";
        std::ofstream(package / "tool") << "version 1";
        std::ofstream(package / "data" / "table.txt") << "table 1";
    }
    void TearDown() override { fs::remove_all(package); }

    // Installs version 1, then rewrites the package as version 2. From here the package and the
    // device differ, so any file a refused or failed reinstall copies anyway shows up in a
    // snapshot.
    void InstallFirstVersion() {
        ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done);
        std::ofstream(package / "tool") << "version 2";
        std::ofstream(package / "data" / "table.txt") << "table 2";
    }

    TempDevice device;
    fs::path package;
};

} // namespace

TEST_F(InstallDurability, FullStorageLeavesTheDeviceAsItWas) {
    const off_t limit = 16 * 1024;
    // The limit is 16,384 bytes per file. big.bin has 65,536 and cannot fit. In the second case
    // each file holds at most three bytes, but a list with one full path per line grows too large:
    // 25 characters of folder, 31 of name, the digits and a newline make 17,890 bytes for 300
    // files.
    const struct {
        const char* what;
        bool reinstall;
        std::function<void(const fs::path&)> grow;
    } cases[] = {
        {"a file larger than the room", false,
         [](const fs::path& p) {
             std::ofstream(p / "data" / "big.bin") << std::string(64 << 10, 'b');
         }},
        {"a record larger than the room", false,
         [](const fs::path& p) {
             for (int i = 0; i < 300; ++i)
                 std::ofstream(p / "data" / ("a-long-name-for-one-small-file-" + std::to_string(i)))
                     << i;
         }},
        {"over an installed version", true,
         [](const fs::path& p) {
             std::ofstream(p / "data" / "big.bin") << std::string(64 << 10, 'b');
         }},
    };
    for (const auto& c : cases) {
        TempDevice each;
        each.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        // The installer's folder is made beforehand because it stays once created, even after a
        // failed install, and would otherwise count as a difference.
        each.MakeFolder(L"\\Windows\\AppMgr");
        if (c.reinstall)
            InstallFirstVersion();
        // The package grows only after the first version is installed, so that the earlier install
        // succeeds and only the limited one fails.
        c.grow(package);
        const auto before = SnapshotOf(each.root());

        int failed = RunWithFileSizeLimit(
            limit, [&] { return InstallPackage(package).outcome == InstallOutcome::Failed; });

        EXPECT_EQ(failed, 1) << c.what;
        EXPECT_EQ(SnapshotOf(each.root()), before) << c.what;
        // Without this reset the big.bin of the first case would still be there in the second,
        // which would then fail for the file and not for the record.
        fs::remove_all(package / "data");
        fs::create_directories(package / "data");
        std::ofstream(package / "data" / "table.txt") << "table 1";
    }
}

TEST_F(InstallDurability, RefusesBeforeCopyingWhatItCannotReplace) {
    InstallFirstVersion();
    // Each block puts one obstacle into the installed folder, and message is the word the report
    // must contain, so a refusal for some other cause does not pass.
    const struct {
        const char* what;
        std::function<void()> block;
        const char* message;
    } cases[] = {
        {"read-only program", [&] { device.SetReadOnly(kInstallDir + L"\\tool", true); },
         "read-only"},
        {"a folder where a file goes",
         [&] {
             fs::remove(device.Host(kInstallDir + L"\\tool"));
             fs::create_directory(device.Host(kInstallDir + L"\\tool"));
         },
         "folder"},
        {"a file where a folder goes",
         [&] {
             fs::remove_all(device.Host(kInstallDir + L"\\data"));
             std::ofstream(device.Host(kInstallDir + L"\\data")) << "in the way";
         },
         "file"},
    };
    for (const auto& c : cases) {
        c.block();
        // Taken after the obstacle is in place, so the comparison covers only what the install
        // does.
        const auto before = SnapshotOf(device.root());

        InstallReport report = InstallPackage(package);

        EXPECT_EQ(report.outcome, InstallOutcome::Failed) << c.what;
        EXPECT_NE(report.message.find(c.message), std::string::npos) << report.message;
        EXPECT_EQ(SnapshotOf(device.root()), before) << c.what;
        // Clears the obstacle along with the installed files. The uninstall must still report Done
        // with those files already gone, and it removes the record so that the next case starts
        // from a fresh install.
        fs::remove_all(device.Host(kInstallDir));
        ASSERT_EQ(UninstallPackage(L"Tool").outcome, InstallOutcome::Done) << c.what;
        std::ofstream(package / "tool") << "version 1";
        ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done) << c.what;
    }
}

// Replacing a program that runs would leave it out of the record, and a later removal would
// leave it behind.
TEST_F(InstallDurability, RefusesToReplaceARunningProgram) {
    // The program has to be a real executable that keeps running, so sleep takes the place of the
    // text file from SetUp.
    fs::copy_file("/bin/sleep", package / "tool", fs::copy_options::overwrite_existing);
    ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done);
    const std::string program = device.Host(kInstallDir + L"\\tool").string();
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
    pid_t running = 0;
    // It is the installed copy that is started, not the one in the package, so the file to be
    // replaced is the one in use. This succeeds only if the install kept the file executable.
    ASSERT_EQ(posix_spawn(&running, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    const auto before = SnapshotOf(device.root());

    InstallReport report = InstallPackage(package);

    // The process is ended and reaped before the checks. Once waitpid returns, the program file is
    // no longer in use, which the second install below depends on.
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    EXPECT_EQ(report.outcome, InstallOutcome::Failed);
    EXPECT_NE(report.message.find("running"), std::string::npos) << report.message;
    EXPECT_EQ(SnapshotOf(device.root()), before);
    EXPECT_EQ(InstallPackage(package).outcome, InstallOutcome::Done);
    EXPECT_EQ(UninstallPackage(L"Tool").outcome, InstallOutcome::Done);
    EXPECT_FALSE(device.Exists(kInstallDir));
}

TEST_F(InstallDurability, WaitsForTheInstallerThatHoldsTheDevice) {
    device.MakeFolder(L"\\Windows\\AppMgr");
    // The lock is a flock on the installer's folder itself, so the folder has to exist before it
    // can be opened and held here.
    const int held = open(device.Host(L"\\Windows\\AppMgr").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Flushing first leaves no pending output in the buffers that the child inherits.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(held); // the lock is the parent's, not a copy for the child to keep
        // _exit skips destructors and TearDown in the child, which would otherwise delete the
        // package folder the parent still uses.
        _exit(InstallPackage(package).outcome == InstallOutcome::Done ? 0 : 1);
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended, so 0
    // after 300 ms means the install is waiting.
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the install did not wait";
    EXPECT_FALSE(device.Exists(kInstallDir));
    // A flock lasts until the last descriptor of its open file is closed. The child closed its
    // copy, so this close releases the lock and lets the install go on.
    close(held);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(device.ReadFile(kInstallDir + L"\\tool"), "version 1");
}
