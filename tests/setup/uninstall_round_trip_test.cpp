// Installs the customizer's package with its real setup module, works on the device as the
// customizer would, and removes it again with each answer to the removal question.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/settings_edit.h"
#include "engine/theme_files.h"
#include "engine/today_items.h"
#include "platform/ceinstall/installer.h"
#include "platform/ceinstall/setup_module.h"
#include "platform/registry.h"
#include "platform/zip/archive_kit.h"
#include "tests/support/dialog_script.h"
#include "tests/support/storage_limit.h"
#include "tests/support/temp_device.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const std::wstring kInstallDir = L"\\Program Files\\Vorlin2DConfig";
const std::wstring kLive = L"\\Windows\\HTCHomeSettings.xml";

const char* kSettings = R"(<?xml version="1.0" ?>
<HTCHome>
    <WidgetProperty>
        <HomeWidget>
            <property name="IDHOMEWG_CLOCK_POS" value="10,20" />
        </HomeWidget>
    </WidgetProperty>
</HTCHome>
)";

// Differs from kSettings only in the clock position, 99,98 against 10,20, which is enough to tell
// whose settings are live.
const char* kThemeSettings = R"(<?xml version="1.0" ?>
<HTCHome>
    <WidgetProperty>
        <HomeWidget>
            <property name="IDHOMEWG_CLOCK_POS" value="99,98" />
        </HomeWidget>
    </WidgetProperty>
</HTCHome>
)";

// One item is on and the other off, so switching everything on would not pass for a true restore.
// The quotes belong to the item key names.
const char* kRegistry = "REGEDIT4\n\n"
                        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n"
                        "\"Date\"=dword:00000001\n\n"
                        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\\"Calendar\"]\n"
                        "\"Enabled\"=dword:00000001\n\n"
                        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\\"Tasks\"]\n"
                        "\"Enabled\"=dword:00000000\n";

// Date, then each item's Enabled, as the registry holds them now.
std::vector<ce::DWORD> TodayValues() {
    std::vector<ce::DWORD> values;
    auto today = ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today");
    // 77 marks a missing key or value. No switch here holds it, so a lost value cannot be mistaken
    // for 0.
    values.push_back(today ? today->QueryDword(L"Date").value_or(77) : 77);
    for (const wchar_t* item : {L"\"Calendar\"", L"\"Tasks\""}) {
        auto key = ce::RegKey::Open(ce::Hive::LocalMachine,
                                    std::wstring(L"Software\\Microsoft\\Today\\Items\\") + item);
        values.push_back(key ? key->QueryDword(L"Enabled").value_or(77) : 77);
    }
    return values;
}

// The values of kRegistry in the order TodayValues returns them: Date, Calendar, Tasks.
const std::vector<ce::DWORD> kOriginalToday = {1, 1, 0};

// Installs from a package folder made of the real manifest and setup module, with small text files
// in place of the program and the readme.
class UninstallRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(kLive, kSettings);
        device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
        device.WriteFile(L"\\Windows\\hh_bg.png", "installed background");
        device.WriteRegistry(kRegistry);

        package = device.root().parent_path() / (device.root().filename().string() + "-package");
        fs::create_directories(package / "Themes");
        fs::copy_file(PACKAGE_MANIFEST_FILE, package / "package.manifest");
        fs::copy_file(SETUP_MODULE_FILE, package / "Vorlin2DConfigSetup.so");
        std::ofstream(package / "Vorlin2DConfig") << "program";
        std::ofstream(package / "readme.txt") << "read me";
        // The readme is read-only in the package, and the test that answers Yes expects the
        // removal to take it anyway.
        fs::permissions(package / "readme.txt", fs::perms::owner_write, fs::perm_options::remove);

        ASSERT_EQ(InstallPackage(package).outcome, InstallOutcome::Done);
    }

    void TearDown() override { fs::remove_all(package); }

    // What a customizer run leaves: the settings backup, the theme backup, an applied theme,
    // and the Today items set back as the program ends.
    void UseTheCustomizer() {
        // The tests create their DialogScript only after this helper, so no dialog may open in
        // here: nothing would answer it.
        SetShowProgressDialog(false);
        SetInstallDirectory(kInstallDir);
        // Both backups must be taken before ApplyTheme, while the installed pictures and settings
        // are still in place. Taken later they would hold the theme's look, and answering No would
        // bring back the wrong one.
        BackupSettings(false);
        BackupTheme(true);
        device.WriteFile(kInstallDir + L"\\staging\\hh_clock.png", "theme clock");
        device.WriteFile(kInstallDir + L"\\staging\\hh_bg.png", "theme background");
        device.WriteFile(kInstallDir + L"\\staging\\HTCHomeSettings.xml", kThemeSettings);
        ce::ArchiveHandle theme = ce::CreateArchive(kInstallDir + L"\\Themes\\Sea.v2dct");
        for (const wchar_t* name : {L"hh_clock.png", L"hh_bg.png", L"HTCHomeSettings.xml"})
            ce::AddFileToArchive(theme, name, kInstallDir + L"\\staging\\" + name);
        // A zip archive gets its directory when the writer closes, so ApplyTheme could not read
        // the theme before this.
        ce::CloseArchiveWriter(theme);
        ApplyTheme(kInstallDir + L"\\Themes\\Sea.v2dct", L"Sea");
        RefreshTodayOnExit();
        // Proves that the starting point is real: the theme is in place and the settings differ
        // from the installed ones. Without this, a removal that restored nothing could pass the
        // later checks.
        ASSERT_EQ(TodayValues(), kOriginalToday);
        ASSERT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "theme clock");
        ASSERT_NE(device.ReadFile(kLive), kSettings);
    }

    TempDevice device;
    fs::path package;
};

} // namespace

// With No, the removal first restores from backups that lie in the install folder and then deletes
// that folder, so the order of the two matters.
TEST_F(UninstallRoundTrip, NoPutsTheBackupsBackAndRemovesTheInstallFolder) {
    UseTheCustomizer();
    // Read now because the removal deletes the backup along with its folder.
    std::string settingsBackup = device.ReadFile(kInstallDir + L"\\HTCHomeSettings-BACKUP.xml");
    DialogScript boxes{wxID_NO};

    EXPECT_EQ(UninstallPackage(L"Vorlin2DConfig").outcome, InstallOutcome::Done);

    // One box in all: the question is asked once, and neither restore has anything to report.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Would you like to keep your V2DC themes and settings?");
    EXPECT_EQ(boxes.shown()[0].caption, "Uninstall V2DC");
    // Without a Cancel button the user could not back out of the removal.
    EXPECT_TRUE(boxes.shown()[0].style & wxCANCEL);
    EXPECT_EQ(device.ReadFile(kLive), settingsBackup);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "installed clock");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "installed background");
    EXPECT_FALSE(device.Exists(kInstallDir));
    EXPECT_FALSE(device.Exists(L"\\Windows\\AppMgr\\Vorlin2DConfig"));
    EXPECT_EQ(TodayValues(), kOriginalToday);
}

// What the user made stays, namely the added theme and both backups, and the applied theme stays
// live. The program and the readme came with the package, so they go.
TEST_F(UninstallRoundTrip, YesKeepsTheThemesAndBackupsButRemovesWhatWasInstalled) {
    UseTheCustomizer();
    DialogScript boxes{wxID_YES};

    EXPECT_EQ(UninstallPackage(L"Vorlin2DConfig").outcome, InstallOutcome::Done);

    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "theme clock");
    EXPECT_TRUE(device.Exists(kInstallDir + L"\\Themes\\Sea.v2dct"));
    EXPECT_TRUE(device.Exists(kInstallDir + L"\\Themes\\DefaultThemeBACKUP.v2dct"));
    EXPECT_TRUE(device.Exists(kInstallDir + L"\\HTCHomeSettings-BACKUP.xml"));
    EXPECT_FALSE(device.Exists(kInstallDir + L"\\Vorlin2DConfig"));
    EXPECT_FALSE(device.Exists(kInstallDir + L"\\readme.txt"));
}

// The outcome is Cancelled, not Failed, and the record keeps its manifest, so the package still
// counts as installed and can be removed later.
TEST_F(UninstallRoundTrip, CancelStopsTheRemovalAndChangesNothing) {
    UseTheCustomizer();
    std::string live = device.ReadFile(kLive);
    DialogScript boxes{wxID_CANCEL};

    EXPECT_EQ(UninstallPackage(L"Vorlin2DConfig").outcome, InstallOutcome::Cancelled);

    EXPECT_EQ(device.ReadFile(kLive), live);
    EXPECT_EQ(TodayValues(), kOriginalToday);
    EXPECT_TRUE(device.Exists(kInstallDir + L"\\Vorlin2DConfig"));
    EXPECT_TRUE(device.Exists(L"\\Windows\\AppMgr\\Vorlin2DConfig\\package.manifest"));
}

// The customizer has never run here, so there is no backup to put back. That is no error: No still
// removes the folder, and the live files stay as installed.
TEST_F(UninstallRoundTrip, NoWithoutBackupsLeavesSettingsAndTodayItemsAlone) {
    DialogScript boxes{wxID_NO};

    EXPECT_EQ(UninstallPackage(L"Vorlin2DConfig").outcome, InstallOutcome::Done);

    EXPECT_EQ(device.ReadFile(kLive), kSettings);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "installed clock");
    EXPECT_EQ(TodayValues(), kOriginalToday);
    EXPECT_FALSE(device.Exists(kInstallDir));
}

// Calls the setup module directly, because UninstallPackage returns only after both steps and
// would hide the state between them.
TEST_F(UninstallRoundTrip, TodayItemsStayOffFromTheRestoresUntilUninstallExit) {
    UseTheCustomizer();
    DialogScript boxes{wxID_NO};
    // Loads the copy kept in the record folder, which is still there once UninstallInit has
    // removed the install folder.
    SetupModule module(device.Host(L"\\Windows\\AppMgr\\Vorlin2DConfig\\Vorlin2DConfigSetup.so"));
    ASSERT_TRUE(module.loaded()) << module.error();

    EXPECT_EQ(module.UninstallInit(kInstallDir + L"\\"), codeUNINSTALL_INIT_CONTINUE);
    // Date and Calendar go from 1 to 0, and Tasks was 0 already. UninstallExit must bring back 1,
    // 1, 0, so the old switches have to be remembered from one call to the next.
    EXPECT_EQ(TodayValues(), (std::vector<ce::DWORD>{0, 0, 0}));
    EXPECT_FALSE(device.Exists(kInstallDir));

    EXPECT_EQ(module.UninstallExit(), codeUNINSTALL_EXIT_DONE);
    EXPECT_EQ(TodayValues(), kOriginalToday);
}

// The customizer is not used, so the settings backup written below is the only one and the failure
// can come from the settings alone.
TEST_F(UninstallRoundTrip, NoOnAFullCardKeepsTheBackupsAndStopsTheRemoval) {
    const std::wstring backup = kInstallDir + L"\\HTCHomeSettings-BACKUP.xml";
    // The backup differs from the live file, so even a partly finished restore would show in the
    // comparison with kSettings.
    device.WriteFile(backup, kThemeSettings);
    // The second answer closes the error box that follows the question.
    DialogScript boxes{wxID_NO, wxID_OK};
    SetupModule module(device.Host(L"\\Windows\\AppMgr\\Vorlin2DConfig\\Vorlin2DConfigSetup.so"));
    ASSERT_TRUE(module.loaded()) << module.error();

    int result;
    {
        // The limit covers this one call and ends with the block, before the checks and the
        // clean-up write anything.
        ScopedFileSizeLimit full(kFullCard);
        result = module.UninstallInit(kInstallDir + L"\\");
    }

    EXPECT_EQ(result, codeUNINSTALL_INIT_CANCEL);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text,
              "Unable to save the settings.\nThe settings file was left as it was.");
    EXPECT_EQ(boxes.shown()[1].caption, "Uninstall V2DC");
    EXPECT_EQ(device.ReadFile(kLive), kSettings);
    EXPECT_EQ(device.ReadFile(backup), kThemeSettings);
    EXPECT_TRUE(device.Exists(kInstallDir + L"\\Vorlin2DConfig"));
    // The exit step must also work after a cancelled start, and must leave the Today items at
    // their original switches.
    EXPECT_EQ(module.UninstallExit(), codeUNINSTALL_EXIT_DONE);
    EXPECT_EQ(TodayValues(), kOriginalToday);
}

// A theme backup that cannot be put back leaves the user everything the removal would take:
// the box says why, the removal stops, and the install folder keeps both backups while the
// installed look and the settings stay as they are.
TEST_F(UninstallRoundTrip, NoStopsTheRemovalWhenTheThemeBackupCannotBePutBack) {
    // Must come before UseTheCustomizer so that the theme backup holds this picture. At 300 * 1024
    // = 307200 bytes it exceeds the 102400 byte limit of the first case, while the 15 bytes of the
    // clock picture would fit.
    device.WriteFile(L"\\Windows\\hh_bg.png", std::string(300 * 1024, 'b'));
    UseTheCustomizer();
    const std::wstring themeBackup = kInstallDir + L"\\Themes\\DefaultThemeBACKUP.v2dct";
    const std::wstring settingsBackup = kInstallDir + L"\\HTCHomeSettings-BACKUP.xml";
    // The damaged case has to come last, because its damage stays in the backup file for any later
    // round.
    const struct {
        const char* what;
        bool damaged;
        off_t fileSizeLimit; // 0: none
        const char* told;
    } cases[] = {
        {"a theme that does not fit", false, 100 * 1024,
         "Unable to apply the theme: not enough storage space."},
        {"a damaged theme backup", true, 0,
         "Unable to apply the theme: the theme file is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.damaged)
            CorruptEntryData(device.Host(themeBackup), "/Windows/hh_bg.png");
        // Read after the damage is done: the removal must leave even a damaged backup byte for
        // byte as it found it.
        const std::string live = device.ReadFile(kLive);
        const std::string themeBackupBytes = device.ReadFile(themeBackup);
        const std::string settingsBackupBytes = device.ReadFile(settingsBackup);
        // A new script for each round, so the count of two boxes, the question and the error,
        // starts from zero.
        DialogScript boxes{wxID_NO, wxID_OK};

        InstallOutcome outcome;
        {
            // Empty when the case sets no limit. Otherwise the limit ends with the block, before
            // the files are read back and checked.
            std::optional<ScopedFileSizeLimit> full;
            if (c.fileSizeLimit)
                full.emplace(c.fileSizeLimit);
            outcome = UninstallPackage(L"Vorlin2DConfig").outcome;
        }

        EXPECT_EQ(outcome, InstallOutcome::Cancelled);
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].text, c.told);
        // The settings backup could have been restored, but settings and theme go together: when
        // the theme fails, the live settings stay too.
        EXPECT_EQ(device.ReadFile(kLive), live);
        // This small picture would have fitted, so finding the theme's version shows that the
        // restore does not stop halfway with one picture replaced.
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "theme clock");
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "theme background");
        EXPECT_EQ(device.ReadFile(themeBackup), themeBackupBytes);
        EXPECT_EQ(device.ReadFile(settingsBackup), settingsBackupBytes);
        EXPECT_TRUE(device.Exists(kInstallDir + L"\\Vorlin2DConfig"));
        EXPECT_TRUE(device.Exists(L"\\Windows\\AppMgr\\Vorlin2DConfig\\package.manifest"));
        EXPECT_EQ(TodayValues(), kOriginalToday);
    }
}

// Runs the built command as a separate process and checks what a user sees: the printed text and
// the exit status.
TEST(CeinstallCommand, RefusalIsPrintedAndEndsWithAFailure) {
    TempDevice device;
    device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
    const fs::path package = device.root().string() + "-package";
    fs::create_directories(package);
    // Records lie under \Windows\AppMgr by package name, so a package named .. would have \Windows
    // itself as its record folder.
    std::ofstream(package / "package.manifest") << "Name=..\nInstallDir=\\Program Files\\Evil\n";
    const struct {
        std::string arguments;
        const char* printed;
    } cases[] = {
        {"install '" + package.string() + "'", "\"..\""},
        {"uninstall ..", "\"..\""},
        {"uninstall Never", "not installed"},
    };
    for (const auto& c : cases) {
        // popen captures standard output only, so the redirection brings in error messages as
        // well.
        std::string command = std::string(CEINSTALL_FILE) + " " + c.arguments + " 2>&1";
        std::FILE* run = popen(command.c_str(), "r");
        ASSERT_TRUE(run);
        std::string printed;
        char block[256];
        // Takes at most 255 characters at a time and joins them, so a longer line arrives whole.
        // Reading to the end lets the command finish before pclose waits for it.
        while (std::fgets(block, sizeof block, run))
            printed += block;
        int status = pclose(run);

        // The exit status has a meaning only if the process ended by itself; an end by signal does
        // not count as a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << c.arguments;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(device.ReadFile(L"\\Windows\\HTCHomeSettings.xml"), "<HTCHome/>");
        // The refused manifest names a folder under \Program Files, so finding no such folder
        // shows that the refusal came before anything was created.
        EXPECT_FALSE(device.Exists(L"\\Program Files")) << c.arguments;
    }
    fs::remove_all(package);
}
