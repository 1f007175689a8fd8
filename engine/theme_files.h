#pragma once
// The installed look's files and the theme backup archive made of them.
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Paths of the installed look in list order, duplicates kept. Most are device paths; a widget
// value without a folder stays a bare file name.
using ThemeFileList = std::vector<std::wstring>;

// The name by which a listed file is known: its file name with letter case folded, as the
// device compares names; empty for a bare widget value, which names no file of its own.
std::wstring ListedFileName(const std::wstring& element);
// A path as the device reads it, for comparing two spellings: "/" as "\", doubled separators
// as one, rooted at "\", letter case folded.
std::wstring DevicePathKey(const std::wstring& path);

// Which listed files an apply may write over: a device path without "." or ".." components,
// in a folder that resolves inside the device, that is no link itself (so it stays directly
// in that folder) and whose file name holds "hh_" or "HH_". Values in the settings file are
// anyone's text; the look is only these files. Each folder is resolved and listed once, which
// counts in a theme of thousands of images.
class ThemeFileTargets {
public:
    bool Allows(const std::wstring& element);

private:
    // By folder as the list spells it: the folded names of the links in it, or nothing for a
    // folder that does not resolve inside the device.
    std::unordered_map<std::wstring, std::optional<std::unordered_set<std::wstring>>> m_links;
};

// Appends the images named by the live settings file, then, with includeDeviceFiles, the live
// settings file itself and the hh_ files of the Windows folder that no listed path names.
void BuildThemeFileList(ThemeFileList& list, bool includeDeviceFiles);
// The folders that the files of the list, with the device files, lie in: where an apply
// writes. Built without progress.
std::set<std::wstring> GetThemeFileFolders();

// Packs every listed file into DefaultThemeBACKUP.v2dct, each entry named by the file's device
// path with forward slashes. Without force an existing backup is kept. The old backup is
// replaced only by a complete new one; when none can be made, the user is told why and the
// result is false.
bool BackupTheme(bool force);
