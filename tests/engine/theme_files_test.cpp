/*
 * Checks which files belong to a theme and how they are packed into the backup archive.
 * BuildThemeFileList first takes the images named by the settings file and, when asked for device
 * files, adds the settings file itself and the hh_ images of the Windows folder. BackupTheme
 * stores the files that exist under their device paths and adds the archive to the theme names.
 * When a backup fails, the old archive and the attributes of the theme files must stay as they
 * were.
 */
#include "tests/engine/theme_fixture.h"

#include "engine/theme_files.h"
#include "engine/theme_list.h"
#include "tests/support/storage_limit.h"

namespace {

using ThemeFiles = ThemeTest;

TEST_F(ThemeFiles, SettingsImagesAreListedWithTheirFolders) {
    device.WriteFile(LIVE, "<HTCHome>"
                           "<ImageList path=\"\\Windows\\\">"
                           "<Image name=\"hh_clock.png\"/><Image name=\"Hh_skip.png\"/></ImageList>"
                           "<ImageList><Image name=\"HH_CLOCK.png\"/><Image/></ImageList>"
                           "<ImageList path=\"\\\"><Image name=\"hh_root.png\"/></ImageList>"
                           "<ImageList path=\"\\Skin\"><Image name=\"\\hh_skin.png\"/></ImageList>"
                           "<WidgetProperty>"
                           "<PhotoWidget><P value=\"hh_photo.png\"/><P value=\"photo.png\"/>"
                           "</PhotoWidget>"
                           "<WeatherWidget><P value=\"hh_photo.png\"/></WeatherWidget>"
                           "<MyPhotoWidgetEx><P name=\"x\" value=\"HH_sun.png\"/></MyPhotoWidgetEx>"
                           "</WidgetProperty>"
                           "<ImageList path=\"\"><Image name=\"hh_late.png\"/></ImageList>"
                           "</HTCHome>"
                           "<HTCHome><WidgetProperty><LocationWidget><P value=\"hh_map.png\"/>"
                           "</LocationWidget></WidgetProperty></HTCHome>");
    device.WriteFile(L"\\Windows\\hh_other.png", "x");
    ThemeFileList list;
    // With false the Windows folder is not searched, so hh_other.png stays out.
    BuildThemeFileList(list, false);
    EXPECT_EQ(list,
              (ThemeFileList{L"\\Windows\\hh_clock.png", L"\\Windows\\HH_CLOCK.png",
                             L"\\hh_root.png", L"\\Skin\\hh_skin.png", L"\\Windows\\hh_late.png",
                             L"\\Windows\\hh_photo.png", L"hh_photo.png", L"\\Windows\\HH_sun.png",
                             L"\\Windows\\hh_map.png"}));
}

// A Windows-folder image is left out only when a listed device path ends in its very name,
// in any letter case.
TEST_F(ThemeFiles, DeviceFilesFollowWithWindowsImagesNotListedYet) {
    device.WriteFile(LIVE, "<HTCHome><ImageList>"
                           "<Image name=\"HH_CLOCK.png\"/><Image name=\"xhh_a.png\"/></ImageList>"
                           "<WidgetProperty><WeatherWidget><P value=\"hh_b.png\"/></WeatherWidget>"
                           "</WidgetProperty></HTCHome>");
    // hh_clock.png is covered by the listed HH_CLOCK.png. hh_a.png is not covered by xhh_a.png,
    // whose path ends in the same letters but not in the same name. hh_b.png is added because the
    // bare hh_b.png is no device path, and other.png lacks the prefix.
    for (const wchar_t* name :
         {L"hh_clock.png", L"hh_a.png", L"hh_a.png.bak", L"hh_b.png", L"other.png"})
        device.WriteFile(L"\\Windows\\" + std::wstring(name), "x");
    ThemeFileList list;
    BuildThemeFileList(list, true);
    // xhh_a.png was never written to the device: names from the settings are listed whether or not
    // the file exists.
    EXPECT_EQ(list, (ThemeFileList{L"\\Windows\\HH_CLOCK.png", L"\\Windows\\xhh_a.png", L"hh_b.png",
                                   LIVE, L"\\Windows\\hh_a.png", L"\\Windows\\hh_a.png.bak",
                                   L"\\Windows\\hh_b.png"}));
}

TEST_F(ThemeFiles, AnUnreadableSettingsFileStillListsTheDeviceFiles) {
    // The element is never closed, so parsing fails and the settings contribute no images, but the
    // file itself is still listed.
    device.WriteFile(LIVE, "<HTCHome>");
    device.WriteFile(L"\\Windows\\hh_a.png", "x");
    ThemeFileList list;
    BuildThemeFileList(list, true);
    EXPECT_EQ(list, (ThemeFileList{LIVE, L"\\Windows\\hh_a.png"}));
}

TEST_F(ThemeFiles, TheBackupHoldsEachListedFileUnderItsDevicePath) {
    device.WriteFile(LIVE, "<HTCHome><ImageList><Image name=\"hh_gone.png\"/></ImageList>"
                           "</HTCHome>");
    device.WriteFile(L"\\Windows\\hh_a.png", "image a");
    device.WriteFile(L"\\Windows\\hh_b.png", "image b");
    // A successful backup leaves the files it stored without their read-only attribute, as the
    // checks below show.
    device.SetReadOnly(L"\\Windows\\hh_a.png", true);
    device.SetReadOnly(LIVE, true);

    BackupTheme(true);

    // The stored names use forward slashes and keep the leading one. The listed hh_gone.png does
    // not exist, so it is skipped and does not make the backup fail.
    EXPECT_EQ(StoredEntryNames(THEME_BACKUP),
              (std::vector<std::string>{"/Windows/HTCHomeSettings.xml", "/Windows/hh_a.png",
                                        "/Windows/hh_b.png"}));
    // The ordinary unzip tool tests the archive independently of the engine's own reader; status 0
    // means it found no errors.
    EXPECT_EQ(Run("unzip -tq '" + device.Host(THEME_BACKUP).string() + "' >/dev/null"), 0);
    EXPECT_FALSE(device.IsReadOnly(L"\\Windows\\hh_a.png"));
    EXPECT_FALSE(device.IsReadOnly(LIVE));
    EXPECT_FALSE(device.Exists(L"\\Windows\\hh_gone.png"));
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"DefaultThemeBACKUP"});
}

TEST_F(ThemeFiles, AnExistingBackupStaysWithoutForceAndIsReplacedWithIt) {
    device.WriteFile(LIVE, "<HTCHome/>");
    // This is no archive at all, so finding the text unchanged proves that the first call did not
    // rewrite it.
    device.WriteFile(THEME_BACKUP, "old backup");
    BackupTheme(false);
    EXPECT_EQ(device.ReadFile(THEME_BACKUP), "old backup");
    BackupTheme(true);
    EXPECT_EQ(StoredEntryNames(THEME_BACKUP),
              (std::vector<std::string>{"/Windows/HTCHomeSettings.xml"}));
}

// The new archive cannot be written beside the old one, cannot take its place, or would hold a
// file that changed while it was read: the user is told why, the old backup stays byte for
// byte, no new archive or temporary is left beside it, and no file has its attributes changed.
TEST_F(ThemeFiles, ABackupThatCannotBeMadeKeepsTheOldOneAndSaysWhy) {
    const std::wstring big = L"\\Windows\\hh_big.png";
    device.WriteFile(LIVE, SettingsWithLayout("1,1", "mine", {"hh_wall.png", "hh_big.png"}));
    device.WriteFile(L"\\Windows\\hh_wall.png", BinaryImage(1));
    // Read-only beforehand, so a failed backup that had already cleared the attribute would show.
    device.SetReadOnly(L"\\Windows\\hh_wall.png", true);
    const struct {
        const char* failure;
        bool oldReadOnly;
        // 100 * 1024 is 102400 bytes, while hh_wall.png has 307200 bytes of noise that hardly
        // compress, so the new archive must hit the limit.
        off_t fileSizeLimit; // 0: none
        // A file too large to be deflated ahead, so that it is read only after the step of
        // the file before it, which shrinks it.
        bool shrinkingFile;
        std::wstring told;
    } cases[] = {
        {"a read-only old backup", true, 0, false,
         L"Unable to back up the theme: the backup file cannot be written."},
        {"full storage", false, 100 * 1024, false,
         L"Unable to back up the theme: not enough storage space."},
        {"a file that shrinks while the backup reads it", false, 0, true,
         L"Unable to back up the theme: a theme file cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        device.WriteFile(THEME_BACKUP, "old backup");
        device.SetReadOnly(THEME_BACKUP, c.oldReadOnly);
        if (c.shrinkingFile) {
            device.WriteFile(big, "");
            // 64 << 20 makes 67108864 bytes, and resizing avoids writing them out.
            std::filesystem::resize_file(device.Host(big), 64 << 20);
        }
        auto run = [&] {
            RecordedBoxes boxes;
            if (c.shrinkingFile) {
                // The case depends on the text of a progress step, so the progress display is
                // switched on for it.
                g_engine.showProgressDialog = true;
                boxes.onStep = [&](const std::wstring& text) {
                    // The size drops to 1000 bytes at the first step, after the backup has started
                    // but before this file is read.
                    if (text.starts_with(L"Backing up theme files\nFile 0 of"))
                        std::filesystem::resize_file(device.Host(big), 1000);
                };
            }
            // Passes only if the backup reports failure and shows exactly one message, the
            // expected one.
            return !BackupTheme(true) && boxes.texts == std::vector<std::wstring>{c.told};
        };
        EXPECT_TRUE(c.fileSizeLimit ? RunWithFileSizeLimit(c.fileSizeLimit, run) == 1 : run());
        EXPECT_EQ(device.ReadFile(THEME_BACKUP), "old backup");
        std::vector<std::string> themesFolder;
        // The whole folder is listed, since a leftover temporary could have any name.
        for (const auto& entry : std::filesystem::directory_iterator(device.Host(THEMES)))
            themesFolder.push_back(entry.path().filename().string());
        EXPECT_EQ(themesFolder, std::vector<std::string>{"DefaultThemeBACKUP.v2dct"});
        EXPECT_TRUE(device.IsReadOnly(L"\\Windows\\hh_wall.png"));
        // Undo what the case set up: a read-only backup would block the next WriteFile, and
        // g_engine outlives the loop.
        device.SetReadOnly(THEME_BACKUP, false);
        std::filesystem::remove(device.Host(big));
        g_engine.showProgressDialog = false;
    }
}

} // namespace
