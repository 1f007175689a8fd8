/*
 * Shows one police chase as a modal dialog. The rules object m_chase decides what each button does
 * and tells by its return value whether the chase is over; the dialog then closes with wxID_OK
 * however it ended, so the result code does not tell the outcome.
 */
#include "game/ui/cop_chase_dialog.h"

#include "game/rules/kstall_doc.h"
#include "game/ui/game_dialog.h"
#include "resources/game_cop_chase_layout.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>

CDlgCopChase::CDlgCopChase(wxWindow* parent, CKStallDoc& doc, int nCops)
    : m_doc(doc), m_chase(*this, doc, nCops) {
    LoadGameDialog(*this, parent, kCopChaseDialog, wxSize(136, 92));
    m_ctlGuns = XRCCTRL(*this, kChaseGunsText, wxStaticText);
    m_ctlHealthBar = XRCCTRL(*this, kChaseHealthBar, CHealthBar);
    m_btnFight = XRCCTRL(*this, kFightButton, wxButton);
    m_staticHealth = XRCCTRL(*this, kChaseHealthText, wxStaticText);
    m_staticHeader = XRCCTRL(*this, kChaseHeaderText, wxStaticText);
    // Only the three buttons end the chase: Escape and the window's close do nothing.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        // A close that cannot be vetoed goes on to the default handling.
        if (event.CanVeto())
            event.Veto();
        else
            event.Skip();
    });

    // Comes after the control lookups, since the rules can call back into ShowChase, which uses
    // those pointers.
    m_chase.Open();
    m_btnFight->Enable(m_chase.CanFight());
    m_ctlGuns->SetLabel(wxString::Format("%d", m_doc.m_nGuns));
    ShowChase();

    Bind(wxEVT_BUTTON, &CDlgCopChase::OnRun, this, XRCID(kRunButton));
    Bind(wxEVT_BUTTON, &CDlgCopChase::OnFight, this, XRCID(kFightButton));
    Bind(wxEVT_BUTTON, &CDlgCopChase::OnStay, this, XRCID(kStayButton));
}

void CDlgCopChase::ShowChase() {
    m_staticHeader->SetLabel(m_chase.Header());
    m_staticHealth->SetLabel(wxString::Format("%d", m_doc.m_nHealth));
    // The number shows the health as it is, while the bar is held to its range: a health of -5
    // reads -5 beside a bar at 0.
    m_ctlHealthBar->SetValue(std::clamp(m_doc.m_nHealth, 0, m_ctlHealthBar->GetRange()));
}

void CDlgCopChase::EndWhen(bool over) {
    if (over)
        EndModal(wxID_OK);
}

void CDlgCopChase::OnRun(wxCommandEvent&) {
    EndWhen(m_chase.OnRun());
}

void CDlgCopChase::OnFight(wxCommandEvent&) {
    EndWhen(m_chase.OnFight());
}

void CDlgCopChase::OnStay(wxCommandEvent&) {
    EndWhen(m_chase.OnStay());
}
