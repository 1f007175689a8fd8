#pragma once
// The customizer program: one modal property sheet, and no main loop besides the sheet's.
#include <wx/app.h>

class CConfigApp : public wxApp {
public:
    // A second start of the program brings the running copy to the front and ends.
    int OnRun() override;

    // The run itself: checks that the home screen is installed, makes the settings backup on
    // first use, shows the sheet, commits the working copy when it closes with OK, and sets
    // the Today items back.
    static void InitInstance();
};

// What the program's windows need before the first one opens: the handlers of the pictures
// and layouts, the layouts themselves, and scroll bars that show.
void PrepareCustomizerWindows();
