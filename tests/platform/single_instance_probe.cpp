// A program that starts the way the customizer does, for the single-instance tests:
//   single_instance_probe serve READY RAISED   shows a window; writes READY once it is shown
//                                              and RAISED when a later start raises it, then ends
//   single_instance_probe hold READY           runs without a window until it is ended
//   single_instance_probe ask TRIES INTERVAL   ends 0 when a running copy came to the front,
//                                              1 when this start went on
#include "platform/gui/single_instance.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <fstream>

namespace {

void Touch(const wxString& path) {
    std::ofstream(path.ToStdString()) << "x";
}

class RaisedFrame : public wxFrame {
public:
    explicit RaisedFrame(const wxString& raisedFile)
        : wxFrame(nullptr, wxID_ANY, "probe"), m_raisedFile(raisedFile) {}
    void Raise() override {
        wxFrame::Raise();
        Touch(m_raisedFile);
        Close();
    }

private:
    wxString m_raisedFile;
};

} // namespace

// Outside the unnamed namespace: the wxGetApp that wxIMPLEMENT_APP defines would otherwise be
// an unused function of this file alone, which clang warns about.
class ProbeApp : public wxApp {
public:
    bool OnInit() override { return true; } // the arguments are read below
    int OnRun() override {
        wxString mode = argc > 1 ? argv[1] : "";
        ce::SingleInstance instance;
        if (mode == "ask") {
            long tries = 0, interval = 0;
            argv[2].ToLong(&tries);
            argv[3].ToLong(&interval);
            return instance.BringRunningCopyToFront(tries, interval) ? 0 : 1;
        }
        if (instance.BringRunningCopyToFront(1, 0))
            return 3;
        // Never outlives a test that went wrong.
        wxTimer deadline;
        deadline.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ExitMainLoop(); });
        deadline.StartOnce(30000);
        if (mode == "serve")
            (new RaisedFrame(argv[3]))->Show();
        wxString ready = argv[2];
        CallAfter([ready] { Touch(ready); });
        return wxApp::OnRun();
    }
};

wxIMPLEMENT_APP(ProbeApp);
