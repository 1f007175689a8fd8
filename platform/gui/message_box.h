#pragma once
// The device's message box, sized for the phone: never wider than the phone's screen less a
// margin on either side, its text wrapped to that width, its buttons in one row, with the
// icon its style asks for. It is a wxMessageDialogBase, so the modal-dialog hook of the tests
// sees its text, caption and style as of any message box.
#include <wx/msgdlg.h>

namespace ce {

class PhoneMessageBox : public wxMessageDialogBase {
public:
    // style: wxWidgets' buttons (wxOK, wxYES_NO, wxCANCEL) and icon (wxICON_...).
    PhoneMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style);

private:
    wxSizer* MakeButtonRow(int width);
};

} // namespace ce
