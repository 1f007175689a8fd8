#include "customizer/message_box.h"

#include "engine/settings_edit.h"
#include "platform/gui/ui.h"

#include <wx/app.h>

int AppMessageBox(wxWindow* owner, const wxString& text, long style) {
    // The program is constructed without a name of its own, so this is its file's name.
    return ce::MessageBox(owner, text, wxTheApp->GetAppName(), style);
}

bool CheckSettingsWritten(wxWindow* owner, bool written) {
    if (!written)
        AppMessageBox(owner, kSettingsNotSavedText, ce::MB_OK);
    return written;
}
