#include "customizer/message_box.h"

#include "platform/gui/ui.h"

#include <wx/app.h>

int AppMessageBox(wxWindow* owner, const wxString& text, long style) {
    // The program is constructed without a name of its own, so this is its file's name.
    return ce::MessageBox(owner, text, wxTheApp->GetAppName(), style);
}

bool CheckSettingsWritten(wxWindow* owner, bool written) {
    if (!written)
        AppMessageBox(owner, "Unable to save the settings.\nThe settings file was left as it was.",
                      ce::MB_OK);
    return written;
}
