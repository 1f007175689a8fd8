#include "engine/recovery.h"

#include "engine/apply_theme.h"
#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "platform/files.h"

void RecoverAfterInterruptedRun() {
    SetBackTodayItemsOfADeadRun();
    RemoveLeftThemeTemporaries();
    RemoveLeftWorkingCopy();
    // The registry file lies in the device's root folder.
    ce::RemoveLeftTemporaryFiles(L"\\");
}
