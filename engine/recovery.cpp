#include "engine/recovery.h"

#include "engine/today_items.h"

void RecoverAfterInterruptedRun() {
    SetBackTodayItemsOfADeadRun();
}
