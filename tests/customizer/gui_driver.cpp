/*
 * Prepares the customizer's windows on the first call and skips them afterwards.
 */
#include "tests/customizer/gui_driver.h"

#include "customizer/config_app.h"

void LoadCustomizerLayouts() {
    static bool loaded = false;
    if (!loaded)
        PrepareCustomizerWindows();
    loaded = true;
}
