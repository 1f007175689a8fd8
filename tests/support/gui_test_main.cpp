// Runs the tests inside a wxApp, so windows, timers and message boxes work as in the programs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 1;
    wxTheApp->CallOnInit();
    return RUN_ALL_TESTS();
}
