// Waits until a window manager has taken the X display named by DISPLAY, so that the windows
// of a test or a picture are placed by it from the first. Exits 0 once it has, 1 when none has
// after the seconds given (default 30): a window manager slow to start fails the run instead
// of hanging it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A running window manager names its own check window on the root window (EWMH).
bool HasWindowManager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &value);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (value)
        XFree(value);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool found = HasWindowManager(display);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        found = HasWindowManager(display);
    }
    XCloseDisplay(display);
    if (!found)
        std::fprintf(stderr, "no window manager took the display in %d s\n", seconds);
    return found ? 0 : 1;
}
