/*
 * Starts the program, keeps its sound switch and sets its exit code. OnInit parses the command
 * line and loads the layouts before InitInstance makes the main window, which takes its icon and
 * form from them. The sound switch is saved at each toggle and governs both the toolbar buttons
 * and whether sounds play.
 */
#include "game/ui/kstall_app.h"

#include "game/rules/preferences.h"
#include "game/rules/program.h"
#include "game/ui/game_resources.h"
#include "game/ui/game_sheet.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "platform/files.h"
#include "platform/gui/sound.h"
#include "platform/gui/ui.h"
#include "resources/game_about_layout.h"

#include <wx/bookctrl.h>
#include <wx/cmdline.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <ctime>

CKStallApp::CKStallApp() {
    // The title string names the program and, under the registry key, its profile.
    SetAppName("Kerbstall");
    SetVendorName("Quillbit");
}

bool CKStallApp::OnInit() {
    // The base call parses the command line, which fills m_strShellPath through OnCmdLineParsed
    // before InitInstance reads it.
    if (!wxApp::OnInit())
        return false;
    ce::UseGuiUserInterface();
    LoadGameLayouts();
    InitInstance(m_strShellPath);
    return true;
}

int CKStallApp::OnRun() {
    // The event loop's own result is dropped: the exit code is 0 unless EndProgram set it to 1.
    wxApp::OnRun();
    return m_nExitCode;
}

void CKStallApp::OnInitCmdLine(wxCmdLineParser& parser) {
    // The shell passes the saved game to open, as the file type's open command says.
    parser.AddParam("saved game", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CKStallApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (parser.GetParamCount() > 0)
        m_strShellPath = parser.GetParam(0).ToStdWstring();
    return true;
}

void CKStallApp::InitInstance(const std::wstring& path) {
    // Seeded before the frame is made, since the frame hands this same object on to the view's
    // record.
    m_random = CCrtRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    RegisterFileType(ce::GetModuleFileName());
    m_bPlaySound = LoadPlaySound();
    auto* frame = new CMainFrame(m_random);
    SetTopWindow(frame);
    if (!path.empty())
        frame->GetView()->OpenDocument(path);
    frame->Show();
    frame->SetSoundButtons(m_bPlaySound);
}

CMainFrame* CKStallApp::GetMainFrame() const {
    return dynamic_cast<CMainFrame*>(GetTopWindow());
}

void CKStallApp::PlayGameSound(const std::wstring& path) const {
    if (m_bPlaySound)
        ce::PlayWaveAsync(GameSoundPath(ce::GetModuleFileName(), path));
}

void CKStallApp::EndProgram() {
    m_nExitCode = 1;
    // Destroy skips the close event; the event loop ends once the window is gone, and OnRun
    // returns the code set above.
    if (CMainFrame* frame = GetMainFrame())
        frame->Destroy();
}

void CKStallApp::OnToggleSound(wxCommandEvent&) {
    m_bPlaySound = !m_bPlaySound;
    SavePlaySound(m_bPlaySound);
    if (CMainFrame* frame = GetMainFrame())
        frame->SetSoundButtons(m_bPlaySound);
}

void CKStallApp::OnUpdateToggleSound(wxUpdateUIEvent& event) {
    // The toolbar's sound buttons ask too; only the menu item carries the tick.
    if (event.IsCheckable())
        event.Check(m_bPlaySound != 0);
}

void CKStallApp::OnAppAbout(wxCommandEvent&) {
    CGameSheet sheet(GetTopWindow());
    for (const auto& [id, caption] :
         {std::pair{kAboutGeneralPage, "General"}, std::pair{kAboutSourcePage, "Source"},
          std::pair{kAboutGraphicsPage, "Graphics"}})
        sheet.AddPage(wxXmlResource::Get()->LoadPanel(sheet.GetBookCtrl(), id), caption);
    sheet.ShowModal();
}
