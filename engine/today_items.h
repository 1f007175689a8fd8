#pragma once
// The Today screen's item switches under HKEY_LOCAL_MACHINE\Software\Microsoft\Today: saved
// and switched off by the first settings edit of a run, set back when the run ends. The saved
// values live under HKEY_LOCAL_MACHINE\Software\V2DC\TodaySnapshot while the items are off.

void SaveTodayItems();
void DisableTodayItems();
void RestoreTodayItems();
// Asks the Today screen to reload its items.
void BroadcastTodayRefresh();
// Saves the items on the device and switches them off the first time in the run; later does
// nothing. While another program holds them off, leaves them to it.
void DisableTodayItemsOnce();
// Sets the items back when this run switched them off and drops the saved values, together;
// when they cannot be written the user is told and the saved values stay for the next start.
void RefreshTodayOnExit();
// Sets the items back from the values a run that died holding them off left on the device;
// false, changing nothing, while another program holds them.
bool SetBackTodayItemsOfADeadRun();
