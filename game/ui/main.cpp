/*
 * Supplies the program's entry point, which creates and runs CKStallApp.
 */
#include "game/ui/kstall_app.h"

wxIMPLEMENT_APP(CKStallApp);
