#include "engine/recovery.h"

void RecoverAfterInterruptedRun() {}
