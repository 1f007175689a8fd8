// Runs the game's window tests inside the game's own application object; each test starts
// the program itself, on a device of its own.
#include "game/ui/game_resources.h"
#include "game/ui/kstall_app.h"
#include "tests/support/gui_test_run.h"

wxIMPLEMENT_APP_NO_MAIN(CKStallApp);

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv, new CKStallApp, LoadGameLayouts);
}
