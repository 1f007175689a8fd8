#include "engine/settings_edit.h"

#include "engine/engine_files.h"
#include "engine/engine_state.h"
#include "engine/settings_file.h"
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
    // A working copy left from an earlier run may be read-only, and must not survive a
    // failed copy to be edited and committed as if it came from the live file. The copy keeps
    // the working copy's mode, so the live file's read-only bit never reaches it.
    ce::SetFileAttributes(working, ce::FILE_ATTRIBUTE_NORMAL);
    if (!ce::CopyFileOver(live, working))
        ce::DeleteFile(working);
    g_engine.workingCopyWriteFailed = false;
}

// The copies over the live file keep its mode: clearing its read-only bit around them would
// leave it writable after a kill.
bool CommitWorkingCopy() {
    if (!g_engine.workingCopyActive)
        return true;
    if (g_engine.workingCopyWriteFailed)
        return false;
    std::wstring working = GetPathToHTCHomeSettingsXmlFileWorking();
    ce::SetFileAttributes(working, ce::FILE_ATTRIBUTE_NORMAL);
    // Keep the edit open rather than lose the user's changes; without a working copy there
    // is nothing to keep.
    if (!ce::CopyFileOver(working, GetPathToHTCHomeSettingsXmlFileActual()) && FileExists(working))
        return false;
    EndSettingsEdit();
    return true;
}

bool StageWorkingCopy(ce::StagedFiles& batch) {
    if (!g_engine.workingCopyActive || g_engine.workingCopyWriteFailed)
        return false;
    auto bytes = ce::ReadDeviceFile(GetPathToHTCHomeSettingsXmlFileWorking());
    return bytes && batch.Stage(GetPathToHTCHomeSettingsXmlFileActual(), *bytes,
                                ce::StagedFiles::ReadOnlyTarget::Replaced);
}

void EndSettingsEdit() {
    ce::DeleteFile(GetPathToHTCHomeSettingsXmlFileWorking());
    g_engine.workingCopyActive = false;
}

bool BackupSettings(bool force) {
    std::wstring backup = GetPathToHTCHomeSettingsXmlFileBackup();
    if (FileExists(backup) && !force)
        return true;
    // The copy replaces the old backup only once it is complete, so a failed one keeps it.
    if (!ce::CopyFileOver(GetPathToHTCHomeSettingsXmlFileActual(), backup))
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
