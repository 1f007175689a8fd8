/*
 * Checks how the launcher's row and column counts are read from a settings file, written to it and
 * refused. The file tests build small XML texts with Launcher and Property, put them on a
 * temporary device, call ReadLauncherGrid or WriteLauncherGrid and compare the result or the saved
 * text. LauncherGridError needs no file, so its test does without the fixture.
 */
#include "customizer/launcher_grid.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

const std::wstring kFile = L"\\Windows\\HTCHomeSettings.xml";

std::string Launcher(const std::string& properties) {
    return "<?xml version=\"1.0\" ?>\n<HTCHome><WidgetProperty><LauncherWidget>" + properties +
           "</LauncherWidget></WidgetProperty></HTCHome>";
}

std::string Property(const std::string& name, const std::string& value) {
    return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// The value attributes of a file in document order, joined by bars.
std::string Values(const std::string& text) {
    static const std::regex value("value=\"([^\"]*)\"");
    std::string values;
    for (std::sregex_iterator it(text.begin(), text.end(), value), end; it != end; ++it)
        values += (values.empty() ? "" : "|") + (*it)[1].str();
    return values;
}

class LauncherFile : public testing::Test {
protected:
    TempDevice device;
};

TEST_F(LauncherFile, ReadsTheLastRowAndColumnValues) {
    // The row is 3 and then 6, and the last one counts. The column stays 4, because "many" is no
    // number and the property after it has no value. Neither 9 counts: one property has no name,
    // and the other lies in an element whose name only begins like LauncherWidget.
    device.WriteFile(
        kFile, "<HTCHome><WidgetProperty><LauncherWidget>" + Property("IDLAUNCHERWG_ROW", "3") +
                   Property("IDLAUNCHERWG_COLUMN", "4") +
                   "<Property value=\"9\"/></LauncherWidget><LauncherWidgetX>" +
                   Property("IDLAUNCHERWG_ROW", "9") +
                   "</LauncherWidgetX></WidgetProperty>"
                   "<WidgetProperty><LauncherWidget>" +
                   Property("IDLAUNCHERWG_ROW", "6") + Property("IDLAUNCHERWG_COLUMN", "many") +
                   "<Property name=\"IDLAUNCHERWG_COLUMN\"/></LauncherWidget>"
                   "</WidgetProperty></HTCHome>");
    EXPECT_EQ(ReadLauncherGrid(kFile), (LauncherGrid{6, 4}));
}

TEST_F(LauncherFile, ReadsNoneFromAFileWithoutThemOrThatDoesNotLoad) {
    // The test has written no file yet; -1 stands for a count that was not found.
    EXPECT_EQ(ReadLauncherGrid(kFile), (LauncherGrid{-1, -1}));
    // This file loads, but names are matched by case, so "row" in small letters is not found.
    device.WriteFile(kFile, Launcher(Property("IDLAUNCHERWG_row", "3")));
    EXPECT_EQ(ReadLauncherGrid(kFile), (LauncherGrid{-1, -1}));
}

TEST_F(LauncherFile, WritesTheFourPropertiesOfEachGrid) {
    // Every value starts as "x", so a property that the write missed would show up in the result.
    const std::string all =
        Property("IDLAUNCHERWG_ROW", "x") + Property("IDLAUNCHERWG_COLUMN", "x") +
        Property("IDLAUNCHERWG_START_POINT", "x") + Property("IDLAUNCHERWG_Y_INTERVAL", "x");
    // The expected values stand in the order of the properties above. The start point and interval
    // are derived from the grid: 9 by 5 gives "0, 0" and 0.
    const std::pair<LauncherGrid, std::string> cases[] = {
        {{9, 5}, "9|5|0, 0|0"},
        {{6, 4}, "6|4|5, 2|2"},
        {{3, 3}, "3|3|20, 2|2"},
    };
    for (const auto& [grid, expected] : cases) {
        // Written anew for each grid, so that no value from the round before can pass for a fresh
        // one.
        device.WriteFile(kFile, Launcher(all));
        WriteLauncherGrid(kFile, grid);
        EXPECT_EQ(Values(device.ReadFile(kFile)), expected);
    }
}

TEST_F(LauncherFile, WritesEveryLauncherWidgetAndCreatesNoProperty) {
    device.WriteFile(kFile, "<HTCHome><WidgetProperty><LauncherWidget>" +
                                Property("IDLAUNCHERWG_ROW", "3") +
                                "<Property value=\"3\"/>"
                                "</LauncherWidget><LauncherWidget>" +
                                Property("IDLAUNCHERWG_ROW", "3") +
                                "</LauncherWidget></WidgetProperty></HTCHome>");
    // Both widgets get row 9. The 5 appears nowhere, since neither widget has a column property,
    // and the property without a name keeps its 3. Comparing the whole text also fixes the layout
    // of the saved file, four spaces for each level.
    WriteLauncherGrid(kFile, {9, 5});
    EXPECT_EQ(device.ReadFile(kFile),
              "<HTCHome>\n    <WidgetProperty>\n        <LauncherWidget>\n"
              "            <Property name=\"IDLAUNCHERWG_ROW\" value=\"9\" />\n"
              "            <Property value=\"3\" />\n        </LauncherWidget>\n"
              "        <LauncherWidget>\n"
              "            <Property name=\"IDLAUNCHERWG_ROW\" value=\"9\" />\n"
              "        </LauncherWidget>\n    </WidgetProperty>\n</HTCHome>\n");
}

TEST_F(LauncherFile, LeavesAFileThatDoesNotLoad) {
    // The root element is not closed, so the text does not parse and must stay as it is.
    device.WriteFile(kFile, "<HTCHome>");
    WriteLauncherGrid(kFile, {3, 3});
    EXPECT_EQ(device.ReadFile(kFile), "<HTCHome>");
}

TEST(LauncherGridError, RefusesColumnsBeforeRows) {
    // An empty text means that the grid is accepted. With -1 by -1 both counts are bad and the
    // column message comes back, which shows the order of the checks.
    const std::pair<LauncherGrid, std::wstring> cases[] = {
        {{3, 3}, L""},
        {{9, 5}, L""},
        {{6, 4}, L""},
        {{3, 2}, L"ERROR numcol != 3, 4, or 5"},
        {{3, 6}, L"ERROR numcol != 3, 4, or 5"},
        {{-1, -1}, L"ERROR numcol != 3, 4, or 5"},
        {{5, 4}, L"ERROR numrow != 3, 6, or 9"},
        {{-1, 3}, L"ERROR numrow != 3, 6, or 9"},
    };
    for (const auto& [grid, expected] : cases)
        EXPECT_EQ(LauncherGridError(grid).value_or(L""), expected)
            << grid.rows << "x" << grid.columns;
}

} // namespace
