#pragma once
// Message boxes, the wait cursor and the pending-event pump of the device, with wxWidgets.
#include <wx/string.h>

class wxWindow;

namespace ce {

constexpr long MB_OK = 0x0;
constexpr long MB_YESNOCANCEL = 0x3;
constexpr long MB_YESNO = 0x4;
constexpr long MB_ICONQUESTION = 0x20;
constexpr long MB_ICONEXCLAMATION = 0x30;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box and returns the id of the button pressed. Tests answer through
// wxModalDialogHook, which sees a wxMessageDialog carrying this text and caption.
int MessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style);

// The wait cursor for the object's lifetime; nests. Does nothing without a GUI application,
// so logic that shows it runs in tests without a display.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

// Handles every pending event (painting, timers, input to windows left enabled) and returns
// when none is left. Long operations hold a wxWindowDisabler meanwhile so no second
// operation can start inside the first.
void PumpPendingEvents();

// The window that owns the program's boxes and dialogs: the active top-level window, else
// the application's top window; null without one.
wxWindow* GetMainWindow();

} // namespace ce
