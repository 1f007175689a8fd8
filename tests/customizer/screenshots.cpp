// Saves a PNG of every page and dialog of the customizer, shown on the device that
// CE_DEVICE_ROOT names (the sample device), into the folder given as the only argument.
// scripts/screenshots runs it under Xvfb.
#include "customizer/config_sheet.h"
#include "customizer/file_browser_dialog.h"
#include "engine/engine_files.h"
#include "engine/windows/progress_dialog.h"
#include "resources/file_browser_layout.h"
#include "resources/themes_page_layout.h"
#include "tests/customizer/gui_driver.h"
#include "tests/support/window_picture.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/xrc/xmlres.h>

namespace {

wxTreeItemId ChildNamed(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (auto item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(item) == text)
            return item;
    return {};
}

void ShowFileBrowser(const SavePicture& save) {
    auto* browser = new CFileBrowserDlg(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = XRCCTRL(*browser, kFolderTree, wxTreeCtrl);
    wxTreeItemId item = tree->GetRootItem();
    for (const char* step : {"Storage Card", "Themes", "Meadow.v2dct"}) {
        tree->Expand(item);
        item = ChildNamed(tree, item, step);
    }
    tree->SelectItem(item);
    browser->Show();
    save(browser);
}

void ShowProgressDialog(const SavePicture& save) {
    auto* progress = new CVorlin2DConfigProgressDlg(nullptr);
    progress->StartProgress("Applying theme: Harbour", 0, 8);
    progress->StepProgress("Applying theme: Harbour\nFile 3 of 8\nhh_clock_face.png", 3);
    save(progress);
}

CConfigSheet* ShowSheetOn(std::size_t page) {
    auto* sheet = new CConfigSheet("Vorlin 2D Customizer", nullptr, page);
    sheet->AddPages();
    sheet->Show();
    return sheet;
}

template <std::size_t page> void ShowPage(const SavePicture& save) {
    save(ShowSheetOn(page));
}

// The Themes page with its first theme selected, so that its preview shows.
void ShowThemesPage(const SavePicture& save) {
    CConfigSheet* sheet = ShowSheetOn(3);
    if (auto* themes = dynamic_cast<wxListCtrl*>(sheet->FindWindow(XRCID(kThemeList)));
        themes && themes->GetItemCount() > 0)
        themes->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    save(sheet);
}

const Screenshot kScreenshots[] = {
    {"01-tabs-page", ShowPage<0>},        {"02-home-page", ShowPage<1>},
    {"03-launcher-page", ShowPage<2>},    {"04-themes-page", ShowThemesPage},
    {"05-restore-page", ShowPage<4>},     {"06-about-page", ShowPage<5>},
    {"07-file-browser", ShowFileBrowser}, {"08-progress-dialog", ShowProgressDialog},
};

void PrepareCustomizer() {
    LoadCustomizerLayouts();
    // The sample device holds the customizer where its package installs it.
    SetShowProgressDialog(true);
    SetInstallDirectory(L"\\Program Files\\Vorlin2DConfig");
}

} // namespace

int main(int argc, char** argv) {
    return RunScreenshots(argc, argv, kScreenshots, PrepareCustomizer, new wxApp);
}
