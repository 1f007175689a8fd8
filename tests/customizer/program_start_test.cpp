// Starts the customizer program itself, twice, on a device of the test's own.
#include "tests/customizer/customizer_run.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// rootSpelling: the device root as the program is given it, when not the device's own.
pid_t StartProgram(const std::string& rootSpelling = {}) {
    std::string root = std::getenv("CE_DEVICE_ROOT");
    if (!rootSpelling.empty())
        setenv("CE_DEVICE_ROOT", rootSpelling.c_str(), 1);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(PROGRAM), nullptr};
    EXPECT_EQ(posix_spawn(&pid, PROGRAM, nullptr, nullptr, argv, environ), 0);
    setenv("CE_DEVICE_ROOT", root.c_str(), 1);
    return pid;
}

// The program's exit status once it ended within about timeoutMs, else -1.
int ExitStatusWithin(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(50 * 1000);
    }
    return -1;
}

class ProgramStart : public CustomizerRun {
protected:
    ProgramStart() { device.MakeFolder(kProgramFolder); }

    // The folder of a program started from outside the device.
    static constexpr const wchar_t* kProgramFolder = L"\\Program Files\\Vorlin2DConfig";
};

// The copies' lock and socket, in the device.
std::vector<std::filesystem::path> InstanceFiles(const TempDevice& device, const char* extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(device.root()))
        if (entry.path().filename().string().starts_with("ce-instance-") &&
            entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

// The first copy's answers to later starts, once it has taken the lock: its socket.
bool WaitForAnswers(const TempDevice& device) {
    for (int waited = 0; waited < 10000; waited += 50) {
        if (!InstanceFiles(device, ".sock").empty())
            return true;
        usleep(50 * 1000);
    }
    return false;
}

struct TwoStarts {
    int secondStatus; // -1 when the second start had not ended in time
    bool firstRuns;
};

// Starts a second copy while the first runs, and ends both.
TwoStarts StartSecond(pid_t first, const std::string& rootSpelling, int timeoutMs) {
    pid_t second = StartProgram(rootSpelling);
    TwoStarts result{ExitStatusWithin(second, timeoutMs), ExitStatusWithin(first, 0) == -1};
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    if (result.secondStatus == -1) {
        kill(second, SIGKILL);
        waitpid(second, nullptr, 0);
    }
    return result;
}

TEST_F(ProgramStart, ASecondStartFindsAFirstThatShowsOnlyAMessageBox) {
    // The first copy tells the user the home screen is not installed, and waits on that box.
    std::filesystem::remove(device.Host(kLivePath));
    pid_t first = StartProgram();
    ASSERT_TRUE(WaitForAnswers(device));
    // The second start would give up asking after ten seconds and show a box of its own.
    TwoStarts starts = StartSecond(first, {}, 8000);
    EXPECT_EQ(starts.secondStatus, 0);
    EXPECT_TRUE(starts.firstRuns);
}

TEST_F(ProgramStart, EverySpellingOfTheDeviceRootIsOneDevice) {
    const std::string root = device.Host(L"\\").lexically_normal().string();
    device.MakeFolder(L"\\links");
    const std::filesystem::path link = device.Host(L"\\links") / "device";
    std::filesystem::create_directory_symlink(root, link);
    const std::string parent = std::filesystem::path(root).parent_path().parent_path().string();
    const std::string name = std::filesystem::path(root).parent_path().filename().string();
    for (const std::string& spelling :
         {root, root + ".", root + "./", parent + "/" + name + "/../" + name, link.string()}) {
        SCOPED_TRACE(spelling);
        // A killed copy leaves its socket behind, which the next one takes over; gone, it
        // tells when the next one answers.
        for (const auto& socket : InstanceFiles(device, ".sock"))
            std::filesystem::remove(socket);
        pid_t first = StartProgram();
        ASSERT_TRUE(WaitForAnswers(device));
        TwoStarts starts = StartSecond(first, spelling, 8000);
        EXPECT_EQ(starts.secondStatus, 0);
        EXPECT_TRUE(starts.firstRuns);
    }
}

TEST_F(ProgramStart, ASecondStartBringsTheFirstToTheFrontAndEnds) {
    pid_t first = StartProgram();
    // The first copy makes the settings backup once it has taken the lock and before it shows
    // its sheet; the second start asks for ten seconds, time enough for the sheet to show.
    std::wstring backup = std::wstring(kProgramFolder) + L"\\HTCHomeSettings-BACKUP.xml";
    for (int waited = 0; waited < 10000 && !device.Exists(backup); waited += 50)
        usleep(50 * 1000);
    ASSERT_TRUE(device.Exists(backup));
    pid_t second = StartProgram();
    int secondStatus = ExitStatusWithin(second, 20000);
    bool firstRuns = ExitStatusWithin(first, 0) == -1;
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    if (secondStatus == -1) {
        kill(second, SIGKILL);
        waitpid(second, nullptr, 0);
    }
    EXPECT_EQ(secondStatus, 0);
    EXPECT_TRUE(firstRuns);
}

} // namespace
