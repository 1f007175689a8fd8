#pragma once
// The customizer's layouts for GUI tests, beside the driver of modal windows.
#include "tests/support/dialog_script.h"

// The program's layouts, loaded once.
void LoadCustomizerLayouts();
