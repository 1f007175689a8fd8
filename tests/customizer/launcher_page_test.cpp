/*
 * Drives the launcher page's two groups of radio buttons, rows and columns, and checks which
 * button a stored grid selects and what Apply and OK write. WriteLiveGrid prepares the live file
 * before the sheet opens, OnLauncherPage runs the sheet, Group reads the buttons and GridOf reads
 * the written values back. Stored counts that have no button are covered too: some move to a
 * neighbouring choice, others disable their group and are refused with a message.
 */
#include "customizer/config_sheet.h"
#include "resources/launcher_page_layout.h"
#include "tests/customizer/customizer_run.h"

#include <wx/radiobut.h>

#include <regex>

namespace {

const char* const kColumns[] = {kThreeColumnsButton, kFourColumnsButton, kFiveColumnsButton};
const char* const kRows[] = {kThreeRowsButton, kSixRowsButton, kNineRowsButton};

class LauncherPage : public CustomizerRun {
protected:
    // The live file with the launcher's row and column values replaced; "" leaves a property
    // out.
    void WriteLiveGrid(const std::string& rows, const std::string& columns) {
        // Starts from the constant and not from the file on the device, so repeated calls do not
        // build on each other.
        std::string text = kLiveSettings;
        for (const auto& [name, value] :
             {std::pair{std::string("ROW"), rows}, {"COLUMN", columns}}) {
            // Matches a value of one digit only, so the counts in kLiveSettings must have one
            // digit to be replaced. The white space before the property goes with it, so leaving a
            // property out leaves no blank line.
            std::regex property("\\s*<Property name=\"IDLAUNCHERWG_" + name +
                                "\" value=\"\\d\" />");
            text = std::regex_replace(text, property,
                                      value.empty() ? ""
                                                    : "\n<Property name=\"IDLAUNCHERWG_" + name +
                                                          "\" value=\"" + value + "\" />");
        }
        device.WriteFile(kLivePath, text);
    }
    void OnLauncherPage(const std::function<void(CConfigSheet&)>& drive) {
        Run([&](CConfigSheet& sheet) {
            ShowPage(sheet, 2);
            drive(sheet);
        });
    }
    static wxRadioButton* Button(CConfigSheet& sheet, const char* id) {
        return PageControl<wxRadioButton>(sheet, id);
    }
    // "+" checked, "-" unchecked, "x" disabled, for the three buttons of a group.
    static std::string Group(CConfigSheet& sheet, const char* const (&ids)[3]) {
        std::string states;
        // Disabled is asked first, because a disabled button still has a checked or unchecked
        // value.
        for (const char* id : ids)
            states += !Button(sheet, id)->IsEnabled() ? 'x'
                      : Button(sheet, id)->GetValue() ? '+'
                                                      : '-';
        return states;
    }
    // The four launcher values of a file, as "row|column|start|interval".
    static std::string GridOf(const std::string& file) {
        std::string values;
        for (const char* name : {"ROW", "COLUMN", "START_POINT", "Y_INTERVAL"}) {
            std::smatch found;
            std::regex property(std::string("IDLAUNCHERWG_") + name + "\" value=\"([^\"]*)\"");
            values += (values.empty() ? "" : "|") +
                      (std::regex_search(file, found, property) ? found[1].str() : "none");
        }
        return values;
    }
};

TEST_F(LauncherPage, ShowsTheGridReadAsTheNearestChoice) {
    struct Case {
        std::string rows, columns;
        std::string rowGroup, columnGroup;
    };
    // Rows go up to the next choice: 0 selects 3, 5 selects 6 and 7 selects 9. Seven columns lie
    // beyond the last choice, which disables the whole group, as a missing value does.
    const Case cases[] = {
        {"6", "4", "-+-", "-+-"}, {"0", "3", "+--", "+--"}, {"5", "5", "-+-", "--+"},
        {"7", "7", "--+", "xxx"}, {"", "", "xxx", "xxx"},
    };
    for (const Case& c : cases) {
        // Has to come before the run, since the page takes its grid from the file when the program
        // starts.
        WriteLiveGrid(c.rows, c.columns);
        OnLauncherPage([&](CConfigSheet& sheet) {
            EXPECT_EQ(Group(sheet, kRows), c.rowGroup) << c.rows;
            EXPECT_EQ(Group(sheet, kColumns), c.columnGroup) << c.columns;
            PressCancel(sheet);
        });
    }
}

TEST_F(LauncherPage, ApplyWritesTheChosenGridOnlyWhenItDiffers) {
    OnLauncherPage([&](CConfigSheet& sheet) {
        // The buttons still show the grid that was read, so there is nothing to write.
        PressApply(sheet);
        EXPECT_FALSE(HasWorkingCopy());
        EXPECT_EQ(TodayState(), kTodayOn);

        const std::pair<std::pair<const char*, const char*>, const char*> choices[] = {
            {{kNineRowsButton, kFiveColumnsButton}, "9|5|0, 0|0"},
            {{kThreeRowsButton, kThreeColumnsButton}, "3|3|20, 2|2"},
            {{kSixRowsButton, kFourColumnsButton}, "6|4|5, 2|2"},
        };
        // Each choice differs from the one before, so every Apply has something to write. Row and
        // column are set first and written together with the start point and interval that belong
        // to them.
        for (const auto& [buttons, grid] : choices) {
            Button(sheet, buttons.first)->SetValue(true);
            Button(sheet, buttons.second)->SetValue(true);
            PressApply(sheet);
            EXPECT_EQ(GridOf(Working()), grid);
        }
        EXPECT_EQ(TodayState(), kTodayOff);
        EXPECT_EQ(Live(), kLiveSettings);
        PressCancel(sheet);
    });
    // Cancel after several writes must still leave the device as the test found it.
    atStart.ExpectLeftAsFound();
}

TEST_F(LauncherPage, AGridReadOffTheChoicesIsWrittenAsShown) {
    // Five rows are shown as six. The shown grid is compared with the 5 from the file, so OK
    // writes 6 although no button was touched. Three columns are a proper choice, so no message
    // appears.
    WriteLiveGrid("5", "3");
    OnLauncherPage([&](CConfigSheet& sheet) { PressOK(sheet); });
    EXPECT_EQ(GridOf(Live()), "6|3|20, 2|2");
    EXPECT_TRUE(script.shown().empty());
    atStart.ExpectTodaySetBack();
}

TEST_F(LauncherPage, AColumnCountItCannotShowIsRefusedOnce) {
    WriteLiveGrid("6", "7");
    OnLauncherPage([&](CConfigSheet& sheet) {
        // Queued before Apply, because the box is modal and holds up the press until it is
        // answered.
        script.Answer(wxID_OK);
        PressApply(sheet);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "ERROR numcol != 3, 4, or 5");
        EXPECT_EQ(script.shown()[0].caption, "Vorlin2DConfig");
        EXPECT_EQ(script.shown()[0].style, kOkBox);
        // The message does not stop the write: the 7 goes out as it was read, with a start point
        // and interval beside it.
        EXPECT_EQ(GridOf(Working()), "6|7|5, 2|2");
        // The grid now equals the one last written, so this Apply shows no second box.
        PressApply(sheet);
        EXPECT_EQ(script.shown().size(), 1u);
        PressOK(sheet);
    });
    EXPECT_EQ(GridOf(Live()), "6|7|5, 2|2");
    atStart.ExpectTodaySetBack();
}

TEST_F(LauncherPage, AMissingCountIsRefusedWhenTheOtherChanges) {
    const std::pair<std::pair<std::string, std::string>, std::pair<const char*, const char*>>
        cases[] = {
            {{"6", ""}, {kNineRowsButton, "ERROR numcol != 3, 4, or 5"}},
            {{"", "4"}, {kFiveColumnsButton, "ERROR numrow != 3, 6, or 9"}},
        };
    for (const auto& [grid, change] : cases) {
        WriteLiveGrid(grid.first, grid.second);
        // The script keeps the boxes of earlier rounds, so each round counts from here.
        std::size_t shownBefore = script.shown().size();
        script.Answer(wxID_OK);
        // Named again: clang 14 cannot capture a structured binding.
        OnLauncherPage([&, &change = change](CConfigSheet& sheet) {
            PressApply(sheet);
            EXPECT_EQ(script.shown().size(), shownBefore);
            Button(sheet, change.first)->SetValue(true);
            PressApply(sheet);
            PressCancel(sheet);
        });
        ASSERT_EQ(script.shown().size(), shownBefore + 1);
        EXPECT_EQ(script.shown().back().text, change.second);
    }
}

} // namespace
