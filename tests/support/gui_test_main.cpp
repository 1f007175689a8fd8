// Runs the tests inside a plain wxApp.
#include "tests/support/gui_test_run.h"

#include <wx/app.h>

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv, new wxApp(), [] { wxTheApp->CallOnInit(); });
}
