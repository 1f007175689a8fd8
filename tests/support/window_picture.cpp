#include "tests/support/window_picture.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

// Lets the window map and paint, and timers such as the progress dialog's fire.
void Settle() {
    for (int turn = 0; turn < 10; ++turn) {
        wxMilliSleep(50);
        wxTheApp->Yield(true);
    }
}

// A review run reports a failed wxWidgets check and goes on, instead of waiting on its box.
void PrintAssert(const wxString& file, int line, const wxString& function,
                 const wxString& condition, const wxString& message) {
    std::fprintf(stderr, "%s:%d: %s: check failed: %s %s\n", file.utf8_str().data(), line,
                 function.utf8_str().data(), condition.utf8_str().data(),
                 message.utf8_str().data());
}

// The screen's area that shows window with the frame and caption bar a window manager put
// around it: the topmost window of the screen that holds it whole.
wxRect FramedRect(wxWindow* window) {
    const wxRect inside = window->GetScreenRect();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return inside;
    wxRect framed = inside;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = count; i-- > 0;) {
            XWindowAttributes shown;
            if (!XGetWindowAttributes(display, children[i], &shown) ||
                shown.map_state != IsViewable)
                continue;
            const wxRect frame(shown.x, shown.y, shown.width + 2 * shown.border_width,
                               shown.height + 2 * shown.border_width);
            if (frame.Contains(inside)) {
                framed = frame;
                break;
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return framed;
}

} // namespace

bool SaveWindow(wxWindow* window, const wxString& folder, const wxString& name) {
    window->Raise();
    window->Refresh();
    Settle();
    // What the screen shows (a window's own DC cannot be read back under GTK 3), taken whole
    // and cut to the window.
    wxSize screenSize = wxGetDisplaySize();
    wxBitmap screenPicture(screenSize);
    {
        wxMemoryDC memory(screenPicture);
        wxScreenDC screen;
        memory.Blit(0, 0, screenSize.x, screenSize.y, &screen, 0, 0);
    }
    wxRect area = FramedRect(window).Intersect(wxRect(screenSize));
    wxString file = folder + "/" + name + ".png";
    bool saved = screenPicture.GetSubBitmap(area).SaveFile(file, wxBITMAP_TYPE_PNG);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.utf8_str().data());
    return saved;
}

int RunScreenshots(int argc, char** argv, std::span<const Screenshot> screenshots,
                   void (*prepare)(), wxApp* app) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Screenshot& screenshot : screenshots)
            std::printf("%s\n", screenshot.name);
        delete app;
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s --list | OUTPUT_FOLDER NAME\n", argv[0]);
        delete app;
        return 2;
    }
    wxApp::SetInstance(app);
    wxEntryStart(argc, argv);
    wxSetAssertHandler(PrintAssert);
    // Logged errors go to the output; a log window would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    prepare();
    int result = 2;
    for (const Screenshot& screenshot : screenshots)
        if (std::string(argv[2]) == screenshot.name) {
            bool saved = false;
            screenshot.take([&](wxWindow* shown) {
                saved = shown && SaveWindow(shown, argv[1], screenshot.name);
                return saved;
            });
            result = saved ? 0 : 1;
        }
    wxEntryCleanup();
    return result;
}
