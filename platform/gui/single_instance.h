#pragma once
// One running copy of a program file per device: a second start asks the running copy to
// bring its window to the front and then ends.
#include <wx/event.h>

#include <memory>

class wxSingleInstanceChecker;
class wxSocketEvent;
class wxSocketServer;

namespace ce {

class SingleInstance : public wxEvtHandler {
public:
    // Keyed by the running program file and the device root.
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

    wxString m_socketPath;
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    wxSocketServer* m_server = nullptr; // ended with Destroy, as sockets are
};

} // namespace ce
