// A page's save into a full storage card: the user is told once, the sheet stays open and the
// live settings stay as they were.
#include "customizer/config_sheet.h"
#include "engine/engine_files.h"
#include "engine/settings_edit.h"
#include "resources/home_page_layout.h"
#include "resources/launcher_page_layout.h"
#include "resources/restore_page_layout.h"
#include "resources/tabs_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/customizer/expected_boxes.h"
#include "tests/customizer/gui_driver.h"
#include "tests/support/storage_limit.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

namespace {

// Both backup texts differ from what the program would write in their place, so a backup that was
// replaced or cut short shows up in the comparison.
const std::string kBackupSettings = "<?xml version=\"1.0\" ?>\n<HTCHome />\n";
const std::string kThemeBackup = "an earlier theme backup";

// One way to make the customizer write. The change is made while there is still room and only
// write runs on the full card; boxes lists what the user then sees, in order.
struct FailedWrite {
    const char* what;
    std::size_t page;
    // Works the page up to the step that writes, then takes that step.
    std::function<void(CConfigSheet&)> change;
    std::function<void(CConfigSheet&)> write;
    std::vector<ExpectedBox> boxes;
};

// GoogleTest finds this function by the parameter's type and prints the case's name in its
// messages instead of the raw bytes.
void PrintTo(const FailedWrite& failed, std::ostream* out) {
    *out << failed.what;
}

// Asks for the base class wxWindow, so any kind of control with this name will do.
void ClickButton(CConfigSheet& sheet, const char* id) {
    Click(PageControl<wxWindow>(sheet, id));
}

class FailedSave : public CustomizerRun, public testing::WithParamInterface<FailedWrite> {
protected:
    // With a settings backup already in place the program makes none of its own at start, and both
    // backups have contents that a failed write could damage.
    FailedSave() {
        device.WriteFile(BackupPath(), kBackupSettings);
        device.WriteFile(ThemeBackupPath(), kThemeBackup);
    }

    std::wstring ThemeBackupPath() const {
        return GetDirectoryOfPath(BackupPath()) + L"\\Themes\\DefaultThemeBACKUP.v2dct";
    }
};

TEST_P(FailedSave, TellsTheUserAndKeepsTheSheetOpenAndTheSettingsAsTheyWere) {
    const FailedWrite& failed = GetParam();
    // The answers are queued before Run because the boxes open while the sheet is being worked. A
    // question gets Yes so that the write goes ahead: BackupSettings answers Yes to the question,
    // then OK to the failure.
    for (const ExpectedBox& box : failed.boxes)
        script.Answer(box.buttons == wxYES_NO ? wxID_YES : wxID_OK);
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, failed.page);
        failed.change(sheet);
        // The edit is open before the card fills up, so only the write itself fails.
        BeginSettingsEdit();
        {
            // The limit lasts for this block only, so closing the sheet afterwards has the normal
            // room to write.
            ScopedFileSizeLimit full(kFullCard);
            failed.write(sheet);
        }
        // Read before the Cancel below, it shows that even a failed OK did not end the sheet.
        open = sheet.IsModal();
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    ExpectBoxes(script, failed.boxes);
    EXPECT_EQ(Live(), kLiveSettings);
    EXPECT_EQ(device.ReadFile(BackupPath()), kBackupSettings);
    EXPECT_EQ(device.ReadFile(ThemeBackupPath()), kThemeBackup);
    atStart.ExpectTodaySetBack();
}

// For cases whose button writes by itself, with nothing to edit first.
const auto kNoChange = [](CConfigSheet&) {};
const ExpectedBox kBackupQuestion = {
    "This will backup you Vorlin 2D xml settings and delete any previous backups.\nWould you "
    "like to continue?",
    "Backup Settings?", wxYES_NO};
const ExpectedBox kBackupThemeQuestion = {
    "This will backup you Vorlin 2D theme files and delete any previous backups.\nWould you like "
    "to continue?",
    "Backup Settings?", wxYES_NO};
const ExpectedBox kRestoreQuestion = {
    "This will restore all Vorlin 2D xml settings from your backup copy.\nWould you like to "
    "continue?",
    "Restore Settings?", wxYES_NO};

// Each case pairs a page with one command that writes. The OK and Apply cases first change a
// control, since a page may have nothing to write otherwise, and then no box would appear. The
// last argument makes each case's test name from what, so these names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryWriter, FailedSave,
    testing::Values(
        FailedWrite{"TabsOK",
                    0,
                    [](CConfigSheet& sheet) {
                        // Ticks the second row; rows count from 0.
                        PageControl<wxListCtrl>(sheet, kTabList)->CheckItem(1, true);
                    },
                    PressOK,
                    {kSettingsNotSaved}},
        FailedWrite{
            "HomeOK",
            1,
            [](CConfigSheet& sheet) { PageControl<wxCheckBox>(sheet, kLine3Box)->SetValue(true); },
            PressOK,
            {kSettingsNotSaved}},
        FailedWrite{
            "HomeApply",
            1,
            [](CConfigSheet& sheet) { PageControl<wxCheckBox>(sheet, kLine1Box)->SetValue(false); },
            PressApply,
            {kSettingsNotSaved}},
        FailedWrite{"LauncherOK",
                    2,
                    [](CConfigSheet& sheet) {
                        // The live settings have 4 columns, so choosing 3 is a real change.
                        PageControl<wxRadioButton>(sheet, kThreeColumnsButton)->SetValue(true);
                    },
                    PressOK,
                    {kSettingsNotSaved}},
        FailedWrite{"BackupSettings",
                    4,
                    kNoChange,
                    [](CConfigSheet& sheet) { ClickButton(sheet, kBackupSettingsButton); },
                    {kBackupQuestion, kSettingsNotSaved}},
        FailedWrite{"RestoreSettings",
                    4,
                    kNoChange,
                    [](CConfigSheet& sheet) { ClickButton(sheet, kRestoreSettingsButton); },
                    {kRestoreQuestion, kSettingsNotSaved}},
        FailedWrite{
            "BackupTheme",
            4,
            kNoChange,
            [](CConfigSheet& sheet) { ClickButton(sheet, kBackupThemeButton); },
            {kBackupThemeQuestion,
             {"Unable to back up the theme: not enough storage space.", "Vorlin2DConfig", wxOK}}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
