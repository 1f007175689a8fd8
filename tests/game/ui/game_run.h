#pragma once
// One run of the game on a device of its own: the program started as the shell starts it,
// its windows driven through their controls and commands, its main window gone at the end.
#include "game/rules/kstall_doc.h"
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

// One step of a dialog script: it works the dialog's controls inside its modal loop and
// should end it; a dialog it leaves open is ended with wxID_ABORT.
using DialogStep = std::function<void(wxDialog& dialog)>;

// Works the game's dialogs in the order they open, one step each. Registered before any
// test's own answers, it sees only what they left: a box, a file dialog or a dialog with no
// step left fails the test and is cancelled, so a test never waits for a window.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    void Then(std::initializer_list<DialogStep> steps);
    bool done() const { return m_steps.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<DialogStep> m_steps;
};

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
    ScriptedDialogs& dialogs() { return m_dialogs; }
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
    ScriptedDialogs m_dialogs;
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

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    const TempDevice& m_device;
    std::vector<std::wstring> m_paths;
    int m_nShown = 0;
};
