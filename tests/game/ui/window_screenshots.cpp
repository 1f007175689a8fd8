// Saves a PNG of the game's main window, splash, Options and About pages, shown on the
// device that CE_DEVICE_ROOT names, into the folder given as the first argument.
// scripts/screenshots runs it under Xvfb.
#include "game/ui/commands.h"
#include "game/ui/game_resources.h"
#include "game/ui/kstall_app.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "game/ui/travel_dialogs.h"
#include "tests/support/modal_driver.h"
#include "tests/support/window_picture.h"

#include <wx/bookctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propdlg.h>

#include <cstdio>
#include <string>

namespace {

// The day's announcements and offers would wait for an answer, and so would the new-game
// dialog (its OK starts in Northside).
class AnswerBoxesAndNewGame : public wxModalDialogHook {
public:
    AnswerBoxesAndNewGame() { Register(); }
    ~AnswerBoxesAndNewGame() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        const bool answered =
            dynamic_cast<wxMessageDialogBase*>(dialog) || dynamic_cast<CDlgNewGame*>(dialog);
        return answered ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Day 17 in Riverside Park, with wide sums and a day's announcements in the log.
void ShowSampleGame(CKStallView& view) {
    CKStallDoc& doc = view.GetDocument();
    doc.m_nDistrict = 2;
    doc.m_nDay = 17;
    doc.m_nCash = 1234567;
    doc.m_nBank = 250000;
    doc.m_nDebt = 12100;
    doc.RecomputeTotal();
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

// Saves the page of the sheet that command opens.
bool SaveSheetPage(wxWindow* frame, int command, size_t page, const wxString& folder,
                   const wxString& name) {
    bool saved = false;
    DriveNextModal([&] {
        auto* sheet = FindTopLevel<wxPropertySheetDialog>();
        sheet->GetBookCtrl()->SetSelection(page);
        saved = SaveWindow(sheet, folder, name);
    });
    Command(frame, command);
    return saved;
}

struct WindowShot {
    const char* name;
    int command; // the command that opens the window, 0 for the main window
    size_t page;
    bool newGame;
};

const WindowShot kScreenshots[] = {
    {"game-20-splash", 0, 0, false},
    {"game-21-main", 0, 0, true},
    {"game-22-options-drugs", CommandId(32781), 0, false},
    {"game-23-options-cops", CommandId(32781), 1, false},
    {"game-24-options-game", CommandId(32781), 2, false},
    {"game-25-about-general", CommandId(57664), 0, false},
    {"game-26-about-source", CommandId(57664), 1, false},
    {"game-27-about-graphics", CommandId(57664), 2, false},
};

// One window per run: under GTK 3 a second capture of the screen in the same process reads
// back stale pixels.
class ScreenshotApp : public CKStallApp {
public:
    bool OnInit() override {
        if (argc != 3) {
            std::fprintf(stderr, "usage: game_window_screenshots --list | OUTPUT_FOLDER NAME\n");
            return false;
        }
        // A failed check is printed; a box would wait for an answer that never comes.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& function,
                              const wxString& condition, const wxString& message) {
            std::fprintf(stderr, "%s:%d: %s: %s %s\n", file.utf8_str().data(), line,
                         function.utf8_str().data(), condition.utf8_str().data(),
                         message.utf8_str().data());
        });
        LoadGameLayouts();
        AnswerBoxesAndNewGame boxes;
        InitInstance(L"");
        wxWindow* frame = GetTopWindow();
        for (const WindowShot& shot : kScreenshots) {
            if (argv[2] != shot.name)
                continue;
            // A fixed draw, so the main window shows the same day every time.
            m_random = CCrtRandom(5);
            if (shot.newGame) {
                Command(frame, CommandId(32774));
                ShowSampleGame(*static_cast<CMainFrame*>(frame)->GetView());
            }
            const bool saved =
                shot.command ? SaveSheetPage(frame, shot.command, shot.page, argv[1], shot.name)
                             : SaveWindow(frame, argv[1], shot.name);
            m_result = saved ? 0 : 1;
        }
        frame->Destroy();
        return false;
    }
    int GetResult() const { return m_result; }

private:
    int m_result = 2;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(CKStallApp);

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const WindowShot& screenshot : kScreenshots)
            std::printf("%s\n", screenshot.name);
        return 0;
    }
    auto* app = new ScreenshotApp;
    wxApp::SetInstance(app);
    wxEntryStart(argc, argv);
    app->CallOnInit();
    const int result = app->GetResult();
    wxEntryCleanup();
    return result;
}
