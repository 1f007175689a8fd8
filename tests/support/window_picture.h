#pragma once
// Pictures of windows for review: scripts/screenshots saves one of every window.
#include <wx/string.h>

#include <functional>
#include <span>

class wxApp;
class wxWindow;

// Saves what the screen shows of window as folder/name.png, with the frame and caption bar a
// window manager gave it, and says so on the output.
bool SaveWindow(wxWindow* window, const wxString& folder, const wxString& name);

// Saves the picture of the window shown, under the screenshot's name.
using SavePicture = std::function<bool(wxWindow* shown)>;

struct Screenshot {
    const char* name;
    // Shows the window and saves it; a modal window saves itself from inside its loop.
    void (*take)(const SavePicture& save);
};

// The main of a screenshot program: "--list" prints the names; "FOLDER NAME" starts the
// toolkit with app as the program's application object, runs prepare, then takes that
// screenshot. One window per run: under GTK 3 a second capture of the screen in the same
// process reads back stale pixels.
int RunScreenshots(int argc, char** argv, std::span<const Screenshot> screenshots,
                   void (*prepare)(), wxApp* app);
