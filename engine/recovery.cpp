#include "engine/recovery.h"

#include "engine/apply_theme.h"
#include "engine/today_items.h"

void RecoverAfterInterruptedRun() {
    SetBackTodayItemsOfADeadRun();
    RemoveLeftThemeTemporaries();
}
