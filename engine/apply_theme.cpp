#include "engine/apply_theme.h"

#include "engine/engine_files.h"
#include "engine/operation_progress.h"
#include "engine/settings_edit.h"
#include "engine/theme_archive.h"
#include "engine/theme_files.h"
#include "engine/theme_list.h"
#include "engine/widget_layout.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"

#include <unordered_map>

namespace {

// The active-theme file itself, without the getter's fallback to the settings backup.
std::wstring ActiveThemeFile() {
    return GetApplicationFolder() + L"\\HTCHomeSettings-ActiveTheme.xml";
}

// The listed files by their whole device path and the first listed file of each name, so that
// each entry is looked up once instead of matched against the whole list. Bare widget values
// are never targets.
struct InstalledFileIndex {
    std::unordered_map<std::wstring, std::wstring> byPath;
    std::unordered_map<std::wstring, std::wstring> byName;
};

InstalledFileIndex IndexInstalledFiles(const ThemeFileList& list) {
    InstalledFileIndex index;
    for (const std::wstring& element : list) {
        std::wstring name = ListedFileName(element);
        if (name.empty())
            continue;
        index.byPath.emplace(DevicePathKey(element), element);
        index.byName.emplace(name, element);
    }
    return index;
}

// Where an entry goes: the active-theme file, a file directly in the Windows folder, or a
// file the installed look already has; empty for an entry that goes nowhere. An entry named
// by a listed file's whole path, as the theme backup names each file, goes back to that file;
// any other goes to the first listed file of its file name. The entry's name builds no path.
std::wstring TargetOf(const ce::ArchiveItem& item, const InstalledFileIndex& installed) {
    if (IsFolderEntry(item))
        return std::wstring();
    std::wstring fileName = GetEntryFileName(item.name);
    if (fileName == L"HTCHomeSettings.xml")
        return ActiveThemeFile();
    if (EqualsIgnoringCase(GetEntryExtension(fileName), L"tsk")) {
        std::wstring bareName = fileName.substr(fileName.rfind(L'\\') + 1);
        if (bareName.empty() || bareName == L"." || bareName == L"..")
            return std::wstring();
        return GetWindowsFolder() + L"\\" + bareName;
    }
    if (auto same = installed.byPath.find(DevicePathKey(item.name)); same != installed.byPath.end())
        return same->second;
    auto found = installed.byName.find(ce::FoldCase(fileName));
    return found == installed.byName.end() ? std::wstring() : found->second;
}

// An installed file keeps its attributes: a read-only one is made writable for the extraction
// and read-only again afterwards, and so is one the entry stored as read-only. The device
// keeps no other attribute, so a writable file needs no attribute call at all, which counts
// in a theme of thousands of images. A new file keeps the entry's attributes.
void ExtractKeepingAttributes(const ArchiveReading& archive, int index, const ce::ArchiveItem& item,
                              const std::wstring& target) {
    ce::DWORD before = ce::GetFileAttributes(target);
    bool existed = before != ce::INVALID_FILE_ATTRIBUTES;
    if (existed && before != ce::FILE_ATTRIBUTE_NORMAL)
        ce::SetFileAttributes(target, ce::FILE_ATTRIBUTE_NORMAL);
    archive.Extract(index, target);
    if (existed &&
        (before != ce::FILE_ATTRIBUTE_NORMAL || (item.attributes & ce::FILE_ATTRIBUTE_READONLY)))
        ce::SetFileAttributes(target, before);
}

void ExtractThemeEntries(const std::wstring& archivePath, const std::wstring& displayName) {
    ThemeFileList list;
    BuildThemeFileList(list, true);
    InstalledFileIndex installed = IndexInstalledFiles(list);

    ArchiveReading archive(archivePath);
    int count = archive.count();
    OperationProgress progress(L"Applying theme: " + displayName, 0, count);
    for (int i = 0; i < count; ++i) {
        ce::ArchiveItem item = archive.Item(i);
        std::wstring target = TargetOf(item, installed);
        if (target.empty())
            continue;
        progress.Step(L"Applying theme: " + displayName + L"\nFile " + std::to_wstring(i) +
                          L" of " + std::to_wstring(count) + L"\n" + GetEntryFileName(item.name),
                      i);
        ExtractKeepingAttributes(archive, i, item, target);
    }
}

void CarryWidgetLayoutOver() {
    WidgetLayoutTables tables;
    CollectWidgetLayout(GetPathToHTCHomeSettingsXmlFileActiveTheme(), tables);
    ApplyWidgetLayout(GetPathToHTCHomeSettingsXmlFileWorking(), tables);
}

} // namespace

int ApplyTheme(const std::wstring& archivePath, const std::wstring& displayName) {
    if (!FileExists(archivePath))
        return 0;
    if (!ArchiveHasThemeFiles(archivePath)) {
        // The program's own message box, captioned with its name.
        ce::MessageBox(L"Unable to find HTCHomeSettings.xml or a hh_* file in the selected "
                       L"theme.\nUnable to apply",
                       ce::GetUserInterface().ProgramName(), ce::MB_OK);
        return -1;
    }
    // A read-only copy left by an earlier apply must not survive into this one.
    std::wstring activeTheme = ActiveThemeFile();
    ce::SetFileAttributes(activeTheme, ce::FILE_ATTRIBUTE_NORMAL);
    ce::DeleteFile(activeTheme);
    BeginSettingsEdit();
    {
        ce::WaitCursor wait;
        ExtractThemeEntries(archivePath, displayName);
        CarryWidgetLayoutOver();
    }
    CommitWorkingCopy();
    return 0;
}

int ApplyThemeByName(const std::wstring& name) {
    return ApplyTheme(GetThemePathByName(name), name);
}

void RestoreTheme() {
    {
        ce::WaitCursor wait;
        ApplyTheme(GetPathToThemeBackupFile(), L"BACKUP");
    }
    CommitWorkingCopy();
}
