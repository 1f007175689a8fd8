// The customizer on a screen of the phone's size, 240 x 320, as ctest runs this program.
#include "customizer/config_app.h"
#include "customizer/config_sheet.h"
#include "customizer/file_browser_dialog.h"
#include "resources/command_bar_layout.h"
#include "resources/file_browser_layout.h"
#include "resources/restore_page_layout.h"
#include "resources/themes_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/support/screen_fit.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include <filesystem>
#include <set>
#include <vector>

namespace {

// Pages count from 0, so these are the fourth and fifth of the six tabs and must follow the order
// of the sheet's pages.
constexpr std::size_t kThemesPage = 3;
constexpr std::size_t kRestorePage = 4;

using PhoneScreen = CustomizerRun;

// The tabs whose captions a tap reaches on the tab row: those that show inside the screen.
std::set<int> TabsShown(wxNotebook& tabs) {
    // The page begins below the tab row, so half of its top edge falls in the middle of the row: a
    // page at y 24 gives 12. This needs the tabs on top and at least one page.
    int rowMiddle = tabs.GetPage(0)->GetPosition().y / 2;
    // GetRight is the last column inside the screen, 239 for a width of 240 from 0, hence the <=
    // in the loop.
    int screenRight = wxDisplay(&tabs).GetGeometry().GetRight();
    std::set<int> shown;
    // Walks the row pixel by pixel. A tab is hit at many points, and the set keeps it once.
    for (int x = 0; tabs.ClientToScreen(wxPoint(x, 0)).x <= screenRight; ++x)
        if (int tab = tabs.HitTest(wxPoint(x, rowMiddle)); tab != wxNOT_FOUND)
            shown.insert(tab);
    return shown;
}

TEST_F(PhoneScreen, EveryPageFitsUnderAllSixTabsAboveOneRowOfCommands) {
    // On a larger screen the checks below would prove nothing, so the test stops here.
    ASSERT_EQ(wxGetDisplaySize(), wxSize(240, 320));
    Run([&](CConfigSheet& sheet) {
        auto* tabs = dynamic_cast<wxNotebook*>(sheet.GetBookCtrl());
        ASSERT_TRUE(tabs);
        for (std::size_t page = 0; page < tabs->GetPageCount(); ++page) {
            ShowPage(sheet, page);
            SCOPED_TRACE(tabs->GetPageText(page).utf8_string());
            EXPECT_EQ(TabsShown(*tabs), (std::set<int>{0, 1, 2, 3, 4, 5}));
            ExpectFitsScreen(sheet);
            ExpectOneRow({sheet.FindWindow(XRCID(kApplyCommand)),
                          sheet.FindWindow(XRCID(kCancelCommand)), sheet.FindWindow(wxID_OK),
                          sheet.FindWindow(wxID_CANCEL)});
        }
        PressCancel(sheet);
    });
}

TEST_F(PhoneScreen, TheFileBrowserFits) {
    device.WriteFile(L"\\Storage Card\\Themes\\Meadow.v2dct", "x");
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        // Queued before the click, which opens the browser as a modal window.
        script.Next<CFileBrowserDlg>([&](CFileBrowserDlg& browser) {
            ExpectFitsScreen(browser);
            ExpectOneRow({browser.FindWindow(XRCID(kBrowserOKCommand)),
                          browser.FindWindow(XRCID(kBrowserCancelCommand))});
        });
        Click(PageControl<wxWindow>(sheet, kAddThemeButton));
        PressCancel(sheet);
    });
}

// Works the next box: it fits, with its buttons in one row, and the last one closes it.
void ExpectNextBoxFits(DialogScript& script, std::vector<int> buttons) {
    // The ids are captured by value, since the handler runs after this function has returned.
    script.Next<wxMessageDialogBase>([buttons](wxMessageDialogBase& box) {
        ExpectFitsScreen(box);
        std::vector<wxWindow*> row;
        for (int button : buttons)
            row.push_back(box.FindWindow(button));
        ExpectOneRow(row);
        Click(row.back());
    });
}

TEST_F(PhoneScreen, TheRestoreQuestionsFit) {
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kRestorePage);
        for (const char* button : {kBackupSettingsButton, kRestoreSettingsButton,
                                   kBackupThemeButton, kRestoreThemeButton}) {
            // No stands last, so it closes the box. Nothing is backed up or restored, and the
            // sheet stays open for the next button.
            ExpectNextBoxFits(script, {wxID_YES, wxID_NO});
            Click(PageControl<wxWindow>(sheet, button));
        }
        PressCancel(sheet);
    });
}

TEST_F(PhoneScreen, TheMissingSettingsBoxFits) {
    // Without the live file the program shows a box with a single OK button. InitInstance is
    // called directly, since Run is for driving a sheet and none is expected here.
    std::filesystem::remove(device.Host(kLivePath));
    ExpectNextBoxFits(script, {wxID_OK});
    CConfigApp::InitInstance();
}

} // namespace
