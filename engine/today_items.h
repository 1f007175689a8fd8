#pragma once
// The Today screen's item switches under HKEY_LOCAL_MACHINE\Software\Microsoft\Today: saved
// and switched off by the first settings edit of a run, set back when the run ends.

void SaveTodayItems();
void DisableTodayItems();
void RestoreTodayItems();
// Asks the Today screen to reload its items.
void BroadcastTodayRefresh();
// Saves and switches the items off the first time in the run; later does nothing.
void DisableTodayItemsOnce();
// Sets the items back when this run switched them off.
void RefreshTodayOnExit();
