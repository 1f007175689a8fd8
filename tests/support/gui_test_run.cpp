#include "tests/support/gui_test_run.h"

#include "platform/gui/ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

// A failed wxWidgets check fails the test instead of opening a box that nobody answers.
static void FailTestOnAssert(const wxString& file, int line, const wxString& function,
                             const wxString& condition, const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wxWidgets check failed in " << function << ": " << condition << " " << message;
}

int RunGuiTests(int argc, char** argv, wxApp* app, void (*init)()) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(app);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        // GTK says nothing when it cannot open the display.
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot start wxWidgets on the X display \"%s\"\n",
                     display ? display : "");
        return 1;
    }
    wxSetAssertHandler(FailTestOnAssert);
    // Logged errors go to the test's output; a log window would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    ce::UseGuiUserInterface();
    init();
    return RUN_ALL_TESTS();
}
