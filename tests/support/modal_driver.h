#pragma once
// Drives real windows in GUI tests: each dialog runs modally and a test works its controls
// from inside that modal loop, as a user would.
#include <wx/toplevel.h>

#include <functional>

class wxDialog;
class wxWindow;

// Shows the dialog modally, runs drive inside its modal loop and returns the dialog's result.
// A dialog that drive left open is ended with wxID_ABORT, so a test never hangs.
int ShowModalDriven(wxDialog& dialog, std::function<void()> drive);

// Runs drive inside the next modal loop that starts, e.g. one that a clicked button opens.
void DriveNextModal(std::function<void()> drive);

// Sends a button's click event as the button itself would.
void Click(wxWindow* button);

template <class Window> Window* FindTopLevel() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window); found && found->IsShown())
            return found;
    return nullptr;
}
