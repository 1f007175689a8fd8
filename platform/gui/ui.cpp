/*
 * Serves the program logic's user interface calls with wxWidgets, translating Win32-style box
 * flags into wx flags and the wx answer back into a Win32-style id. UseGuiUserInterface has to run
 * before the logic's calls arrive here. The wait cursor and event pump first check for a GUI
 * application and otherwise do nothing.
 */
#include "platform/gui/ui.h"

#include "platform/gui/message_box.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace ce {
namespace {

// The low four bits of style name the buttons and the next four the icon: MB_YESNO |
// MB_ICONQUESTION is 0x24, split into 0x04 here and 0x20 in IconOf.
long ButtonsOf(long style) {
    switch (style & 0x0F) {
    case MB_YESNO:
        return wxYES_NO;
    case MB_YESNOCANCEL:
        return wxYES_NO | wxCANCEL;
    default:
        return wxOK;
    }
}

// Without wxICON_NONE wxWidgets would give every box an icon of its own.
long IconOf(long style) {
    switch (style & 0xF0) {
    case MB_ICONQUESTION:
        return wxICON_QUESTION;
    case MB_ICONEXCLAMATION:
        return wxICON_EXCLAMATION;
    case MB_ICONINFORMATION:
        return wxICON_INFORMATION;
    default:
        return wxICON_NONE;
    }
}

int IdOfAnswer(int answer) {
    switch (answer) {
    case wxID_OK:
        return IDOK;
    case wxID_YES:
        return IDYES;
    case wxID_NO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

bool HasGuiApplication() {
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

} // namespace

int MessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style) {
    PhoneMessageBox box(owner, text, caption, ButtonsOf(style) | IconOf(style));
    return IdOfAnswer(box.ShowModal());
}

int GuiUserInterface::MessageBox(const std::wstring& text, const std::wstring& caption,
                                 long style) {
    // The ce:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    return ce::MessageBox(GetMainWindow(), text, caption, style);
}

std::wstring GuiUserInterface::ProgramName() const {
    return wxTheApp ? wxTheApp->GetAppName().ToStdWstring() : std::wstring();
}

void GuiUserInterface::BeginWaitCursor() {
    if (HasGuiApplication())
        wxBeginBusyCursor();
}

void GuiUserInterface::EndWaitCursor() {
    if (HasGuiApplication())
        wxEndBusyCursor();
}

// A false result from Yield ends the loop even with events still pending, so a nested call cannot
// spin.
void GuiUserInterface::PumpPendingEvents() {
    if (!HasGuiApplication())
        return;
    // Yield handles the native events and one round of queued ones; handlers may queue
    // more. It does nothing when called inside another Yield.
    while (wxTheApp->Yield(true) && wxTheApp->HasPendingEvents()) {
    }
}

void UseGuiUserInterface() {
    // Static, because the pointer handed over must stay valid after this function returns.
    static GuiUserInterface userInterface;
    SetUserInterface(&userInterface);
}

wxWindow* GetMainWindow() {
    if (!HasGuiApplication())
        return nullptr;
    // An active dialog is preferred so that a box opened from it is owned by that dialog, not by
    // the window behind it.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
            topLevel && topLevel->IsShown() && topLevel->IsActive())
            return topLevel;
    return wxTheApp->GetTopWindow();
}

} // namespace ce
