#pragma once
// The gun shop: the guns carried above the four the shop sells; one purchase a day, and
// every change goes into the record at once.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

class CKStallDoc;

class CDlgGunShop : public wxDialog {
public:
    CDlgGunShop(wxWindow* parent, CKStallDoc& doc);

private:
    void UpdateCashAndCoat();
    void FillLists();
    void UpdateGunButtons();
    void OnBuy(wxCommandEvent& event);
    void OnSell(wxCommandEvent& event);
    void OnDrop(wxCommandEvent& event);
    // Sells or drops guns of the selected row.
    void RemoveGuns(void (*rule)(CKStallDoc&, int));

    CKStallDoc& m_doc;
    wxButton* m_btnDrop;
    wxButton* m_btnSell;
    wxButton* m_btnBuy;
    wxListCtrl* m_listHolding;
    wxListCtrl* m_listSale;
    wxStaticText* m_staticCoat;
    wxStaticText* m_staticCash;
};
