/*
 * Routes message boxes and event pumping to whichever interface is installed, starting with a
 * default object that shows no windows.
 */
#include "platform/user_interface.h"

#include "platform/text.h"

#include <cstdio>

namespace ce {
namespace {

UserInterface g_noWindows;
// Never null, since SetUserInterface swaps null for the default; the functions below dereference
// it unchecked.
UserInterface* g_userInterface = &g_noWindows;

} // namespace

int UserInterface::MessageBox(const std::wstring& text, const std::wstring& caption, long) {
    std::fprintf(stderr, "unanswered box \"%s\": %s\n", ToUtf8Text(caption).c_str(),
                 ToUtf8Text(text).c_str());
    // Returned whatever the style, so even a box offering only OK or Yes and No can answer
    // IDCANCEL.
    return IDCANCEL;
}

std::unique_ptr<ProgressWindow> UserInterface::ShowProgress(const std::wstring&, int, int) {
    return nullptr;
}

void SetUserInterface(UserInterface* userInterface) {
    g_userInterface = userInterface ? userInterface : &g_noWindows;
}

UserInterface& GetUserInterface() {
    return *g_userInterface;
}

int MessageBox(const std::wstring& text, const std::wstring& caption, long style) {
    return g_userInterface->MessageBox(text, caption, style);
}

void PumpPendingEvents() {
    g_userInterface->PumpPendingEvents();
}

} // namespace ce
