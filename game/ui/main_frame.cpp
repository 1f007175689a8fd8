/*
 * Builds the fixed-size main window: menus, toolbar, view and shortcut keys. Menu items, tools and
 * accelerators carry ids made by CommandId, and BindCommands routes the handled ids from the frame
 * to the view or the application, so one handler serves whichever control was used. The two sound
 * tools stand for one switch; SetSoundButtons takes one off the bar and ShowTool keeps it in
 * m_hiddenTools until it is wanted again.
 */
#include "game/ui/main_frame.h"

#include "game/ui/commands.h"
#include "game/ui/kstall_app.h"
#include "game/ui/kstall_view.h"
#include "resources/game_main_layout.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <span>

namespace {

// The phone's screen, which the window fills with its menu and toolbar.
const wxSize kPhoneScreen(240, 320);
// Dialog units follow the top-level window's font. This one gives the phone's 1.8 pixels per
// unit, so the 133-unit form fills the screen's width.
constexpr double kPhoneFontPoints = 8.5;

struct MenuItem {
    int number; // 0 for a separator
    const char* text;
};

const MenuItem kFileMenu[] = {{kNewGameCommand, "&New..."},
                              {kOpenGameCommand, "&Open..."},
                              {kSaveGameCommand, "&Save..."},
                              {kSaveGameAsCommand, "Save &As..."},
                              {0, ""},
                              {kOptionsCommand, "Options..."},
                              {0, ""},
                              {kExitCommand, "Exit"}};
const MenuItem kInfoMenu[] = {{kHighScoresCommand, "High Scores"},
                              {0, ""},
                              {kSoundCommand, "Sound"},
                              {0, ""},
                              {kAboutCommand, "About KStall..."}};

struct Tool {
    int number; // 0 for a separator
    const char* bitmap;
    const char* tooltip;
};

// Sound on and sound off share a place: only one of them shows.
const Tool kTools[] = {
    {kNewGameCommand, "tool_new", "New Game"},    {kOpenGameCommand, "tool_open", "Open Game"},
    {kSaveGameCommand, "tool_save", "Save Game"}, {0, "", ""},
    {kSoundCommand, "tool_sound_on", "Sound"},    {kSoundOffCommand, "tool_sound_off", "Sound"},
    {kAboutCommand, "tool_about", "About"}};

// The sound item has to be a check item: OnUpdateToggleSound sets the tick only on what is
// checkable. The caller must hand the menu to a menu bar, which then owns it.
wxMenu* MakeMenu(std::span<const MenuItem> items) {
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        if (item.number == 0)
            menu->AppendSeparator();
        else if (item.number == kSoundCommand)
            menu->AppendCheckItem(CommandId(item.number), item.text);
        else
            menu->Append(CommandId(item.number), item.text);
    }
    return menu;
}

} // namespace

CMainFrame::CMainFrame(CRandomSource& random)
    : wxFrame(nullptr, wxID_ANY, "Kerbstall", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)) {
    SetIcon(wxXmlResource::Get()->LoadIcon(kProgramIcon));
    // Set before the view is made, so that its form is laid out in dialog units of this font.
    SetFont(wxFont(wxFontInfo(kPhoneFontPoints).Family(wxFONTFAMILY_SWISS)));
    auto* menuBar = new wxMenuBar;
    menuBar->Append(MakeMenu(kFileMenu), "File");
    menuBar->Append(MakeMenu(kInfoMenu), "Info");
    SetMenuBar(menuBar);
    MakeToolBar();
    m_pView = new CKStallView(this, random);
    // Ctrl+N, O and S send other ids than the menu's New, Open and Save: Ctrl+O reaches
    // OnFileOpen, the menu item OnOpenGame.
    const wxAcceleratorEntry accelerators[] = {
        {wxACCEL_CTRL, 'N', CommandId(kFileNewCommand)},
        {wxACCEL_CTRL, 'O', CommandId(kFileOpenCommand)},
        {wxACCEL_CTRL, 'S', CommandId(kFileSaveCommand)},
        {wxACCEL_CTRL, 'Q', CommandId(kExitCommand)},
        // Undo, cut, copy and paste have no handler: the keys do nothing.
        {wxACCEL_CTRL, 'Z', CommandId(kUndoCommand)},
        {wxACCEL_CTRL, 'X', CommandId(kCutCommand)},
        {wxACCEL_CTRL, 'C', CommandId(kCopyCommand)},
        {wxACCEL_CTRL, 'V', CommandId(kPasteCommand)}};
    SetAcceleratorTable(wxAcceleratorTable(std::size(accelerators), accelerators));
    BindCommands();
    // The frame stretches its only child over the client area, so this also gives the view its
    // size and triggers its OnSize.
    SetSize(kPhoneScreen);
}

// Defined where wx/toolbar.h is included, because deleting a tool still held in m_hiddenTools
// needs its full type.
CMainFrame::~CMainFrame() = default;

// Puts both sound tools on the bar; they stay side by side until the first SetSoundButtons call,
// which InitInstance makes after reading the switch.
void CMainFrame::MakeToolBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    bar->SetToolBitmapSize(wxSize(16, 16));
    for (const Tool& tool : kTools) {
        if (tool.number == 0)
            bar->AddSeparator();
        else
            bar->AddTool(CommandId(tool.number), tool.tooltip,
                         wxXmlResource::Get()->LoadBitmap(tool.bitmap), tool.tooltip);
    }
    bar->Realize();
}

void CMainFrame::BindCommands() {
    CKStallView* view = m_pView;
    Bind(wxEVT_MENU, &CKStallView::OnNewGame, view, CommandId(kNewGameCommand));
    Bind(wxEVT_MENU, &CKStallView::OnOpenGame, view, CommandId(kOpenGameCommand));
    Bind(wxEVT_MENU, &CKStallView::OnSaveGame, view, CommandId(kSaveGameCommand));
    Bind(wxEVT_MENU, &CKStallView::OnSaveGameAs, view, CommandId(kSaveGameAsCommand));
    Bind(wxEVT_MENU, &CKStallView::OnOptions, view, CommandId(kOptionsCommand));
    Bind(wxEVT_MENU, &CKStallView::OnHighScores, view, CommandId(kHighScoresCommand));
    Bind(wxEVT_MENU, &CKStallView::OnFileNew, view, CommandId(kFileNewCommand));
    Bind(wxEVT_MENU, &CKStallView::OnFileOpen, view, CommandId(kFileOpenCommand));
    Bind(wxEVT_MENU, &CKStallView::OnFileSave, view, CommandId(kFileSaveCommand));
    // The document is never marked modified, so closing asks nothing.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, CommandId(kExitCommand));
    CKStallApp& app = wxGetApp();
    Bind(wxEVT_MENU, &CKStallApp::OnToggleSound, &app, CommandId(kSoundCommand));
    Bind(wxEVT_MENU, &CKStallApp::OnToggleSound, &app, CommandId(kSoundOffCommand));
    Bind(wxEVT_UPDATE_UI, &CKStallApp::OnUpdateToggleSound, &app, CommandId(kSoundCommand));
    Bind(wxEVT_MENU, &CKStallApp::OnAppAbout, &app, CommandId(kAboutCommand));
}

// Positions count separators: sound on is 4, sound off 5, About 6. Starting with sound on removes
// sound off and remembers 5. The next toggle inserts it at 5, after sound on, then removes sound
// on and remembers 4. Hiding first would move About to 4 and leave sound off behind it.
void CMainFrame::SetSoundButtons(bool bPlaySound) {
    // The button to show goes back first, beside the other, whose place it then takes.
    const int shown = CommandId(bPlaySound ? kSoundCommand : kSoundOffCommand);
    const int hidden = CommandId(bPlaySound ? kSoundOffCommand : kSoundCommand);
    ShowTool(shown, true);
    ShowTool(hidden, false);
    GetToolBar()->Realize();
}

void CMainFrame::ShowTool(int id, bool show) {
    wxToolBar* bar = GetToolBar();
    // Returns when the bar is already as asked, so an id to be shown below is one hidden earlier,
    // and at() finds it.
    if (show == (bar->FindById(id) != nullptr))
        return;
    if (show) {
        HiddenTool& hidden = m_hiddenTools.at(id);
        // The bar takes the tool over, so the pointer is released; the map entry goes last because
        // hidden refers into it.
        bar->InsertTool(hidden.pos, hidden.tool.release());
        m_hiddenTools.erase(id);
    } else {
        // The position is read while the tool is still on the bar. RemoveTool detaches without
        // deleting, so the unique_ptr owns the tool until it is inserted again or the frame goes.
        const auto pos = static_cast<size_t>(bar->GetToolPos(id));
        m_hiddenTools[id] = {pos, std::unique_ptr<wxToolBarToolBase>(bar->RemoveTool(id))};
    }
}
