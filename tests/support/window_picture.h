#pragma once
// Pictures of windows for review: scripts/screenshots saves one of every window.
#include <wx/string.h>

#include <span>

class wxWindow;

// Saves what the screen shows of window as folder/name.png, and says so on the output.
bool SaveWindow(wxWindow* window, const wxString& folder, const wxString& name);

struct Screenshot {
    const char* name;
    void (*show)(wxWindow*& shown);
};

// The main of a screenshot program: "--list" prints the names; "FOLDER NAME" runs prepare,
// shows that window and saves its picture. One window per run: under GTK 3 a second capture
// of the screen in the same process reads back stale pixels.
int RunScreenshots(int argc, char** argv, std::span<const Screenshot> screenshots,
                   void (*prepare)());
