// What logic without windows gets from the user interface a program installs, and without one.
#include "platform/user_interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes its calls to one string, so their order across methods can be checked as well.
// ShowProgress and ProgramName are not overridden and keep the base behaviour.
class RecordingInterface : public ce::UserInterface {
public:
    int MessageBox(const std::wstring& text, const std::wstring& caption, long style) override {
        calls += L"box " + caption + L": " + text + L" " + std::to_wstring(style) + L";";
        // Differs from the IDCANCEL given when no interface is installed, so the answer shows who
        // was asked.
        return ce::IDYES;
    }
    void BeginWaitCursor() override { calls += L"begin;"; }
    void EndWaitCursor() override { calls += L"end;"; }
    void PumpPendingEvents() override { calls += L"pump;"; }

    std::wstring calls;
};

TEST(UserInterface, WithoutOneBoxesAreAnsweredAsClosedAndNothingShows) {
    EXPECT_EQ(ce::MessageBox(L"Unable to apply", L"Vorlin 2D", ce::MB_OK), ce::IDCANCEL);
    EXPECT_EQ(ce::GetUserInterface().ShowProgress(L"Building", 0, 3), nullptr);
    EXPECT_EQ(ce::GetUserInterface().ProgramName(), L"");
}

TEST(UserInterface, TheInstalledOneSeesEveryCallUntilItIsTakenAway) {
    RecordingInterface recording;
    ce::SetUserInterface(&recording);
    {
        // The block ends both cursors before the interface is taken away, or their end calls would
        // not be recorded.
        ce::WaitCursor outer;
        ce::WaitCursor inner;
        ce::PumpPendingEvents();
        EXPECT_EQ(ce::MessageBox(L"Keep?", L"Uninstall V2DC", ce::MB_YESNO), ce::IDYES);
    }
    ce::SetUserInterface(nullptr);
    ce::PumpPendingEvents();
    // Nested cursors are passed on one by one. The 4 is the value of MB_YESNO, and the single pump
    // shows that the one after removal did not arrive.
    EXPECT_EQ(recording.calls, L"begin;begin;pump;box Uninstall V2DC: Keep? 4;end;end;");
}

} // namespace
