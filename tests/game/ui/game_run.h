#pragma once
// One run of the game on a device of its own: the program started as the shell starts it,
// its windows driven through their controls and commands, its main window gone at the end.
#include "game/rules/kstall_doc.h"
#include "tests/game/ui/dialog_host.h"
#include "tests/support/temp_device.h"

#include <wx/string.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class CKStallView;
class wxWindow;

// A quiet first day: the announcements go only to the log and the draws are fixed.
std::string QuietRegistry(const std::string& more = "");

using DialogStep = std::function<void(wxDialog& dialog)>;

class CDeviceFileDlg;
// Picks the folder of path in the dialog's tree and the file in its list, or types its name
// for Save As, and confirms.
void ChooseInFileDialog(CDeviceFileDlg& dialog, const std::wstring& path);

// Presses a button of the dialog.
DialogStep Press(int button);
// Chooses a row of the district list (1020) and confirms.
DialogStep ChooseDistrictRow(int row);

class GameRun {
public:
    // shellPath, when given, is opened as the shell opens a saved game; shellFile is written
    // there first.
    explicit GameRun(const std::string& registry = QuietRegistry(),
                     const std::wstring& shellPath = L"", const std::string& shellFile = "");
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    TempDevice& device() { return m_device; }
    // The game's dialogs, worked in the order they open, and its message boxes.
    DialogScript& dialogs() { return m_dialogs; }
    // Scripts the next file dialog: a user picks the folder of that device path in its tree
    // and the file in its list, or types the name for Save As, and confirms; with no path the
    // dialog is cancelled. offered, when given, receives its title, the files it lists and the
    // extension it adds: "Save As *.ksg .ksg".
    void ChooseFile(const std::wstring& path = L"", wxString* offered = nullptr);
    CMainFrame& frame() { return *m_pFrame; }
    CKStallView& view();
    CKStallDoc& doc();

    // A command of the menu, the toolbar or the accelerators, by its number.
    void Command(int number);
    // File > New... in the district of that row of the new-game list.
    void NewGame(int row = 0);
    void Click(const char* id);
    wxString Text(const char* id);
    bool Shown(const char* id);
    bool Enabled(const char* id);
    // The announcement log's text.
    wxString Log();

private:
    wxWindow* Control(const char* id);

    TempDevice m_device;
    DialogScript m_dialogs;
    CMainFrame* m_pFrame = nullptr;
};
