#pragma once
// Theme archives written on the fly, settings files with all 14 widgets, and the ordinary zip
// tools.
#include "tests/engine/engine_fixture.h"
#include "tests/support/recorded_boxes.h"
#include "tests/support/zip_builder.h"

#include <functional>
#include <string>
#include <vector>

inline const std::wstring THEMES = INSTALL_FOLDER + L"\\Themes";
inline const std::wstring THEME_LIST = THEMES + L"\\AvailableThemes.xml";
inline const std::wstring NULL_PREVIEW = THEMES + L"\\null.jpeg";
inline const std::wstring THEME_BACKUP = THEMES + L"\\DefaultThemeBACKUP.v2dct";

class ThemeTest : public EngineTest {
protected:
    // Tests without a display run the engine as the setup module does, without progress.
    ThemeTest() {
        SetShowProgressDialog(false);
        SetInstallDirectory(INSTALL_FOLDER);
    }

    // Creates missing folders on the way.
    void WriteArchive(const std::wstring& devicePath, const std::vector<ZipEntry>& entries) const {
        std::filesystem::create_directories(device.Host(devicePath).parent_path());
        WriteZip(device.Host(devicePath), entries);
    }
    // Entry names exactly as stored.
    std::vector<std::string> StoredEntryNames(const std::wstring& devicePath) const;
    // The exit status of a shell command.
    static int Run(const std::string& command);
};

// A settings file with an ImageList of images and every known widget holding a position
// property ID_<widget>_POS of value pos and a non-layout property ID_<widget>_TITLE of title.
std::string SettingsWithLayout(const std::string& pos, const std::string& title,
                               const std::vector<std::string>& images = {});

// 300 KiB of bytes of every value, different for each seed: more than one block of the
// archive kit, so a file that comes back byte for byte went through whole.
std::string BinaryImage(unsigned seed);
