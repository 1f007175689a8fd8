// The customizer on a screen of the phone's size, 240 x 320, as ctest runs this program.
#include "customizer/config_sheet.h"
#include "customizer/file_browser_dialog.h"
#include "resources/command_bar_layout.h"
#include "resources/file_browser_layout.h"
#include "resources/themes_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/support/screen_fit.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/notebook.h>

#include <set>

namespace {

constexpr std::size_t kThemesPage = 3;

using PhoneScreen = CustomizerRun;

// The tabs whose captions a tap reaches on the tab row: those that show inside the screen.
std::set<int> TabsShown(wxNotebook& tabs) {
    int rowMiddle = tabs.GetPage(0)->GetPosition().y / 2;
    int screenRight = wxDisplay(&tabs).GetGeometry().GetRight();
    std::set<int> shown;
    for (int x = 0; tabs.ClientToScreen(wxPoint(x, 0)).x <= screenRight; ++x)
        if (int tab = tabs.HitTest(wxPoint(x, rowMiddle)); tab != wxNOT_FOUND)
            shown.insert(tab);
    return shown;
}

TEST_F(PhoneScreen, EveryPageFitsUnderAllSixTabsAboveOneRowOfCommands) {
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
        script.Next<CFileBrowserDlg>([&](CFileBrowserDlg& browser) {
            ExpectFitsScreen(browser);
            ExpectOneRow({browser.FindWindow(XRCID(kBrowserOKCommand)),
                          browser.FindWindow(XRCID(kBrowserCancelCommand))});
        });
        Click(PageControl<wxWindow>(sheet, kAddThemeButton));
        PressCancel(sheet);
    });
}

} // namespace
