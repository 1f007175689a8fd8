// Runs the tests inside a plain wxApp, with the engine's progress dialog for its logic.
#include "engine/windows/engine_user_interface.h"
#include "tests/support/gui_test_run.h"

#include <wx/app.h>

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv, new wxApp(), [] {
        wxTheApp->CallOnInit();
        UseEngineWindows();
    });
}
