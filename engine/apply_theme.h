#pragma once
// Putting a theme archive onto the device in place of the installed look.
#include <string>

// 0 when applied, and also when no file is at the path (then nothing happens); -1 after the
// message box when the file is not a theme archive.
int ApplyTheme(const std::wstring& archivePath, const std::wstring& displayName);
int ApplyThemeByName(const std::wstring& name);
// Applies the theme backup archive, then commits whatever the settings edit holds. False, after
// telling the user why, when the backup could not be put in place or the edit not committed;
// no backup to put back is no failure.
bool RestoreTheme();
// For a program's start: finishes an apply or restore that a kill cut short once its commit
// was recorded. Comes before RemoveLeftThemeTemporaries, which takes away what an apply killed
// before that, or a backup, left beside the files it would have replaced.
void FinishInterruptedApply();
void RemoveLeftThemeTemporaries();
