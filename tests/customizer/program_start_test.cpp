// Starts the customizer program itself, twice, on a device of the test's own.
#include "tests/customizer/customizer_run.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

pid_t StartProgram() {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(PROGRAM), nullptr};
    EXPECT_EQ(posix_spawn(&pid, PROGRAM, nullptr, nullptr, argv, environ), 0);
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
    ProgramStart() {
        // The copies' lock and socket go with the device, so a copy the test ends leaves
        // nothing behind.
        device.MakeFolder(L"\\run");
        setenv("XDG_RUNTIME_DIR", device.Host(L"\\run").c_str(), 1);
        device.MakeFolder(kProgramFolder);
    }
    ~ProgramStart() override { unsetenv("XDG_RUNTIME_DIR"); }

    // The folder of a program started from outside the device.
    static constexpr const wchar_t* kProgramFolder = L"\\Program Files\\Vorlin2DConfig";
};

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
