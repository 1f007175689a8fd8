#include "engine/settings_edit.h"

#include "engine/engine_files.h"
#include "engine/engine_state.h"
#include "engine/today_items.h"
#include "platform/files.h"
#include "platform/user_interface.h"

void BeginSettingsEdit() {
    if (g_engine.workingCopyActive)
        return;
    g_engine.workingCopyActive = true;
    DisableTodayItemsOnce();
    ce::WaitCursor wait;
    std::wstring live = GetPathToHTCHomeSettingsXmlFileActual();
    // The flag is set, so asking for the path does not come back here.
    std::wstring working = GetPathToHTCHomeSettingsXmlFileWorking();
    ScopedNormalAttributes liveAttributes(live);
    // A working copy left from an earlier run may be read-only, and must not survive a
    // failed copy to be edited and committed as if it came from the live file.
    ce::SetFileAttributes(working, ce::FILE_ATTRIBUTE_NORMAL);
    if (!ce::CopyFile(live, working, false))
        ce::DeleteFile(working);
    g_engine.workingCopyWriteFailed = false;
}

bool CommitWorkingCopy() {
    if (!g_engine.workingCopyActive)
        return true;
    if (g_engine.workingCopyWriteFailed)
        return false;
    std::wstring working = GetPathToHTCHomeSettingsXmlFileWorking();
    bool copied;
    {
        ScopedNormalAttributes liveAttributes(GetPathToHTCHomeSettingsXmlFileActual());
        ce::SetFileAttributes(working, ce::FILE_ATTRIBUTE_NORMAL);
        copied = ce::CopyFile(working, GetPathToHTCHomeSettingsXmlFileActual(), false);
    }
    // Keep the edit open rather than lose the user's changes; without a working copy there
    // is nothing to keep.
    if (!copied && FileExists(working))
        return false;
    ce::DeleteFile(working);
    g_engine.workingCopyActive = false;
    return true;
}

bool BackupSettings(bool force) {
    std::wstring backup = GetPathToHTCHomeSettingsXmlFileBackup();
    if (FileExists(backup) && !force)
        return true;
    std::wstring live = GetPathToHTCHomeSettingsXmlFileActual();
    ScopedNormalAttributes liveAttributes(live);
    // The copy replaces the old backup only once it is complete, so a failed one keeps it.
    if (!ce::CopyFile(live, backup, false))
        return false;
    ce::SetFileAttributes(backup, ce::FILE_ATTRIBUTE_NORMAL);
    return true;
}

bool RestoreSettings() {
    {
        ce::WaitCursor wait;
        std::wstring backup = GetPathToHTCHomeSettingsXmlFileBackup();
        if (FileExists(backup)) {
            std::wstring working = GetPathToHTCHomeSettingsXmlFileWorking();
            // A whole copy makes the working copy the backup, whatever failed before.
            g_engine.workingCopyWriteFailed = !ce::CopyFile(backup, working, false);
        }
    }
    return CommitWorkingCopy();
}

void RemoveLeftWorkingCopy() {
    if (g_engine.workingCopyActive)
        return;
    std::wstring working = WorkingCopyFile();
    ce::SetFileAttributes(working, ce::FILE_ATTRIBUTE_NORMAL);
    ce::DeleteFile(working);
}

void NoteSettingsFileWritten(const std::wstring& path, bool written) {
    // A later write that works does not bring back what the failed one left out, so one
    // failure keeps the edit from being committed. Only an open edit's working copy counts;
    // asking for its path then opens nothing.
    if (!written && g_engine.workingCopyActive && path == GetPathToHTCHomeSettingsXmlFileWorking())
        g_engine.workingCopyWriteFailed = true;
}
