/*
 * Links the finance buttons and labels to m_finances, which holds the working amounts. Each money
 * button runs its rule there and then has UpdateFinances set the amounts and the button states
 * again from the same object.
 */
#include "game/ui/finances_dialog.h"

#include "game/rules/kstall_doc.h"
#include "game/rules/main_view_rules.h"
#include "game/ui/game_dialog.h"
#include "resources/game_finances_layout.h"

#include <wx/xrc/xmlres.h>

// The second argument is the document's borrow flag reversed, read once as the dialog is built.
CDlgFinances::CDlgFinances(wxWindow* parent, CKStallDoc& doc)
    : m_doc(doc), m_finances(doc, !doc.m_bCanBorrow) {
    LoadGameDialog(*this, parent, kFinancesDialog, wxSize(136, 162));
    m_staticTotal = XRCCTRL(*this, kFinancesTotalText, wxStaticText);
    m_staticDebt = XRCCTRL(*this, kFinancesDebtText, wxStaticText);
    m_staticDay = XRCCTRL(*this, kFinancesDayText, wxStaticText);
    m_staticCash = XRCCTRL(*this, kFinancesCashText, wxStaticText);
    m_staticBank = XRCCTRL(*this, kFinancesBankText, wxStaticText);
    m_btnWithdraw = XRCCTRL(*this, kWithdrawButton, wxButton);
    m_btnRepayDebt = XRCCTRL(*this, kRepayButton, wxButton);
    m_btnDeposit = XRCCTRL(*this, kDepositButton, wxButton);
    m_btnBorrow = XRCCTRL(*this, kBorrowButton, wxButton);

    // The first update reads the amounts and the Can checks, so the rules are opened before it.
    m_finances.Open();
    UpdateFinances();

    Bind(wxEVT_BUTTON, &CDlgFinances::OnDeposit, this, XRCID(kDepositButton));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnWithdraw, this, XRCID(kWithdrawButton));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnBorrow, this, XRCID(kBorrowButton));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnRepayDebt, this, XRCID(kRepayButton));
    Bind(wxEVT_BUTTON, &CDlgFinances::OnOK, this, wxID_OK);
}

// Sets the four buttons together, because one action can change what another allows.
void CDlgFinances::UpdateFinances() {
    m_btnDeposit->Enable(m_finances.CanDeposit());
    m_btnWithdraw->Enable(m_finances.CanWithdraw());
    m_btnRepayDebt->Enable(m_finances.CanRepay());
    m_btnBorrow->Enable(m_finances.CanBorrow());
    m_staticDebt->SetLabel(MoneyText(m_finances.m_nDebt));
    m_staticBank->SetLabel(MoneyText(m_finances.m_nBank));
    m_staticCash->SetLabel(MoneyText(m_finances.m_nCash));
    m_staticTotal->SetLabel(MoneyText(m_finances.m_nTotal));
    // The day comes from the document, not from the working amounts.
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

// Has the rules write the amounts back before the dialog closes. Cancel has no handler here, so it
// takes the dialog's default close and this step does not run.
void CDlgFinances::OnOK(wxCommandEvent&) {
    m_finances.OnOK();
    EndModal(wxID_OK);
}
