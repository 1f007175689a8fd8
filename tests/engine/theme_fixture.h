#pragma once
// Theme archives written on the fly (with minizip itself, so that any entry name and
// attribute can be stored), settings files with all 14 widgets, and the ordinary zip tools.
#include "tests/engine/engine_fixture.h"

#include <string>
#include <vector>

inline const std::wstring THEMES = INSTALL_FOLDER + L"\\Themes";
inline const std::wstring THEME_LIST = THEMES + L"\\AvailableThemes.xml";
inline const std::wstring NULL_PREVIEW = THEMES + L"\\null.jpeg";
inline const std::wstring THEME_BACKUP = THEMES + L"\\DefaultThemeBACKUP.v2dct";

struct ArchiveEntry {
    std::string name; // stored as given, UTF-8
    std::string content;
    unsigned long externalAttributes = 0; // MS-DOS bits in the low byte
};

class ThemeTest : public EngineTest {
protected:
    void WriteArchive(const std::wstring& devicePath,
                      const std::vector<ArchiveEntry>& entries) const;
    // Entry names exactly as stored, as the ordinary unzip tool lists them.
    std::vector<std::string> StoredEntryNames(const std::wstring& devicePath) const;
    // The exit status of a shell command.
    static int Run(const std::string& command);
};

// A settings file with an ImageList of images and every known widget holding a position
// property ID_<widget>_POS of value pos and a non-layout property ID_<widget>_TITLE of title.
std::string SettingsWithLayout(const std::string& pos, const std::string& title,
                               const std::vector<std::string>& images = {});
