#pragma once
// The game's property sheets (Options, About), filling the phone's screen. A page must take
// its values before it can be left or the sheet confirmed; on OK every page takes its values,
// in page order.
#include <wx/propdlg.h>

class wxBookCtrlEvent;

class CGameSheet : public wxPropertySheetDialog {
public:
    explicit CGameSheet(wxWindow* parent);

    void AddPage(wxWindow* page, const wxString& caption);
    int ShowModal() override;

private:
    void AddButtonRow();
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnOK(wxCommandEvent& event);
};
