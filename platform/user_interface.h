#pragma once
// What logic without windows asks of the program's user interface: message boxes, the wait
// cursor, the pending-event pump and the progress window of a long operation. Each program's
// start installs its windows' implementation (platform/gui, engine/windows); until then the
// default shows nothing, as logic run without a display needs.
#include <memory>
#include <string>

namespace ce {

constexpr long MB_OK = 0x0;
constexpr long MB_YESNOCANCEL = 0x3;
constexpr long MB_YESNO = 0x4;
constexpr long MB_ICONQUESTION = 0x20;
constexpr long MB_ICONEXCLAMATION = 0x30;
constexpr long MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The window of one long operation; hidden and destroyed with this object.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void Step(const std::wstring& text, int position) = 0;
};

// The default answers every box with IDCANCEL, as a box closed unanswered, and writes it
// to standard error so that a box nobody expected is seen.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Owned by the program's main window; returns the id of the button pressed.
    virtual int MessageBox(const std::wstring& text, const std::wstring& caption, long style);
    // The name boxes of the program itself are captioned with.
    virtual std::wstring ProgramName() const { return {}; }
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Handles every pending event and returns when none is left.
    virtual void PumpPendingEvents() {}
    // Null where the program has no progress window.
    virtual std::unique_ptr<ProgressWindow> ShowProgress(const std::wstring& title, int low,
                                                         int high);
};

// The interface lives as long as the program; null sets the default back.
void SetUserInterface(UserInterface* userInterface);
UserInterface& GetUserInterface();

int MessageBox(const std::wstring& text, const std::wstring& caption, long style);
void PumpPendingEvents();

// The wait cursor for the object's lifetime; nests.
class WaitCursor {
public:
    WaitCursor() { GetUserInterface().BeginWaitCursor(); }
    ~WaitCursor() { GetUserInterface().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ce
