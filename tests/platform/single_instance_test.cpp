#include "tests/support/temp_device.h"

#include <gtest/gtest.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

class SingleInstanceStart : public testing::Test {
protected:
    // Each copy in a session of its own, whose runtime folder goes with the device, so that a
    // copy the test ends leaves nothing behind.
    SingleInstanceStart() { InSession("first"); }
    void InSession(const std::string& name) const {
        const std::filesystem::path runtime = device.root() / ("run-" + name);
        std::filesystem::create_directory(runtime);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~SingleInstanceStart() override {
        if (m_running && wxProcess::Exists(m_running))
            wxProcess::Kill(m_running, wxSIGKILL);
        unsetenv("XDG_RUNTIME_DIR");
    }

    // Starts a first copy and waits, a bounded time, until it is up.
    void StartFirstCopy(const std::string& mode) {
        wxString command = wxString::Format("%s %s %s %s", PROBE, mode, Ready(), Raised());
        m_running = wxExecute(command, wxEXEC_ASYNC);
        ASSERT_NE(m_running, 0);
        for (int wait = 0; wait < 200 && !std::filesystem::exists(Ready()); ++wait)
            wxMilliSleep(50);
        ASSERT_TRUE(std::filesystem::exists(Ready()));
    }

    // The exit code of a second start that asks tries times, intervalMs apart.
    int SecondStart(int tries, int intervalMs) {
        return static_cast<int>(
            wxExecute(wxString::Format("%s ask %d %d", PROBE, tries, intervalMs), wxEXEC_SYNC));
    }

    bool FirstCopyRuns() const { return wxProcess::Exists(m_running); }
    std::string Ready() const { return (device.root() / "ready").string(); }
    std::string Raised() const { return (device.root() / "raised").string(); }

    TempDevice device; // the device root keys the copies, so each test has its own
    long m_running = 0;
};

TEST_F(SingleInstanceStart, ASecondStartRaisesTheRunningCopyAndEnds) {
    StartFirstCopy("serve");
    EXPECT_EQ(SecondStart(40, 250), 0);
    EXPECT_TRUE(std::filesystem::exists(Raised()));
}

// The device keys the copies, not the session: a start from another login finds the copy
// that runs on the device.
TEST_F(SingleInstanceStart, AStartFromAnotherSessionRaisesTheCopyOnTheDevice) {
    StartFirstCopy("serve");
    InSession("second");
    EXPECT_EQ(SecondStart(40, 250), 0);
    EXPECT_TRUE(std::filesystem::exists(Raised()));
}

TEST_F(SingleInstanceStart, AStartWithNoCopyRunningGoesOn) {
    EXPECT_EQ(SecondStart(40, 250), 1);
    // and that start answered for itself while it ran, so a copy that ended leaves nothing
    // behind for the next
    EXPECT_EQ(SecondStart(40, 250), 1);
}

TEST_F(SingleInstanceStart, ACopyWithNoWindowShownLetsTheStartGoOnAfterItsTries) {
    StartFirstCopy("hold");
    EXPECT_EQ(SecondStart(3, 50), 1);
    EXPECT_TRUE(FirstCopyRuns());
}

} // namespace
