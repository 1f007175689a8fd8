/*
 * Checks how the engine cuts path text and which files its path getters name. The PathText tests
 * work on plain strings, while the EngineFiles tests run on the fresh device and engine globals
 * that EngineTest sets up. The getters follow the install directory, and some do more than build
 * text: asking for a path can create the Themes folder or open a settings edit.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/engine_files.h"
#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The cut is at the last backslash, unless that is the first character or there is none:
// "\Root.exe" and "plain.txt" come back whole, and "\Windows\" loses only its end.
TEST(PathText, DirectoryOfPath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"\\Windows\\HTCHomeSettings.xml", L"\\Windows"},
        {L"\\Program Files\\V2DC\\a.b\\c", L"\\Program Files\\V2DC\\a.b"},
        {L"\\Root.exe", L"\\Root.exe"},
        {L"plain.txt", L"plain.txt"},
        {L"\\Windows\\", L"\\Windows"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDirectoryOfPath(c.path), c.folder) << c.path;
}

// The base name runs from the last backslash to the first dot after it, so "night.sky.v2dct" gives
// "night". A name without a dot, such as README, gives an empty text, and the dot in the folder
// "My.Themes" does not count.
TEST(PathText, FileBaseName) {
    struct Case {
        const wchar_t* path;
        const wchar_t* base;
    } cases[] = {
        {L"\\Program Files\\V2DC\\Themes\\Blue.v2dct", L"Blue"},
        {L"\\Themes\\night.sky.v2dct", L"night"},
        {L"\\My.Themes\\README", L""},
        {L"Theme.zip", L"Theme"},
        {L"\\Windows\\", L""},
        {L"\\.hidden", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileBaseName(c.path), c.base) << c.path;
}

TEST(PathText, ToAnsiConvertsToTheCodePageByValue) {
    // Both results are held before either is compared, so a buffer shared between calls would
    // show. In Windows-1252 the accented e is 0xe9 and the euro sign 0x80; the Chinese character
    // has no code there and becomes "?".
    std::string first = ToAnsi(L"caf\u00e9 \u20ac");
    std::string second = ToAnsi(L"\u4e2d");
    EXPECT_EQ(first, "caf\xe9 \x80");
    EXPECT_EQ(second, "?");
    EXPECT_EQ(ToAnsi(L""), "");
}

using EngineFiles = EngineTest;

TEST_F(EngineFiles, FilesOfTheWindowsAndApplicationFolders) {
    EXPECT_EQ(GetWindowsFolder(), L"\\Windows");
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileActual(), LIVE);
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileBackup(), BACKUP);
    EXPECT_EQ(GetPathToV2DCThemeListXml(), INSTALL_FOLDER + L"\\Themes\\AvailableThemes.xml");
    EXPECT_EQ(GetPathToNullThemePreview(), INSTALL_FOLDER + L"\\Themes\\null.jpeg");
    EXPECT_EQ(GetPathToThemeBackupFile(), INSTALL_FOLDER + L"\\Themes\\DefaultThemeBACKUP.v2dct");
}

TEST_F(EngineFiles, ApplicationFolderFollowsTheInstallDirectory) {
    struct Case {
        const wchar_t* installDirectory;
        const wchar_t* backup;
    } cases[] = {
        {L"\\Program Files\\Other", L"\\Program Files\\Other\\HTCHomeSettings-BACKUP.xml"},
        {L"\\Program Files\\Other\\", L"\\Program Files\\Other\\HTCHomeSettings-BACKUP.xml"},
        {L"\\", L"\\HTCHomeSettings-BACKUP.xml"},
    };
    // A closing backslash is dropped before the file name is joined on, so "\" becomes an empty
    // folder and the path still starts with a single backslash.
    for (const Case& c : cases) {
        SetShowProgressDialog(true);
        SetInstallDirectory(c.installDirectory);
        EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileBackup(), c.backup) << c.installDirectory;
    }
}

TEST_F(EngineFiles, WithoutInstallDirectoryTheProgramFileFolderIsTheApplicationFolder) {
    SetShowProgressDialog(true);
    SetInstallDirectory(L"");
    EXPECT_EQ(GetApplicationFolder(), GetDirectoryOfPath(GetModulePath()));
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(GetApplicationFolder().rfind(L"\\Program Files\\", 0), 0u);
}

TEST_F(EngineFiles, ProgramFileInTheRootFolderGivesAnEmptyApplicationFolder) {
    // Make the folder of this test program the device root, so it lies directly in "\".
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    setenv("CE_DEVICE_ROOT", program.parent_path().c_str(), 1);
    SetShowProgressDialog(true);
    SetInstallDirectory(L"");
    EXPECT_EQ(GetModulePath(), L"\\" + program.filename().wstring());
    EXPECT_EQ(GetApplicationFolder(), L"");
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileBackup(), L"\\HTCHomeSettings-BACKUP.xml");
    // The variable belongs to the whole process, so it is pointed back at the temporary device.
    // The checks above are EXPECT and not ASSERT, so a mismatch there does not skip this line.
    setenv("CE_DEVICE_ROOT", device.root().c_str(), 1);
}

TEST_F(EngineFiles, ThemesFolderIsCreatedOnFirstUse) {
    std::wstring themes = INSTALL_FOLDER + L"\\Themes";
    ASSERT_FALSE(device.Exists(themes));
    // Called for its side effect alone: asking for a file in the Themes folder makes the folder.
    // The later GetThemesFolder call must leave the existing content in place.
    GetPathToV2DCThemeListXml();
    EXPECT_TRUE(device.Exists(themes));
    device.WriteFile(themes + L"\\AvailableThemes.xml", "kept");
    EXPECT_EQ(GetThemesFolder(), themes);
    EXPECT_EQ(device.ReadFile(themes + L"\\AvailableThemes.xml"), "kept");
}

// The path is still given in full when the application folder is missing, but neither it nor its
// parent is made, so callers cannot take a returned path as proof that its folder exists.
TEST_F(EngineFiles, ThemesFolderIsNotCreatedWithoutTheApplicationFolder) {
    SetShowProgressDialog(true);
    SetInstallDirectory(L"\\Missing\\V2DC");
    EXPECT_EQ(GetPathToThemeBackupFile(), L"\\Missing\\V2DC\\Themes\\DefaultThemeBACKUP.v2dct");
    EXPECT_FALSE(device.Exists(L"\\Missing"));
}

// The choice is made anew on each call: the same getter changes its answer as soon as the active
// theme file appears.
TEST_F(EngineFiles, ActiveThemeFallsBackToTheBackup) {
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileActiveTheme(), BACKUP);
    device.WriteFile(ACTIVE_THEME, "<HTCHome/>");
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileActiveTheme(), ACTIVE_THEME);
}

TEST_F(EngineFiles, WorkingCopyPathOpensTheEditOnce) {
    device.WriteFile(LIVE, "<HTCHome>live</HTCHome>");
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileWorking(), WORKING);
    EXPECT_TRUE(g_engine.workingCopyActive);
    EXPECT_EQ(device.ReadFile(WORKING), "<HTCHome>live</HTCHome>");
    device.WriteFile(WORKING, "<HTCHome>edited</HTCHome>");
    // The second call finds the edit open and must not copy the live file again, or the edited
    // text would be lost.
    EXPECT_EQ(GetPathToHTCHomeSettingsXmlFileWorking(), WORKING);
    EXPECT_EQ(device.ReadFile(WORKING), "<HTCHome>edited</HTCHome>");
}

TEST_F(EngineFiles, FileExistsForFilesAndFolders) {
    device.WriteFile(LIVE, "x");
    EXPECT_TRUE(FileExists(LIVE));
    EXPECT_TRUE(FileExists(L"\\Windows"));
    EXPECT_FALSE(FileExists(L"\\Windows\\missing.xml"));
    EXPECT_FALSE(FileExists(L"\\..\\outside"));
}

} // namespace
