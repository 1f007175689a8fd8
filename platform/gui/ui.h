#pragma once
// Message boxes, the wait cursor and the pending-event pump of the device, with wxWidgets.
#include "platform/user_interface.h"

#include <wx/string.h>

class wxWindow;

namespace ce {

// Shows a modal PhoneMessageBox and returns the id of the button pressed. Tests answer
// through wxModalDialogHook, which sees a wxMessageDialogBase carrying this text and caption.
int MessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style);

// The logic's boxes, owned by the main window, its wait cursor and its pump:
//
// The wait cursor for the object's lifetime; nests. Does nothing without a GUI application,
// so logic that shows it runs in tests without a display.
//
// Handles every pending event (painting, timers, input to windows left enabled) and returns
// when none is left. Long operations hold a wxWindowDisabler meanwhile so no second
// operation can start inside the first.
class GuiUserInterface : public UserInterface {
public:
    int MessageBox(const std::wstring& text, const std::wstring& caption, long style) override;
    std::wstring ProgramName() const override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void PumpPendingEvents() override;
};

// Installs a GuiUserInterface for the program's logic.
void UseGuiUserInterface();

// The window that owns the program's boxes and dialogs: the active top-level window, else
// the application's top window; null without one.
wxWindow* GetMainWindow();

} // namespace ce
