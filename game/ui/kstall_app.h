#pragma once
// The game program: one main window over the one game record, a sound switch kept in the
// registry, and the saved-game file type registered with the shell at every start.
#include "game/rules/random_range.h"

#include <wx/app.h>

#include <string>

class CMainFrame;
class wxCmdLineParser;
class wxUpdateUIEvent;

class CKStallApp : public wxApp {
public:
    CKStallApp();

    bool OnInit() override;
    int OnRun() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // Seeds the game's generator, registers the file type, reads the sound switch and makes
    // the main window, opening the saved game at path (a device path) when one is given.
    void InitInstance(const std::wstring& path);

    // A wave file relative to the program's folder, while the sound switch is on.
    void PlayGameSound(const std::wstring& path) const;
    // Ends the program after a finished game, with exit code 1.
    void EndProgram();

    void OnToggleSound(wxCommandEvent& event);
    void OnUpdateToggleSound(wxUpdateUIEvent& event);
    void OnAppAbout(wxCommandEvent& event);

    int m_bPlaySound = 1;
    // The game's one generator: every rule and dialog draws from it.
    CCrtRandom m_random{0};

private:
    CMainFrame* GetMainFrame() const;

    std::wstring m_strShellPath;
    int m_nExitCode = 0;
};

wxDECLARE_APP(CKStallApp);
