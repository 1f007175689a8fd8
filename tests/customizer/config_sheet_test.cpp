/*
 * Runs the whole customizer on a temporary device and checks how its sheet starts, makes its
 * pages, saves on OK and gives up on Cancel, and how a page scrolls. Run returns only after the
 * sheet has closed, so anything true only while it is open is checked or copied inside the
 * callback. What was written is judged from the files on the device: the live settings, the
 * working copy and the backup. PageScrolling builds on the same run, resizing the Home page to a
 * known overflow and sending events to its scroll bar.
 */
#include "customizer/config_app.h"
#include "customizer/config_sheet.h"
#include "resources/command_bar_layout.h"
#include "resources/home_page_layout.h"
#include "resources/launcher_page_layout.h"
#include "tests/customizer/customizer_run.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>

namespace {

using StartUp = CustomizerRun;

TEST_F(StartUp, WithoutTheSettingsFileTellsSoOnceAndEnds) {
    // Leaves another file in the same folder, so that the settings file itself is what the program
    // misses.
    device.WriteFile(L"\\Windows\\Other.xml", "");
    std::filesystem::remove(device.Host(kLivePath));
    // The answer is queued first because the box appears inside InitInstance. Run is not used
    // here: it expects a sheet to open and would fail the test.
    script.Answer(wxID_OK);
    CConfigApp::InitInstance();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              "Unable to find Vorlin 2D settings file.\nIs Vorlin 2D installed?\nExiting...");
    EXPECT_EQ(script.shown()[0].caption, "Vorlin2DConfig");
    EXPECT_EQ(script.shown()[0].style, kOkBox);
    EXPECT_FALSE(device.Exists(BackupPath()));
    atStart.ExpectTodaySetBack();
}

TEST_F(StartUp, FirstRunBacksTheSettingsUpAndLaterRunsKeepThatBackup) {
    Run([&](CConfigSheet& sheet) { PressCancel(sheet); });
    EXPECT_EQ(device.ReadFile(BackupPath()), kLiveSettings);

    // This text differs from the live settings, so a second backup over the first would show.
    device.WriteFile(BackupPath(), "older backup");
    Run([&](CConfigSheet& sheet) { PressOK(sheet); });
    EXPECT_EQ(device.ReadFile(BackupPath()), "older backup");
}

TEST_F(StartUp, ShowsThePhoneSizedSheetOnTheTabsPage) {
    Run([&](CConfigSheet& sheet) {
        EXPECT_EQ(sheet.GetTitle(), "Vorlin 2D Customizer");
        EXPECT_EQ(sheet.GetClientSize(), wxSize(240, 320));
        EXPECT_TRUE(sheet.GetIcon().IsOk());
        std::vector<wxString> captions;
        for (std::size_t i = 0; i < sheet.GetBookCtrl()->GetPageCount(); ++i)
            captions.push_back(sheet.GetBookCtrl()->GetPageText(i));
        EXPECT_EQ(captions, (std::vector<wxString>{"Tabs", "Home", "Launcher", "Themes", "Restore",
                                                   "About"}));
        EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 0);
        std::vector<wxString> commands;
        // The page's commands have ids from the resources, the sheet's own two buttons have stock
        // ids. RemoveMnemonics drops the ampersands that mark shortcut keys, leaving the plain
        // captions.
        for (int id : {XRCID(kApplyCommand), XRCID(kCancelCommand), int(wxID_OK), int(wxID_CANCEL)})
            commands.push_back(wxControl::RemoveMnemonics(sheet.FindWindow(id)->GetLabel()));
        EXPECT_EQ(commands, (std::vector<wxString>{"Apply", "Cancel", "OK", "Discard"}));
        PressOK(sheet);
    });
}

TEST_F(StartUp, EveryControlOfEveryPageTakesTheSheetsFont) {
    Run([&](CConfigSheet& sheet) {
        for (std::size_t page = 0; page < sheet.GetBookCtrl()->GetPageCount(); ++page) {
            // A page has no controls until it is first shown, so without this step the inner loop
            // would have nothing to check.
            ShowPage(sheet, page);
            for (wxWindow* control : ShownPage(sheet)->GetChildren())
                EXPECT_EQ(control->GetFont().GetPointSize(), sheet.GetFont().GetPointSize())
                    << "page " << page << ", control " << control->GetId();
        }
        PressCancel(sheet);
    });
}

TEST_F(StartUp, MakesEachPageWhenFirstShownAndShowsOnlyThePageOnShow) {
    Run([&](CConfigSheet& sheet) {
        CConfigPage* tabs = ShownPage(sheet);
        EXPECT_TRUE(tabs->IsShown());
        // The book already has a place for tab 1, but it stays empty until the tab is selected.
        EXPECT_TRUE(sheet.GetBookCtrl()->GetPage(1)->GetChildren().empty());
        ShowPage(sheet, 1);
        CConfigPage* home = ShownPage(sheet);
        EXPECT_TRUE(home->IsShown());
        EXPECT_FALSE(tabs->IsShown());
        ShowPage(sheet, 0);
        // The same pointer shows that going back reuses the first page instead of making another,
        // so what the user set on it is not lost.
        EXPECT_EQ(ShownPage(sheet), tabs);
        EXPECT_TRUE(tabs->IsShown());
        EXPECT_FALSE(home->IsShown());
        PressCancel(sheet);
    });
}

TEST_F(StartUp, OKWithNothingWrittenLeavesTheDeviceAsItWas) {
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, 1);
        ShowPage(sheet, 2);
        PressOK(sheet);
    });
    EXPECT_EQ(Live(), kLiveSettings);
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

TEST_F(StartUp, OKRunsTheSavesOfThePagesThatWereShownOnly) {
    // Five rows show as six, so the Launcher page's save writes even when nothing is touched.
    std::string fiveRows = kLiveSettings;
    // The first quoted 6 in the text is the launcher's row count, and the replacement has the same
    // three characters' length.
    fiveRows.replace(fiveRows.find("\"6\""), 3, "\"5\"");
    device.WriteFile(kLivePath, fiveRows);
    // Only the Tabs page is shown in this run, so the Launcher page's save does not run and the
    // five rows stay.
    Run([&](CConfigSheet& sheet) { PressOK(sheet); });
    EXPECT_EQ(Live(), fiveRows);

    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, 2);
        // Going back to Tabs first shows that OK saves the pages shown earlier too, not just the
        // one on show.
        ShowPage(sheet, 0);
        PressOK(sheet);
    });
    EXPECT_NE(Live().find("name=\"IDLAUNCHERWG_ROW\" value=\"6\""), std::string::npos);
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

TEST_F(StartUp, CancelAfterApplyKeepsTheWorkingCopyAndSetsTheTodayItemsBack) {
    std::string todayWhileOpen;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, 1);
        PageControl<wxCheckBox>(sheet, kCalendarBox)->SetValue(false);
        PressApply(sheet);
        // Taken while the sheet is open, since closing it sets the Today items back.
        todayWhileOpen = TodayState();
        PressCancel(sheet);
    });
    EXPECT_EQ(todayWhileOpen, kTodayOff);
    EXPECT_EQ(Live(), kLiveSettings);
    // An unticked box is stored as a rectangle of four -1 values. Apply puts that in the working
    // copy alone; the live file still has 0,30,50,50 for the calendar.
    EXPECT_NE(Working().find("\"IDHOMEWG_CALENDARBTN_RECT\" value=\"-1,-1,-1,-1\""),
              std::string::npos);
    atStart.ExpectTodaySetBack();
}

TEST_F(StartUp, EscapeAndTheCloseBoxCancelTheSheetAsItsDiscardDoes) {
    const std::pair<const char*, std::function<void(CConfigSheet&)>> ways[] = {
        {"Discard", [](CConfigSheet& sheet) { PressCancel(sheet); }},
        {"Escape",
         [](CConfigSheet& sheet) {
             // wxWidgets dialogs take Escape from the char hook event, so the test sends that
             // event straight to the sheet instead of pressing a real key.
             wxKeyEvent escape(wxEVT_CHAR_HOOK);
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(&sheet);
             sheet.GetEventHandler()->ProcessEvent(escape);
         }},
        {"close box", [](CConfigSheet& sheet) { sheet.Close(); }},
    };
    // The three ways run one after another on the same device, so each must leave the live
    // settings and Today items as they were for the next to start alike.
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        bool ended = false;
        // Named again: clang 14 cannot capture a structured binding.
        Run([&, &cancel = cancel](CConfigSheet& sheet) {
            ShowPage(sheet, 1);
            PageControl<wxCheckBox>(sheet, kCalendarBox)->SetValue(false);
            PressApply(sheet);
            cancel(sheet);
            // Ending a modal dialog clears its modal state at once, so this can be read before the
            // callback returns.
            ended = !sheet.IsModal();
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(Live(), kLiveSettings);
        atStart.ExpectTodaySetBack();
    }
}

TEST_F(StartUp, ThePageCommandBarsCancelDoesNothing) {
    bool stillOpen = false;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, 2);
        PageControl<wxRadioButton>(sheet, kFiveColumnsButton)->SetValue(true);
        PressPageCancel(sheet);
        stillOpen = sheet.IsModal();
        // The page's Cancel neither closes the sheet nor puts the control back: the new choice
        // stays, unsaved.
        EXPECT_TRUE(PageControl<wxRadioButton>(sheet, kFiveColumnsButton)->GetValue());
        PressCancel(sheet);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

// A scroll bar's request as the bar itself sends it.
void Scroll(wxWindow* bar, const wxEventType& type, int position = 0) {
    wxScrollEvent event(type, bar->GetId(), position, wxVERTICAL);
    event.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(event);
}

// Measures scrolling by how far one control has moved from its place at rest. The pointers belong
// to the sheet that OnHomePage opens, so they are for use inside check only.
class PageScrolling : public CustomizerRun {
protected:
    // Runs check on the Home page, with its page size set so that the contents stand
    // hiddenHeight pixels taller than the page.
    void OnHomePage(int hiddenHeight, const std::function<void()>& check) {
        Run([&](CConfigSheet& sheet) {
            ShowPage(sheet, 1);
            page = ShownPage(sheet);
            // The bar is found by its type; with two scroll bars on the page the last one would be
            // taken.
            for (wxWindow* child : page->GetChildren())
                if (dynamic_cast<wxScrollBar*>(child))
                    bar = child;
            top = page->FindWindow(kAnalogClockBox);
            int contentHeight = 0;
            // GetBottom gives the last row inside the rectangle, hence the 1 added: a control at y
            // 100 with height 20 has bottom 119 and needs 120 pixels. The bar itself is no part of
            // the contents.
            for (wxWindow* child : page->GetChildren())
                if (child != bar)
                    contentHeight = std::max(contentHeight, child->GetRect().GetBottom() + 1);
            // Must be read before anything scrolls, because Offset counts from this position.
            topAtRest = top->GetPosition().y;
            // A negative hiddenHeight makes the page taller than its contents: -20 leaves 20
            // pixels spare.
            page->SetSize(240, contentHeight - hiddenHeight);
            check();
            PressCancel(sheet);
        });
    }
    // Scrolling down moves the contents up, so a control that went from y 10 to y -40 gives an
    // offset of 50.
    int Offset() const { return topAtRest - top->GetPosition().y; }
    int Thumb() const { return static_cast<wxScrollBar*>(bar)->GetThumbPosition(); }

    CConfigPage* page = nullptr;
    wxWindow* bar = nullptr;
    wxWindow* top = nullptr;
    int topAtRest = 0;
};

TEST_F(PageScrolling, ContentsThatFitShowNoScrollBar) {
    OnHomePage(-20, [&] {
        EXPECT_FALSE(bar->IsShown());
        EXPECT_EQ(Offset(), 0);
    });
}

TEST_F(PageScrolling, LinesMoveByHalfTheHiddenHeight) {
    OnHomePage(100, [&] {
        EXPECT_TRUE(bar->IsShown());
        EXPECT_EQ(bar->GetSize().GetWidth(), 10);
        // With 100 pixels hidden a line or page step is 100 / 2 = 50. The steps run on from each
        // other: 0 + 50, then 50 + 50 = 100, and a further step down stays at the end, 100. The
        // repeated TOP shows that the start holds as well.
        const std::pair<wxEventType, int> steps[] = {
            {wxEVT_SCROLL_LINEDOWN, 50}, {wxEVT_SCROLL_PAGEDOWN, 100}, {wxEVT_SCROLL_LINEDOWN, 100},
            {wxEVT_SCROLL_LINEUP, 50},   {wxEVT_SCROLL_BOTTOM, 100},   {wxEVT_SCROLL_TOP, 0},
            {wxEVT_SCROLL_TOP, 0},
        };
        for (const auto& [type, offset] : steps) {
            Scroll(bar, type);
            EXPECT_EQ(Offset(), offset);
            EXPECT_EQ(Thumb(), offset);
        }
    });
}

TEST_F(PageScrolling, LinesMoveAtLeastThirtyPixels) {
    OnHomePage(40, [&] {
        // Half of 40 is 20, less than the smallest step of 30, so the first line moves 30. The
        // second would reach 60 and stops at 40.
        for (int offset : {30, 40, 40}) {
            Scroll(bar, wxEVT_SCROLL_LINEDOWN);
            EXPECT_EQ(Offset(), offset);
        }
        // Upwards the same step gives 40 - 30 = 10, then stops at 0 instead of going to -20.
        for (int offset : {10, 0, 0}) {
            Scroll(bar, wxEVT_SCROLL_LINEUP);
            EXPECT_EQ(Offset(), offset);
        }
    });
}

TEST_F(PageScrolling, TheThumbScrollsToItsPositionAndEndScrollMovesNothing) {
    OnHomePage(100, [&] {
        Scroll(bar, wxEVT_SCROLL_THUMBTRACK, 70);
        EXPECT_EQ(Offset(), 70);
        Scroll(bar, wxEVT_SCROLL_THUMBRELEASE, 20);
        EXPECT_EQ(Offset(), 20);
        // This event only reports that scrolling has ended. Its position of 90 must move neither
        // the contents nor the thumb from 20.
        Scroll(bar, wxEVT_SCROLL_CHANGED, 90);
        EXPECT_EQ(Offset(), 20);
        EXPECT_EQ(Thumb(), 20);
    });
}

TEST_F(PageScrolling, ASizeChangeScrollsBackToTheTop) {
    OnHomePage(100, [&] {
        Scroll(bar, wxEVT_SCROLL_LINEDOWN);
        // The page grows by 60, so 100 - 60 = 40 pixels stay hidden. The bar remains, and BOTTOM
        // now leads to 40 instead of 100.
        page->SetSize(240, page->GetSize().GetHeight() + 60);
        EXPECT_EQ(Offset(), 0);
        EXPECT_EQ(Thumb(), 0);
        EXPECT_TRUE(bar->IsShown());
        Scroll(bar, wxEVT_SCROLL_BOTTOM);
        EXPECT_EQ(Offset(), 40);
        // Another 40 pixels leave nothing hidden, so the bar goes away and the contents return to
        // the top.
        page->SetSize(240, page->GetSize().GetHeight() + 40);
        EXPECT_EQ(Offset(), 0);
        EXPECT_FALSE(bar->IsShown());
    });
}

TEST_F(PageScrolling, OtherScrollBarsAreIgnored) {
    OnHomePage(100, [&] {
        // As a child of the page, this bar's events also travel up to the page, which has to tell
        // the two bars apart. It is made after OnHomePage has looked for the page's own bar, so
        // bar still points to that one.
        auto* other = new wxScrollBar(page, wxID_ANY);
        Scroll(other, wxEVT_SCROLL_LINEDOWN);
        other->Destroy();
        EXPECT_EQ(Offset(), 0);
        EXPECT_EQ(Thumb(), 0);
    });
}

} // namespace
