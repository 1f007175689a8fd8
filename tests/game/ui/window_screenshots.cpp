// Saves a PNG of the game's main window, splash, Options and About pages, shown on the
// device that CE_DEVICE_ROOT names, into the folder given as the first argument.
// scripts/screenshots runs it under Xvfb.
#include "game/ui/commands.h"
#include "game/ui/game_resources.h"
#include "game/ui/kstall_app.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "game/ui/travel_dialogs.h"
#include "tests/support/dialog_script.h"
#include "tests/support/window_picture.h"

#include <wx/bookctrl.h>
#include <wx/propdlg.h>

namespace {

// Day 17 in Riverside Park, with wide sums and a day's announcements in the log.
void ShowSampleGame(CKStallView& view) {
    CKStallDoc& doc = view.GetDocument();
    doc.m_nDistrict = 2;
    doc.m_nDay = 17;
    doc.SetMoney(1234567, 250000, 12100);
    doc.m_nHealth = 64;
    doc.m_nGuns = 2;
    view.SetLog(L"You find 5 Hashish on a dead dude in the subway!\r\n"
                L"Addicts are buying Heroin at ridiculous prices!\r\n"
                L"The market is flooded with cheap home-made acid!\r\n");
    view.RefreshDisplay();
}

void Command(wxWindow* frame, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(command);
}

CMainFrame& Frame() {
    return *static_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}

// The program as it starts, with a fixed draw so the main window shows the same day every
// time.
void StartProgram() {
    LoadGameLayouts();
    wxGetApp().InitInstance(L"");
    wxGetApp().m_random = CCrtRandom(5);
}

void ShowSplash(const SavePicture& save) {
    save(&Frame());
}

// The new-game dialog starts in Northside; the day's announcements are confirmed.
void ShowMain(const SavePicture& save) {
    DialogScript script{wxID_OK, wxID_OK, wxID_OK};
    script.Close<CDlgNewGame>([](CDlgNewGame&) { return wxID_OK; });
    Command(&Frame(), CommandId(kNewGameCommand));
    ShowSampleGame(*Frame().GetView());
    save(&Frame());
}

// The page of the sheet that command opens.
template <int command, size_t page> void ShowSheetPage(const SavePicture& save) {
    DialogScript script;
    script.Next<wxPropertySheetDialog>([&](wxPropertySheetDialog& sheet) {
        sheet.GetBookCtrl()->SetSelection(page);
        save(&sheet);
    });
    Command(&Frame(), CommandId(command));
}

const Screenshot kScreenshots[] = {
    {"game-20-splash", ShowSplash},
    {"game-21-main", ShowMain},
    {"game-22-options-drugs", ShowSheetPage<kOptionsCommand, 0>},
    {"game-23-options-cops", ShowSheetPage<kOptionsCommand, 1>},
    {"game-24-options-game", ShowSheetPage<kOptionsCommand, 2>},
    {"game-25-about-general", ShowSheetPage<kAboutCommand, 0>},
    {"game-26-about-source", ShowSheetPage<kAboutCommand, 1>},
    {"game-27-about-graphics", ShowSheetPage<kAboutCommand, 2>},
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CKStallApp);

int main(int argc, char** argv) {
    return RunScreenshots(argc, argv, kScreenshots, StartProgram, new CKStallApp);
}
