#pragma once
// The installed look's files and the theme backup archive made of them.
#include <set>
#include <string>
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

// Whether an apply may write over a listed file: a device path without "." or ".." components
// that stays, links followed, directly inside the folder it names, and whose file name holds
// "hh_" or "HH_". Values in the settings file are anyone's text; the look is only these files.
bool IsThemeFileTarget(const std::wstring& element);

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
