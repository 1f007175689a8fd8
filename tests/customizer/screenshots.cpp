// Saves a PNG of every page and dialog of the customizer, shown on the device that
// CE_DEVICE_ROOT names (the sample device), into the folder given as the only argument.
// scripts/screenshots runs it under Xvfb.
#include "customizer/config_sheet.h"
#include "customizer/file_browser_dialog.h"
#include "engine/engine_files.h"
#include "engine/progress_dialog.h"
#include "tests/customizer/gui_driver.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <string>

namespace {

// Lets the window map and paint, and timers such as the progress dialog's fire.
void Settle() {
    for (int turn = 0; turn < 10; ++turn) {
        wxMilliSleep(50);
        wxTheApp->Yield(true);
    }
}

bool SaveWindow(wxWindow* window, const wxString& folder, const wxString& name) {
    window->Raise();
    window->Refresh();
    Settle();
    // What the screen shows (a window's own DC cannot be read back under GTK 3), taken whole
    // and cut to the window.
    wxSize screenSize = wxGetDisplaySize();
    wxBitmap screenPicture(screenSize);
    {
        wxMemoryDC memory(screenPicture);
        wxScreenDC screen;
        memory.Blit(0, 0, screenSize.x, screenSize.y, &screen, 0, 0);
    }
    wxRect area = window->GetScreenRect().Intersect(wxRect(screenSize));
    wxString file = folder + "/" + name + ".png";
    bool saved = screenPicture.GetSubBitmap(area).SaveFile(file, wxBITMAP_TYPE_PNG);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.utf8_str().data());
    return saved;
}

wxTreeItemId ChildNamed(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (auto item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(item) == text)
            return item;
    return {};
}

void ShowFileBrowser(wxWindow*& shown) {
    auto* browser = new CFileBrowserDlg(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = XRCCTRL(*browser, "1028", wxTreeCtrl);
    wxTreeItemId item = tree->GetRootItem();
    for (const char* step : {"Storage Card", "Themes", "Meadow.v2dct"}) {
        tree->Expand(item);
        item = ChildNamed(tree, item, step);
    }
    tree->SelectItem(item);
    browser->Show();
    shown = browser;
}

void ShowProgressDialog(wxWindow*& shown) {
    auto* progress = new CVorlin2DConfigProgressDlg(nullptr);
    progress->StartProgress("Applying theme: Harbour", 0, 8);
    progress->StepProgress("Applying theme: Harbour\nFile 3 of 8\nhh_clock_face.png", 3);
    shown = progress;
}

void ShowSheetOn(std::size_t page, wxWindow*& shown) {
    auto* sheet = new CConfigSheet("Vorlin 2D Customizer", nullptr, page);
    sheet->AddPages();
    sheet->Show();
    shown = sheet;
}

template <std::size_t page> void ShowPage(wxWindow*& shown) {
    ShowSheetOn(page, shown);
}

// The Themes page with its first theme selected, so that its preview shows.
void ShowThemesPage(wxWindow*& shown) {
    ShowSheetOn(3, shown);
    auto* themes = dynamic_cast<wxListBox*>(shown->FindWindow(1013));
    if (!themes || themes->IsEmpty())
        return;
    themes->SetSelection(0);
    wxCommandEvent select(wxEVT_LISTBOX, themes->GetId());
    select.SetEventObject(themes);
    select.SetInt(0);
    themes->GetEventHandler()->ProcessEvent(select);
}

struct Screenshot {
    const char* name;
    void (*show)(wxWindow*& shown);
};

const Screenshot kScreenshots[] = {
    {"01-tabs-page", ShowPage<0>},        {"02-home-page", ShowPage<1>},
    {"03-launcher-page", ShowPage<2>},    {"04-themes-page", ShowThemesPage},
    {"05-restore-page", ShowPage<4>},     {"06-about-page", ShowPage<5>},
    {"07-file-browser", ShowFileBrowser}, {"08-progress-dialog", ShowProgressDialog},
};

// A review run reports a failed wxWidgets check and goes on, instead of waiting on its box.
void PrintAssert(const wxString& file, int line, const wxString& function,
                 const wxString& condition, const wxString& message) {
    std::fprintf(stderr, "%s:%d: %s: check failed: %s %s\n", file.utf8_str().data(), line,
                 function.utf8_str().data(), condition.utf8_str().data(),
                 message.utf8_str().data());
}

// One window per run: under GTK 3 a second capture of the screen in the same process reads
// back stale pixels.
class ScreenshotApp : public wxApp {
public:
    bool OnInit() override {
        if (argc != 3) {
            std::fprintf(stderr, "usage: customizer_screenshots --list | OUTPUT_FOLDER NAME\n");
            return false;
        }
        wxSetAssertHandler(PrintAssert);
        LoadCustomizerLayouts();
        // The sample device holds the customizer where its package installs it.
        SetInstallDirectory(L"\\Program Files\\Vorlin2DConfig");
        for (const Screenshot& screenshot : kScreenshots)
            if (argv[2] == screenshot.name) {
                wxWindow* shown = nullptr;
                screenshot.show(shown);
                m_result = shown && SaveWindow(shown, argv[1], screenshot.name) ? 0 : 1;
            }
        return false;
    }
    int GetResult() const { return m_result; }

private:
    int m_result = 2;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Screenshot& screenshot : kScreenshots)
            std::printf("%s\n", screenshot.name);
        return 0;
    }
    auto* app = new ScreenshotApp;
    wxApp::SetInstance(app);
    wxEntryStart(argc, argv);
    app->CallOnInit();
    int result = app->GetResult();
    wxEntryCleanup();
    return result;
}
