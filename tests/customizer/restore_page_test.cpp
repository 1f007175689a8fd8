/*
 * Drives the Restore page's four buttons, which back up and restore the settings and the theme
 * files. The fixture fills the device, each test queues its answers before Run, and Press clicks a
 * button while the sheet is open. The tests then compare the questions asked, the files left
 * behind and the state of the sheet. A backup leaves the sheet open, while a restore ends it with
 * Cancel, so those tests press no closing button themselves.
 */
#include "customizer/config_sheet.h"
#include "engine/engine_files.h"
#include "resources/restore_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/customizer/expected_boxes.h"
#include "tests/customizer/gui_driver.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kRestorePage = 4;
constexpr const wchar_t* kImagePath = L"\\Windows\\hh_bg.png";
// Differs from kLiveSettings, so a comparison shows which of the two files was copied over the
// other.
const std::string kBackupSettings = "<?xml version=\"1.0\" ?>\n<HTCHome />\n";

// Keeps a button together with the question it must ask, so that one value serves as test
// parameter and as expected box.
struct RestoreButton {
    const char* id;
    ExpectedBox question;
};

// GoogleTest finds this by argument lookup and prints the parameter with it; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const RestoreButton& button, std::ostream* out) {
    *out << "button " << button.id;
}

const RestoreButton kBackupSettingsCase = {
    kBackupSettingsButton,
    {"This will backup you Vorlin 2D xml settings and delete any previous backups.\nWould you "
     "like to continue?",
     "Backup Settings?", wxYES_NO}};
const RestoreButton kRestoreSettingsCase = {
    kRestoreSettingsButton,
    {"This will restore all Vorlin 2D xml settings from your backup copy.\nWould you like to "
     "continue?",
     "Restore Settings?", wxYES_NO}};
// The caption is the same as for the settings backup, so the text alone tells the two questions
// apart.
const RestoreButton kBackupThemeCase = {
    kBackupThemeButton,
    {"This will backup you Vorlin 2D theme files and delete any previous backups.\nWould you like "
     "to continue?",
     "Backup Settings?", wxYES_NO}};
const RestoreButton kRestoreThemeCase = {
    kRestoreThemeButton,
    {"This will restore all Vorlin 2D theme files from your backup copy.\nWould you like to "
     "continue?",
     "Restore Settings?", wxYES_NO}};

class RestorePage : public CustomizerRun {
protected:
    // Every test starts with an installed image and a settings backup, but without a theme backup.
    RestorePage() {
        device.WriteFile(kImagePath, "installed bg");
        device.WriteFile(BackupPath(), kBackupSettings);
    }

    // Presses the button on the Restore page; true when the sheet is still open afterwards.
    bool Press(CConfigSheet& sheet, const RestoreButton& button) {
        ShowPage(sheet, kRestorePage);
        Click(PageControl<wxWindow>(sheet, button.id));
        // Click returns after the question has been answered and the action carried out, so a
        // restore has already ended the modal state by now.
        return sheet.IsModal();
    }

    std::wstring ThemeBackupPath() const { return GetPathToThemeBackupFile(); }
};

// Adds the button as parameter to the common fixture, so the same test runs for each of the four.
class RestorePageQuestion : public RestorePage,
                            public testing::WithParamInterface<RestoreButton> {};

TEST_P(RestorePageQuestion, NoChangesNothingAndKeepsTheSheetOpen) {
    script.Answer(wxID_NO);
    // Lives outside the callback, because the sheet can be asked only while the run lasts.
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        open = Press(sheet, GetParam());
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    ExpectBoxes(script, {GetParam().question});
    EXPECT_EQ(Live(), kLiveSettings);
    EXPECT_EQ(device.ReadFile(BackupPath()), kBackupSettings);
    EXPECT_FALSE(device.Exists(ThemeBackupPath()));
    atStart.ExpectTodaySetBack();
}

INSTANTIATE_TEST_SUITE_P(EveryButton, RestorePageQuestion,
                         testing::Values(kBackupSettingsCase, kRestoreSettingsCase,
                                         kBackupThemeCase, kRestoreThemeCase),
                         [](const auto& button) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so the ids must keep to that.
                             return std::string("Button") + button.param.id;
                         });

TEST_F(RestorePage, EachSettingsBackupReplacesTheOneBefore) {
    // One answer for each of the two presses below.
    script.Answer(wxID_YES);
    script.Answer(wxID_YES);
    const std::string changedLive = "<?xml version=\"1.0\" ?>\n<HTCHome><Tabs /></HTCHome>\n";
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        Press(sheet, kBackupSettingsCase);
        EXPECT_EQ(device.ReadFile(BackupPath()), kLiveSettings);
        // The live file has to change between the presses; otherwise a second backup that did
        // nothing would pass.
        device.WriteFile(kLivePath, changedLive);
        open = Press(sheet, kBackupSettingsCase);
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    ExpectBoxes(script, {kBackupSettingsCase.question, kBackupSettingsCase.question});
    EXPECT_EQ(device.ReadFile(BackupPath()), changedLive);
}

TEST_F(RestorePage, RestoringSettingsPutsTheBackupInPlaceAndEndsTheSheetWithCancel) {
    script.Answer(wxID_YES);
    int result = 0;
    Run([&](CConfigSheet& sheet) {
        Press(sheet, kRestoreSettingsCase);
        // Read inside the callback, while the sheet still exists.
        result = sheet.GetReturnCode();
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Live(), kBackupSettings);
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

TEST_F(RestorePage, ThemeBackupPacksTheInstalledLookAndKeepsTheSheetOpen) {
    script.Answer(wxID_YES);
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        open = Press(sheet, kBackupThemeCase);
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    std::vector<std::string> names;
    for (const StoredZipEntry& entry : ReadZipDirectory(device.Host(ThemeBackupPath())))
        names.push_back(entry.name);
    // The archive holds the live settings and the one image the fixture installed, under their
    // full device paths with forward slashes.
    EXPECT_EQ(names,
              (std::vector<std::string>{"/Windows/HTCHomeSettings.xml", "/Windows/hh_bg.png"}));
}

// The parameter tells whether a theme backup exists before the button is pressed.
class RestoreTheme : public RestorePage, public testing::WithParamInterface<bool> {};

TEST_P(RestoreTheme, EndsTheSheetWithCancelWithOrWithoutABackup) {
    bool haveBackup = GetParam();
    // The saved image has other text than the installed one, so the file on the device shows
    // afterwards whether the archive was unpacked.
    if (haveBackup)
        WriteZip(device.Host(ThemeBackupPath()), {{"/Windows/hh_bg.png", "saved bg"}});
    script.Answer(wxID_YES);
    int result = 0;
    Run([&](CConfigSheet& sheet) {
        Press(sheet, kRestoreThemeCase);
        result = sheet.GetReturnCode();
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // With no backup the installed image stays, yet the question is asked and the sheet ends in
    // the same way.
    EXPECT_EQ(device.ReadFile(kImagePath), haveBackup ? "saved bg" : "installed bg");
    ExpectBoxes(script, {kRestoreThemeCase.question});
    atStart.ExpectTodaySetBack();
}

INSTANTIATE_TEST_SUITE_P(BackupOrNone, RestoreTheme, testing::Bool());

TEST_F(RestorePage, ApplyDoesNothing) {
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kRestorePage);
        // No answer is queued, because Apply on this page must show no box. It must not make a
        // working copy or close the sheet either.
        PressApply(sheet);
        open = sheet.IsModal();
        PressOK(sheet);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(script.shown().size(), 0u);
    EXPECT_EQ(Live(), kLiveSettings);
    EXPECT_FALSE(HasWorkingCopy());
}

} // namespace
