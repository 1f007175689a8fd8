/*
 * Drives the Tabs page inside the real config sheet and checks the rows, the selection and the
 * Move buttons, then what reaches the settings files. The fixture's helpers stand in for the
 * user's taps and keys and turn the state of the controls into short strings. Apply writes changes
 * to a working copy, OK commits them to the live file, and Cancel leaves the device as it was
 * found. The callback given to Run acts while the sheet is open and finishes with Cancel or OK;
 * what must hold after closing is checked behind Run.
 */
#include "customizer/config_sheet.h"
#include "resources/tabs_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/customizer/gui_driver.h"

#include <wx/button.h>
#include <wx/listctrl.h>

namespace {

class TabsPage : public CustomizerRun {
protected:
    // The rows as "Name+" (checked) or "Name-" (unchecked), top to bottom.
    static std::string Rows(CConfigSheet& sheet) {
        wxListCtrl* list = PageControl<wxListCtrl>(sheet, kTabList);
        std::string rows;
        for (long row = 0; row < list->GetItemCount(); ++row)
            rows += (rows.empty() ? "" : " ") + list->GetItemText(row).ToStdString() +
                    (list->IsItemChecked(row) ? "+" : "-");
        return rows;
    }
    static void Select(CConfigSheet& sheet, long row) {
        PageControl<wxListCtrl>(sheet, kTabList)
            ->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    static long Selected(CConfigSheet& sheet) {
        // The search starts before row 0 and gives -1 when no row is selected.
        return PageControl<wxListCtrl>(sheet, kTabList)
            ->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    // A tap on a row's check box.
    static void Tick(CConfigSheet& sheet, long row, bool checked) {
        PageControl<wxListCtrl>(sheet, kTabList)->CheckItem(row, checked);
    }
    // A key pressed on the list. The list has no column header, so its one child is the
    // window of rows, which takes the keys.
    static void Press(CConfigSheet& sheet, int key) {
        const wxWindowList& children = PageControl<wxListCtrl>(sheet, kTabList)->GetChildren();
        // A failed assertion leaves this helper but not the test, which then goes on without the
        // key press.
        ASSERT_EQ(children.size(), 1u);
        // The event is handled before ProcessWindowEvent returns, so a test can look at the rows
        // straight after Press.
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = key;
        press.SetEventObject(children.front());
        children.front()->ProcessWindowEvent(press);
    }
    // "up down": which Move buttons are enabled.
    static std::string Buttons(CConfigSheet& sheet) {
        return std::string(PageControl<wxButton>(sheet, kMoveUpButton)->IsEnabled() ? "up" : "-") +
               " " + (PageControl<wxButton>(sheet, kMoveDownButton)->IsEnabled() ? "down" : "-");
    }
    static void Move(CConfigSheet& sheet, const char* id) {
        wxButton* button = PageControl<wxButton>(sheet, id);
        // A click on a disabled button would prove nothing, so the button has to be enabled before
        // it is used.
        ASSERT_TRUE(button->IsEnabled());
        Click(button);
    }
    // The tab elements of a settings file, as "Name=enable" in document order.
    static std::string TabsOf(const std::string& file) {
        std::string tabs;
        // Expects a Tabs section of plain elements that have an enable attribute and no children.
        // The loop ends at the closing tag, whose own bracket lies at end.
        std::size_t start = file.find("<Tabs>"), end = file.find("</Tabs>");
        for (std::size_t at = file.find('<', start + 1); at < end; at = file.find('<', at + 1)) {
            std::size_t nameEnd = file.find(' ', at);
            // The 8 steps over enable=" to the first character of the value, so <Mail enable="0"
            // /> gives Mail=0.
            std::size_t value = file.find("enable=\"", at) + 8;
            tabs += (tabs.empty() ? "" : " ") + file.substr(at + 1, nameEnd - at - 1) + "=" +
                    file.substr(value, file.find('"', value) - value);
        }
        return tabs;
    }
};

TEST_F(TabsPage, ShowsTheLiveTabsWithNothingSelected) {
    Run([&](CConfigSheet& sheet) {
        EXPECT_EQ(Rows(sheet), "Home+ Mail- Music+");
        EXPECT_EQ(Selected(sheet), -1);
        // As long as no row is selected, both buttons are enabled; the position of a row counts
        // only from its selection on.
        EXPECT_EQ(Buttons(sheet), "up down");
        PressCancel(sheet);
    });
}

TEST_F(TabsPage, TheMoveButtonsFollowTheSelection) {
    Run([&](CConfigSheet& sheet) {
        // The last row cannot go down and the first cannot go up.
        const std::pair<long, const char*> cases[] = {{2, "up -"}, {1, "up down"}, {0, "- down"}};
        for (const auto& [row, buttons] : cases) {
            Select(sheet, row);
            EXPECT_EQ(Buttons(sheet), buttons) << row;
        }
        PressCancel(sheet);
    });
}

TEST_F(TabsPage, MovesTheSelectedTabAndKeepsItSelected) {
    Run([&](CConfigSheet& sheet) {
        Select(sheet, 0);
        // The selection has to travel with the tab, from row 0 to 1 to 2; otherwise the second
        // press would move Mail, which took over row 0.
        Move(sheet, kMoveDownButton);
        EXPECT_EQ(Rows(sheet), "Mail- Home+ Music+");
        EXPECT_EQ(Selected(sheet), 1);
        Move(sheet, kMoveDownButton);
        EXPECT_EQ(Rows(sheet), "Mail- Music+ Home+");
        EXPECT_EQ(Selected(sheet), 2);
        EXPECT_EQ(Buttons(sheet), "up -");
        Move(sheet, kMoveUpButton);
        EXPECT_EQ(Rows(sheet), "Mail- Home+ Music+");
        EXPECT_EQ(Selected(sheet), 1);
        PressCancel(sheet);
    });
}

TEST_F(TabsPage, TickingTheBoxOfARowSelectsIt) {
    Run([&](CConfigSheet& sheet) {
        Select(sheet, 0);
        // The tick takes the selection away from row 0, and the buttons must follow to the last
        // row.
        Tick(sheet, 2, false);
        EXPECT_EQ(Rows(sheet), "Home+ Mail- Music-");
        EXPECT_EQ(Selected(sheet), 2);
        EXPECT_EQ(Buttons(sheet), "up -");
        PressCancel(sheet);
    });
}

TEST_F(TabsPage, SpaceAndReturnTickTheSelectedRowsBox) {
    Run([&](CConfigSheet& sheet) {
        Press(sheet, WXK_SPACE);
        EXPECT_EQ(Rows(sheet), "Home+ Mail- Music+") << "no row selected";
        Select(sheet, 1);
        // The presses build on one another, so their order matters: Space checks Mail, Return
        // unchecks it, Enter on the number pad checks it again, and a letter leaves it alone.
        const std::pair<int, const char*> presses[] = {{WXK_SPACE, "Home+ Mail+ Music+"},
                                                       {WXK_RETURN, "Home+ Mail- Music+"},
                                                       {WXK_NUMPAD_ENTER, "Home+ Mail+ Music+"},
                                                       {'A', "Home+ Mail+ Music+"}};
        for (const auto& [key, rows] : presses) {
            Press(sheet, key);
            EXPECT_EQ(Rows(sheet), rows) << key;
            EXPECT_EQ(Selected(sheet), 1) << key;
        }
        PressApply(sheet);
        // Proves that ticks made by key reach the written file and not just the list on the
        // screen.
        EXPECT_EQ(TabsOf(Working()), "Home=1 Mail=1 Music=1");
        PressCancel(sheet);
    });
}

TEST_F(TabsPage, ChangesUndoneBeforeApplyWriteNothing) {
    Run([&](CConfigSheet& sheet) {
        // Both kinds of change are made and taken back, so the list ends as it was loaded and
        // Apply has nothing to write.
        Tick(sheet, 1, true);
        Tick(sheet, 1, false);
        Select(sheet, 0);
        Move(sheet, kMoveDownButton);
        Move(sheet, kMoveUpButton);
        EXPECT_EQ(Rows(sheet), "Home+ Mail- Music+");
        PressApply(sheet);
        EXPECT_FALSE(HasWorkingCopy());
        EXPECT_EQ(TodayState(), kTodayOn);
        PressOK(sheet);
    });
    // OK must leave the live file identical to the last byte, not merely with the same tabs.
    EXPECT_EQ(Live(), kLiveSettings);
}

TEST_F(TabsPage, ApplyWritesTheWorkingCopyOnceForEachChange) {
    std::string afterSecondApply, afterThirdApply, live;
    Run([&](CConfigSheet& sheet) {
        // Music goes from row 2 to row 1, giving Home, Music, Mail; then Home in row 0 is switched
        // off.
        Select(sheet, 2);
        Move(sheet, kMoveUpButton);
        Tick(sheet, 0, false);
        PressApply(sheet);
        EXPECT_EQ(TabsOf(Working()), "Home=0 Music=1 Mail=0");
        EXPECT_EQ(TodayState(), kTodayOff);

        // The text is noted after the layout has changed, so a needless second write would show up
        // as a difference even though the tabs are the same.
        PutWorkingCopyInOwnLayout();
        std::string ownLayout = Working();
        PressApply(sheet);
        EXPECT_EQ(Working(), ownLayout);

        // A new change after an Apply that wrote nothing must be written again: Music moves from
        // row 1 above Home.
        Select(sheet, 1);
        Move(sheet, kMoveUpButton);
        PressApply(sheet);
        EXPECT_EQ(TabsOf(Working()), "Music=1 Home=0 Mail=0");
        // Read while the sheet is still open, to show that Apply itself left the live file alone
        // and that Cancel did not restore it.
        live = Live();
        PressCancel(sheet);
    });
    EXPECT_EQ(live, kLiveSettings);
    atStart.ExpectLeftAsFound();
}

TEST_F(TabsPage, OKCommitsTheChangeToTheLiveFile) {
    Run([&](CConfigSheet& sheet) {
        // Mail is switched on in row 1 and then moved above Home, so one OK has to commit a state
        // and an order.
        Tick(sheet, 1, true);
        Select(sheet, 1);
        Move(sheet, kMoveUpButton);
        PressOK(sheet);
    });
    EXPECT_EQ(TabsOf(Live()), "Mail=1 Home=1 Music=1");
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

TEST_F(TabsPage, OneRowDisablesBothButtonsOnceSelected) {
    std::string oneTab = kLiveSettings;
    // Cuts from the start of the Mail line up to the closing tag's line, which leaves Home as the
    // one tab. Both search texts include the indentation, so whole lines go.
    oneTab.erase(oneTab.find("        <Mail"),
                 oneTab.find("    </Tabs>") - oneTab.find("        <Mail"));
    device.WriteFile(kLivePath, oneTab);
    Run([&](CConfigSheet& sheet) {
        EXPECT_EQ(Rows(sheet), "Home+");
        Select(sheet, 0);
        EXPECT_EQ(Buttons(sheet), "- -");
        PressCancel(sheet);
    });
}

TEST_F(TabsPage, ALiveFileThatDoesNotLoadShowsNoTabsAndWritesNothing) {
    device.WriteFile(kLivePath, "<HTCHome><Tabs>");
    Run([&](CConfigSheet& sheet) {
        EXPECT_EQ(Rows(sheet), "");
        // With no rows and no selection, Move Up is enabled and Move Down is not.
        EXPECT_EQ(Buttons(sheet), "up -");
        PressApply(sheet);
        EXPECT_FALSE(HasWorkingCopy());
        PressCancel(sheet);
    });
}

} // namespace
