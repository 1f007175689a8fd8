#include "platform/gui/single_instance.h"

#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/text.h"

#include <wx/dialog.h>
#include <wx/snglinst.h>
#include <wx/socket.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <filesystem>
#include <functional>

namespace ce {

namespace {

constexpr char kRaised = '1';
constexpr char kNoWindow = '0';

// The lock and the socket live in the device itself, as the registry's locks do: whoever
// starts the program, from whatever session, finds the copy that runs on this device.
wxString InstanceFolder() {
    return wxString::FromUTF8(std::filesystem::absolute(DeviceRoot()).string());
}

// Short enough for a socket path, and the same for every start of this program file.
wxString InstanceName() {
    return wxString::Format("ce-instance-%zx",
                            std::hash<std::string>{}(ToUtf8Text(GetModuleFileName())));
}

// Without a modal window, the newest shown top-level window.
wxTopLevelWindow* NewestShownWindow() {
    wxTopLevelWindow* newest = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* topLevel = wxDynamicCast(window, wxTopLevelWindow);
            topLevel && topLevel->IsShown())
            newest = topLevel;
    return newest;
}

void RemoveSocketFile(const wxString& path) {
    std::error_code ignored;
    std::filesystem::remove(path.ToStdString(), ignored);
}

} // namespace

SingleInstance::SingleInstance()
    : m_socketPath(InstanceFolder() + "/" + InstanceName() + ".sock"),
      m_checker(
          std::make_unique<wxSingleInstanceChecker>(InstanceName() + ".lock", InstanceFolder())) {}

SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->Destroy();
        RemoveSocketFile(m_socketPath);
    }
}

bool SingleInstance::BringRunningCopyToFront(int tries, int intervalMs) {
    if (m_checker->IsAnotherRunning()) {
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (attempt > 0)
                wxMilliSleep(intervalMs);
            if (AskRunningCopy())
                return true;
        }
        return false;
    }
    Serve();
    return false;
}

bool SingleInstance::AskRunningCopy() {
    wxUNIXaddress address;
    address.Filename(m_socketPath);
    wxSocketClient client(wxSOCKET_BLOCK);
    client.SetTimeout(2);
    if (!client.Connect(address, true))
        return false;
    char answer = kNoWindow;
    client.Read(&answer, 1);
    return client.LastCount() == 1 && answer == kRaised;
}

void SingleInstance::Serve() {
    // This copy holds the lock, so a socket left there belongs to a copy that has ended.
    RemoveSocketFile(m_socketPath);
    wxUNIXaddress address;
    address.Filename(m_socketPath);
    m_server = new wxSocketServer(address, wxSOCKET_NOWAIT);
    if (!m_server->IsOk()) {
        m_server->Destroy();
        m_server = nullptr;
        return;
    }
    m_server->SetEventHandler(*this);
    m_server->SetNotify(wxSOCKET_CONNECTION_FLAG);
    m_server->Notify(true);
    Bind(wxEVT_SOCKET, &SingleInstance::OnConnection, this);
    Register();
}

int SingleInstance::Enter(wxDialog* dialog) {
    m_modalWindows.push_back(dialog);
    return wxID_NONE;
}

void SingleInstance::Exit(wxDialog* dialog) {
    std::erase(m_modalWindows, dialog);
}

bool SingleInstance::RaiseTopWindow() {
    // The last modal window opened is the one on top: the sheet, a box or the file browser
    // over it, or a box alone. A message box of the toolkit's own is a window of GTK's that
    // the list of wx windows does not show.
    wxTopLevelWindow* top = m_modalWindows.empty() ? NewestShownWindow() : m_modalWindows.back();
    if (!top)
        return false;
    top->Iconize(false);
    top->Raise();
    return true;
}

void SingleInstance::OnConnection(wxSocketEvent&) {
    wxSocketBase* connection = m_server->Accept(false);
    if (!connection)
        return;
    // Until a window is shown the asking start hears no and tries again.
    char answer = RaiseTopWindow() ? kRaised : kNoWindow;
    connection->Write(&answer, 1);
    connection->Destroy();
}

} // namespace ce
