#include "customizer/message_box.h"

#include "platform/gui/ui.h"

#include <wx/app.h>

int AppMessageBox(wxWindow* owner, const wxString& text, long style) {
    // The program is constructed without a name of its own, so this is its file's name.
    return ce::MessageBox(owner, text, wxTheApp->GetAppName(), style);
}
