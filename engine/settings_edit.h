#pragma once
// The settings edit: the live settings file is copied to a working copy, changed there and
// copied back on commit. Beside it, one settings backup of the live file.

// Opens the edit unless it is open: the first edit of a run switches the Today items off.
void BeginSettingsEdit();
// Copies the working copy over the live file and closes the edit. When that copy fails, the
// edit stays open with its working copy.
void CommitWorkingCopy();
// Copies the live file to the backup; without force only when no backup exists. An existing
// backup is replaced only by a complete copy.
void BackupSettings(bool force);
// Puts the backup in place of the live file as a committed edit.
void RestoreSettings();
