/*
 * Starts the application on a temporary device and works its main window as a player would. The
 * constructor prepares the registry and any saved game, runs InitInstance and keeps the frame,
 * through which the view, the document and the controls are reached. Dialog steps are queued in
 * the script first, and then a command or click opens the dialogs that use them up.
 */
#include "tests/game/ui/game_run.h"

#include "game/ui/commands.h"
#include "game/ui/device_file_dialog.h"
#include "game/ui/kstall_app.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "platform/gui/ui.h"
#include "resources/game_file_dialog_layout.h"
#include "resources/game_main_layout.h"
#include "resources/game_travel_layout.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/xrc/xmlres.h>

// The added text follows directly under the Preferences key, so it can hold more values of that
// key or begin a key of its own.
std::string QuietRegistry(const std::string& more) {
    return "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\Preferences]\n"
           "\"ShowMessages\"=dword:00000000\n" +
           more;
}

// The button id is captured by value, since the step runs after this call has returned.
DialogStep Press(int button) {
    return [button](wxDialog& dialog) { Click(dialog.FindWindow(button)); };
}

DialogStep ChooseDistrictRow(int row) {
    return [row](wxDialog& dialog) {
        // SetSelection sends no event, so the choice takes effect through the OK click that
        // follows.
        static_cast<wxListBox*>(dialog.FindWindow(XRCID(kDistrictList)))->SetSelection(row);
        Click(dialog.FindWindow(wxID_OK));
    };
}

GameRun::GameRun(const std::string& registry, const std::wstring& shellPath,
                 const std::string& shellFile) {
    // The registry and the saved game must be in place before InitInstance, which is given the
    // path.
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
    // A test may have ended the game and so scheduled the frame already. ProcessIdle then deletes
    // what is scheduled, while the device and the script still exist.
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
    Command(kNewGameCommand);
}

void GameRun::Command(int number) {
    wxCommandEvent command(wxEVT_MENU, CommandId(number));
    command.SetEventObject(m_pFrame);
    // ProcessEvent runs the handler at once, so the command's work is done when this returns.
    m_pFrame->GetEventHandler()->ProcessEvent(command);
}

wxWindow* GameRun::Control(const char* id) {
    // A missing control is recorded as a failure under its id, and null is returned.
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
    return static_cast<wxTextCtrl*>(Control(kLogEdit))->GetValue();
}

// The tree's item of that device folder, expanded down from My Device.
static wxTreeItemId FolderItem(wxTreeCtrl* tree, const std::wstring& folder) {
    wxTreeItemId item = tree->GetRootItem();
    // Escape 0 turns off wxSplit's default escape character, which is the backslash itself. The
    // leading backslash gives an empty first part, which is skipped; an empty folder yields the
    // root.
    for (const wxString& name : wxSplit(folder, '\\', 0)) {
        if (name.empty())
            continue;
        tree->Expand(item);
        wxTreeItemIdValue cookie;
        item = tree->GetFirstChild(item, cookie);
        while (item.IsOk() && tree->GetItemText(item) != name)
            item = tree->GetNextSibling(item);
        EXPECT_TRUE(item.IsOk()) << "no folder " << name;
    }
    return item;
}

void ChooseInFileDialog(CDeviceFileDlg& dialog, const std::wstring& path) {
    // "\My Documents\a.ksg" splits into the folder "\My Documents" and the name "a.ksg". The path
    // needs at least one backslash.
    const std::size_t slash = path.rfind(L'\\');
    auto* tree = static_cast<wxTreeCtrl*>(dialog.FindWindow(XRCID(kFileFolderTree)));
    tree->SelectItem(FolderItem(tree, path.substr(0, slash)));
    const wxString name = path.substr(slash + 1);
    if (dialog.GetKind() == CDeviceFileDlg::Kind::Save) {
        static_cast<wxTextCtrl*>(dialog.FindWindow(XRCID(kFileNameEdit)))->SetValue(name);
    } else {
        auto* files = static_cast<wxListBox*>(dialog.FindWindow(XRCID(kFileList)));
        EXPECT_TRUE(files->SetStringSelection(name)) << "no file " << name;
    }
    Click(dialog.FindWindow(wxID_OK));
}

void GameRun::ChooseFile(const std::wstring& path, wxString* offered) {
    // The path is copied into the step, but offered is written only when the dialog opens, so the
    // string must live until then.
    m_dialogs.Next<CDeviceFileDlg>([path, offered](CDeviceFileDlg& dialog) {
        if (offered)
            *offered = dialog.GetTitle() + " " + dialog.GetFilter().pattern + " ." +
                       dialog.GetFilter().extension;
        if (path.empty())
            ::Click(dialog.FindWindow(wxID_CANCEL));
        else
            ChooseInFileDialog(dialog, path);
    });
}
