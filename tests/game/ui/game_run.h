#pragma once
// One run of the game on a device of its own: the program started as the shell starts it,
// its windows driven through their controls and commands, its main window gone at the end.
#include "game/rules/kstall_doc.h"
#include "tests/game/ui/dialog_host.h"
#include "tests/support/temp_device.h"

#include <wx/modalhook.h>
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

// Fails the test on any message box or file dialog that nothing else answered, and closes
// it, so a test never waits for one.
class UnansweredBoxes : public wxModalDialogHook {
public:
    UnansweredBoxes() { Register(); }
    ~UnansweredBoxes() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

using DialogStep = std::function<void(wxDialog& dialog)>;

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
    // The game's dialogs, worked in the order they open.
    DialogScript& dialogs() { return m_dialogs; }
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

private:
    wxWindow* Control(const char* id);

    TempDevice m_device;
    // Registered before any test's own answers, so they see only what those left.
    UnansweredBoxes m_unanswered;
    DialogScript m_dialogs;
    CMainFrame* m_pFrame = nullptr;
};

// Answers the file dialogs: each chooses the next device path given, or is cancelled when
// none is left.
class ScriptedFileDialogs : public wxModalDialogHook {
public:
    explicit ScriptedFileDialogs(const TempDevice& device,
                                 std::initializer_list<std::wstring> paths);
    ~ScriptedFileDialogs() override;

    int shown() const { return m_nShown; }
    // The file types each dialog offered.
    const std::vector<wxString>& wildcards() const { return m_wildcards; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    const TempDevice& m_device;
    std::vector<std::wstring> m_paths;
    std::vector<wxString> m_wildcards;
    int m_nShown = 0;
};
