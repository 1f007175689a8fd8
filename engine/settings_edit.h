#pragma once
// The settings edit: the live settings file is copied to a working copy, changed there and
// copied back on commit. Beside it, one settings backup of the live file.
#include <string>

namespace ce {
class StagedFiles;
}

// Opens the edit unless it is open: the first edit of a run switches the Today items off.
void BeginSettingsEdit();
// Copies the working copy over the live file and closes the edit; true when no edit is open.
// When a write into the edit's working copy failed (a page's save, a layout carried over; a
// restore's whole copy of the backup counts afresh) or the copy itself fails, the live file
// stays as it was and the edit stays open with its working copy: false.
bool CommitWorkingCopy();
// Stages the working copy over the live file in batch, to land with the rest of it; false
// when no edit is open, a write into its working copy failed or it cannot be read. Once the
// batch has committed, EndSettingsEdit closes the edit.
bool StageWorkingCopy(ce::StagedFiles& batch);
void EndSettingsEdit();
// Copies the live file to the backup; without force only when no backup exists. An existing
// backup is replaced only by a complete copy; false when the copy failed.
bool BackupSettings(bool force);
// Puts the backup in place of the live file as a committed edit; false when it could not.
bool RestoreSettings();
// Removes the working copy that a run which ended with its edit open left behind, unless this
// run has an edit open; for a program's start.
void RemoveLeftWorkingCopy();
// Every write of a settings file reports here, so that a working copy that could not be
// written whole is never committed.
void NoteSettingsFileWritten(const std::wstring& path, bool written);

// What the user is told when one of the writers above returned false.
constexpr char kSettingsNotSavedText[] =
    "Unable to save the settings.\nThe settings file was left as it was.";
