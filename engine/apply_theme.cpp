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
#include <vector>

namespace {

// The active-theme file itself, without the getter's fallback to the settings backup.
std::wstring ActiveThemeFile() {
    return GetApplicationFolder() + L"\\HTCHomeSettings-ActiveTheme.xml";
}

// The listed files by their whole device path and the first listed file of each name, so that
// each entry is looked up once instead of matched against the whole list. Only the listed
// files an apply may write over are indexed; bare widget values are never targets. The index
// points into the list, which holds each path once.
struct InstalledFileIndex {
    std::unordered_map<std::wstring, const std::wstring*> byPath;
    std::unordered_map<std::wstring, const std::wstring*> byName;
};

InstalledFileIndex IndexInstalledFiles(const ThemeFileList& list) {
    InstalledFileIndex index;
    ThemeFileTargets targets;
    for (const std::wstring& element : list) {
        std::wstring name = ListedFileName(element);
        if (name.empty() || !targets.Allows(element))
            continue;
        index.byPath.emplace(DevicePathKey(element), &element);
        index.byName.emplace(name, &element);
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
        return *same->second;
    auto found = installed.byName.find(ce::FoldCase(fileName));
    return found == installed.byName.end() ? std::wstring() : *found->second;
}

// Every targeted entry written beside its target, nothing in place yet; hasSettings tells
// whether the theme brings its own active-theme file.
ce::ArchiveResult StageThemeEntries(const ArchiveReading& archive, const std::wstring& displayName,
                                    ce::StagedFiles& batch, bool& hasSettings) {
    int count = archive.count();
    std::vector<ce::ArchiveItemTarget> extractions;
    {
        // Gone before the staging starts: with thousands of images every copy counts.
        ThemeFileList list;
        BuildThemeFileList(list, true);
        InstalledFileIndex installed = IndexInstalledFiles(list);
        for (int i = 0; i < count; ++i) {
            ce::ArchiveItem item = archive.Item(i);
            std::wstring target = TargetOf(item, installed);
            if (target.empty())
                continue;
            hasSettings = hasSettings || target == ActiveThemeFile();
            extractions.push_back({i, target});
        }
    }
    OperationProgress progress(L"Applying theme: " + displayName, 0, count);
    return ce::StageArchiveItems(archive.handle(), extractions, batch, [&](std::size_t k) {
        int i = extractions[k].index;
        progress.Step(L"Applying theme: " + displayName + L"\nFile " + std::to_wstring(i) +
                          L" of " + std::to_wstring(count) + L"\n" +
                          GetEntryFileName(archive.Item(i).name),
                      i);
    });
}

const wchar_t* ApplyFailureText(ce::ArchiveResult result) {
    if (result == ce::ARCHIVE_WRITE_FAILED)
        return L"Unable to apply the theme: not enough storage space.";
    if (result == ce::ARCHIVE_DATA_ERROR)
        return L"Unable to apply the theme: the theme file is damaged.";
    // The kit refuses a target folder outside the device as a bad argument; the targets are
    // the device's own places, so it is the device that is wrong, not the theme.
    if (result == ce::ARCHIVE_BAD_ARGUMENT)
        return L"Unable to apply the theme: a folder it writes to lies outside the device.";
    return L"Unable to apply the theme: the theme file cannot be read.";
}

void ShowApplyFailure(ce::ArchiveResult result) {
    ce::MessageBox(ApplyFailureText(result), ce::GetUserInterface().ProgramName(), ce::MB_OK);
}

// Where an apply records its commit: the images, the active-theme file and the live settings
// land together or not at all.
std::wstring CommitRecordFile() {
    return GetApplicationFolder() + L"\\ApplyTheme.commit";
}

// The live settings with the theme's layout carried over, and the active-theme file, staged
// beside the theme's images. The layout comes from the theme's settings as staged, or, for a
// theme without them, from the settings backup, which the active-theme path names once the
// old active-theme file is gone.
bool StageSettings(ce::StagedFiles& batch, bool hasSettings) {
    const std::wstring activeTheme = ActiveThemeFile();
    if (!hasSettings && !batch.StageRemoval(activeTheme))
        return false;
    WidgetLayoutTables tables;
    CollectWidgetLayout(hasSettings ? batch.StagedPathOf(activeTheme)
                                    : GetPathToHTCHomeSettingsXmlFileBackup(),
                        tables);
    ApplyWidgetLayout(GetPathToHTCHomeSettingsXmlFileWorking(), tables);
    return StageWorkingCopy(batch);
}

} // namespace

int ApplyTheme(const std::wstring& archivePath, const std::wstring& displayName) {
    if (!FileExists(archivePath))
        return 0;
    // Opened once: the test and the apply read one central directory.
    ArchiveReading archive(archivePath);
    bool themeFiles;
    {
        ce::WaitCursor wait;
        themeFiles = HasThemeFiles(archive);
    }
    if (!themeFiles) {
        // The program's own message box, captioned with its name.
        ce::MessageBox(L"Unable to find HTCHomeSettings.xml or a hh_* file in the selected "
                       L"theme.\nUnable to apply",
                       ce::GetUserInterface().ProgramName(), ce::MB_OK);
        return -1;
    }
    // Nothing on the device changes until every entry is written: a theme that does not fit,
    // or a damaged one, leaves the installed look, the settings and the active-theme file.
    ce::StagedFiles batch(CommitRecordFile());
    bool hasSettings = false;
    ce::ArchiveResult staged;
    {
        ce::WaitCursor wait;
        staged = StageThemeEntries(archive, displayName, batch, hasSettings);
    }
    if (staged != ce::ARCHIVE_OK) {
        batch.Discard();
        ShowApplyFailure(staged);
        return -1;
    }
    BeginSettingsEdit();
    {
        ce::WaitCursor wait;
        if (!StageSettings(batch, hasSettings) || !batch.Commit()) {
            ShowApplyFailure(ce::ARCHIVE_WRITE_FAILED);
            return -1;
        }
    }
    EndSettingsEdit();
    return 0;
}

void FinishInterruptedApply() {
    ce::FinishInterruptedCommit(CommitRecordFile());
}

void RemoveLeftThemeTemporaries() {
    std::set<std::wstring> folders = GetThemeFileFolders();
    folders.insert(GetApplicationFolder());
    folders.insert(GetApplicationFolder() + L"\\Themes");
    for (const std::wstring& folder : folders)
        ce::RemoveLeftTemporaryFiles(folder);
}

int ApplyThemeByName(const std::wstring& name) {
    return ApplyTheme(GetThemePathByName(name), name);
}

bool RestoreTheme() {
    bool applied;
    {
        ce::WaitCursor wait;
        // The apply tells the user of its own failures.
        applied = ApplyTheme(GetPathToThemeBackupFile(), L"BACKUP") == 0;
    }
    bool committed = CommitWorkingCopy();
    if (!committed)
        ce::MessageBox(ce::FromUtf8Text(kSettingsNotSavedText),
                       ce::GetUserInterface().ProgramName(), ce::MB_OK);
    return applied && committed;
}
