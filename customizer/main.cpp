/*
 * Defines the program's entry point, which runs a CConfigApp.
 */
#include "customizer/config_app.h"

wxIMPLEMENT_APP(CConfigApp);
