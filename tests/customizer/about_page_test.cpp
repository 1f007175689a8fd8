/*
 * Opens the customizer's sheet on the page at index 5 and checks its version label, its credits
 * list and that its commands write nothing. A callback given to Run works the open sheet, copies
 * out what is compared later and then closes the sheet. Values read from controls must be taken
 * inside that callback, while the controls exist.
 */
#include "customizer/config_sheet.h"
#include "resources/about_page_layout.h"
#include "tests/customizer/customizer_run.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

namespace {

constexpr std::size_t kAboutPage = 5;

using AboutPage = CustomizerRun;

TEST_F(AboutPage, ShowsTheVersionAndTheCredits) {
    wxString version;
    std::vector<wxString> credits;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kAboutPage);
        version = PageControl<wxStaticText>(sheet, kVersionText)->GetLabel();
        credits = RowTexts(*PageControl<wxListCtrl>(sheet, kCreditsList));
        PressCancel(sheet);
    });
    EXPECT_EQ(version, "Version 0.13.154");
    ASSERT_EQ(credits.size(), 14u);
    EXPECT_EQ(credits[4], "...");
    EXPECT_EQ(credits[12], "...");
}

TEST_F(AboutPage, TheCreditsScrollSidewaysToTheLongestLine) {
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kAboutPage);
        wxListCtrl* credits = PageControl<wxListCtrl>(sheet, kCreditsList);
        int widest = 0;
        for (const wxString& line : RowTexts(*credits))
            widest = std::max(widest, credits->GetTextExtent(line).x);
        // The list has to be narrower than its longest line, or there is nothing to scroll. The
        // column may exceed that line by less than 20 pixels: a 300 pixel line allows 300 to 319.
        EXPECT_GT(widest, credits->GetClientSize().x);
        EXPECT_GE(credits->GetColumnWidth(0), widest);
        EXPECT_LT(credits->GetColumnWidth(0), widest + 20);
        PressCancel(sheet);
    });
}

TEST_F(AboutPage, ApplyAndCancelChangeNothing) {
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kAboutPage);
        PressApply(sheet);
        PressPageCancel(sheet);
        // Read before OK ends the sheet, as it would be false afterwards.
        open = sheet.IsModal();
        PressOK(sheet);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(script.shown().size(), 0u);
    EXPECT_EQ(Live(), kLiveSettings);
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

} // namespace
