#include "engine/recovery.h"

#include "engine/apply_theme.h"
#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "platform/files.h"

void RecoverAfterInterruptedRun() {
    // A program that holds the Today items has its edit open, working copy and all (an
    // uninstall started while the customizer runs), and may be amid its commit.
    const bool noOtherEdit = SetBackTodayItemsOfADeadRun();
    if (noOtherEdit)
        FinishInterruptedApply();
    RemoveLeftThemeTemporaries();
    if (noOtherEdit)
        RemoveLeftWorkingCopy();
    // The registry file lies in the device's root folder.
    ce::RemoveLeftTemporaryFiles(L"\\");
}
