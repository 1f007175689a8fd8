#include "game/ui/finances_dialog.h"

#include "game/rules/kstall_doc.h"
#include "game/rules/main_view_rules.h"
#include "game/ui/game_dialog.h"

#include <wx/xrc/xmlres.h>

CDlgFinances::CDlgFinances(wxWindow* parent, CKStallDoc& doc)
    : m_doc(doc), m_finances(doc, !doc.m_bCanBorrow) {
    LoadGameDialog(*this, parent, "138", wxSize(136, 162));
    m_staticTotal = XRCCTRL(*this, "1023", wxStaticText);
    m_staticDebt = XRCCTRL(*this, "1021", wxStaticText);
    m_staticDay = XRCCTRL(*this, "1027", wxStaticText);
    m_staticCash = XRCCTRL(*this, "1004", wxStaticText);
    m_staticBank = XRCCTRL(*this, "1019", wxStaticText);
    m_btnWithdraw = XRCCTRL(*this, "1014", wxButton);
    m_btnRepayDebt = XRCCTRL(*this, "1026", wxButton);
    m_btnDeposit = XRCCTRL(*this, "1010", wxButton);
    m_btnBorrow = XRCCTRL(*this, "1016", wxButton);

    m_finances.Open();
    UpdateFinances();

    Bind(wxEVT_BUTTON, &CDlgFinances::OnDeposit, this, XRCID("1010"));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnWithdraw, this, XRCID("1014"));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnBorrow, this, XRCID("1016"));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnRepayDebt, this, XRCID("1026"));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnOK, this, wxID_OK);
}

void CDlgFinances::UpdateFinances() {
    m_btnDeposit->Enable(m_finances.CanDeposit());
    m_btnWithdraw->Enable(m_finances.CanWithdraw());
    m_btnRepayDebt->Enable(m_finances.CanRepay());
    m_btnBorrow->Enable(m_finances.CanBorrow());
    m_staticDebt->SetLabel(MoneyText(m_finances.m_nDebt));
    m_staticBank->SetLabel(MoneyText(m_finances.m_nBank));
    m_staticCash->SetLabel(MoneyText(m_finances.m_nCash));
    m_staticTotal->SetLabel(MoneyText(m_finances.m_nTotal));
    m_staticDay->SetLabel(DayText(m_doc));
}

void CDlgFinances::OnDeposit(wxCommandEvent&) {
    m_finances.OnDeposit();
    UpdateFinances();
}

void CDlgFinances::OnWithdraw(wxCommandEvent&) {
    m_finances.OnWithdraw();
    UpdateFinances();
}

void CDlgFinances::OnBorrow(wxCommandEvent&) {
    m_finances.OnBorrow();
    UpdateFinances();
}

void CDlgFinances::OnRepayDebt(wxCommandEvent&) {
    m_finances.OnRepayDebt();
    UpdateFinances();
}

void CDlgFinances::OnOK(wxCommandEvent&) {
    m_finances.OnOK();
    EndModal(wxID_OK);
}
