#pragma once
// One running copy of a program file per device: a second start asks the running copy to
// bring its window to the front and then ends.
#include <wx/event.h>
#include <wx/modalhook.h>

#include <memory>
#include <vector>

class wxSingleInstanceChecker;
class wxSocketEvent;
class wxSocketServer;

namespace ce {

// The running copy keeps track of its modal windows, so that it raises the one on top.
class SingleInstance : public wxEvtHandler, private wxModalDialogHook {
public:
    // Keyed by the running program file, in the device.
    SingleInstance();
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a running copy brought its window to the front on this start's request, made
    // up to tries times, intervalMs apart; this start should then end. False when no other
    // copy runs, or none answered: this copy then answers later starts itself.
    bool BringRunningCopyToFront(int tries, int intervalMs);

private:
    bool AskRunningCopy();
    void Serve();
    void OnConnection(wxSocketEvent& event);
    bool RaiseTopWindow();
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

    wxString m_socketPath;
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    wxSocketServer* m_server = nullptr;    // ended with Destroy, as sockets are
    std::vector<wxDialog*> m_modalWindows; // in the order they opened
};

} // namespace ce
