#include "tests/game/ui/game_run.h"

#include "game/ui/commands.h"
#include "game/ui/kstall_app.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "platform/gui/ui.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

std::string QuietRegistry(const std::string& more) {
    return "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\Preferences]\n"
           "\"ShowMessages\"=dword:00000000\n" +
           more;
}

DialogStep Press(int button) {
    return [button](wxDialog& dialog) { Click(dialog.FindWindow(button)); };
}

DialogStep ChooseDistrictRow(int row) {
    return [row](wxDialog& dialog) {
        static_cast<wxListBox*>(dialog.FindWindow(XRCID("1020")))->SetSelection(row);
        Click(dialog.FindWindow(wxID_OK));
    };
}

GameRun::GameRun(const std::string& registry, const std::wstring& shellPath,
                 const std::string& shellFile) {
    m_device.WriteRegistry(registry);
    if (!shellFile.empty())
        m_device.WriteFile(shellPath, shellFile);
    CKStallApp& app = wxGetApp();
    app.InitInstance(shellPath);
    // A first day with no event: no offer, encounter or box before the test begins.
    app.m_random = CCrtRandom(3);
    m_pFrame = dynamic_cast<CMainFrame*>(app.GetTopWindow());
    ce::PumpPendingEvents();
}

GameRun::~GameRun() {
    if (!wxTheApp->IsScheduledForDestruction(m_pFrame))
        m_pFrame->Destroy();
    wxTheApp->ProcessIdle();
}

CKStallView& GameRun::view() {
    return *m_pFrame->GetView();
}

CKStallDoc& GameRun::doc() {
    return view().GetDocument();
}

void GameRun::NewGame(int row) {
    m_dialogs.Next<wxDialog>(ChooseDistrictRow(row));
    Command(32774);
}

void GameRun::Command(int number) {
    wxCommandEvent command(wxEVT_MENU, CommandId(number));
    command.SetEventObject(m_pFrame);
    m_pFrame->GetEventHandler()->ProcessEvent(command);
}

wxWindow* GameRun::Control(const char* id) {
    wxWindow* control = view().FindWindow(XRCID(id));
    EXPECT_TRUE(control) << id;
    return control;
}

void GameRun::Click(const char* id) {
    ::Click(Control(id));
}

wxString GameRun::Text(const char* id) {
    return Control(id)->GetLabel();
}

bool GameRun::Shown(const char* id) {
    return Control(id)->IsShown();
}

bool GameRun::Enabled(const char* id) {
    return Control(id)->IsEnabled();
}

wxString GameRun::Log() {
    return static_cast<wxTextCtrl*>(Control("1061"))->GetValue();
}

void GameRun::ChooseFile(const std::wstring& path, wxString* wildcard) {
    m_dialogs.Close<wxFileDialog>([this, path, wildcard](wxFileDialog& files) {
        if (wildcard)
            *wildcard = files.GetWildcard();
        if (path.empty())
            return wxID_CANCEL;
        files.SetPath(m_device.Host(path).string());
        return wxID_OK;
    });
}
