#pragma once
// Finances: the bank and the loan shark, worked on a copy of the money that Done writes back
// and Cancel throws away, a loan taken included.
#include "game/rules/finances.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

class CKStallDoc;

class CDlgFinances : public wxDialog {
public:
    CDlgFinances(wxWindow* parent, CKStallDoc& doc);

private:
    void UpdateFinances();
    void OnDeposit(wxCommandEvent& event);
    void OnWithdraw(wxCommandEvent& event);
    void OnBorrow(wxCommandEvent& event);
    void OnRepayDebt(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CKStallDoc& m_doc;
    CFinances m_finances;
    wxStaticText* m_staticTotal;
    wxStaticText* m_staticDebt;
    wxStaticText* m_staticDay;
    wxStaticText* m_staticCash;
    wxStaticText* m_staticBank;
    wxButton* m_btnWithdraw;
    wxButton* m_btnRepayDebt;
    wxButton* m_btnDeposit;
    wxButton* m_btnBorrow;
};
