#pragma once
// The customizer's one modal property sheet. Under the pages one row holds the shown page's
// commands ("Apply", "Cancel") and the sheet's OK and Cancel; the sheet's OK runs the OK step
// of every page made so far, in page order, and a page can end the sheet with a result of its
// own.
#include <wx/propdlg.h>

#include <memory>
#include <vector>

class CConfigPage;
class wxBookCtrlEvent;

class CConfigSheet : public wxPropertySheetDialog {
public:
    CConfigSheet(const wxString& caption, wxWindow* parent, size_t firstPage);
    ~CConfigSheet() override;

    // The six pages, in tab order.
    void AddPages();

private:
    wxBookCtrlBase* CreateBookCtrl() override;
    void AddPage(CConfigPage* page);
    // Makes the page's window on its first showing, then tells the page it is shown.
    void ActivatePage(size_t index);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    // "Apply" runs the shown page's save; the page's "Cancel" has no handler, as it does
    // nothing.
    void OnApply(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    // Owned here: a page never shown has no window for its holder to destroy.
    std::vector<std::unique_ptr<CConfigPage>> m_pages;
    size_t m_nFirstPage;
};
