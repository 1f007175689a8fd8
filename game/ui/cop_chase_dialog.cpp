#include "game/ui/cop_chase_dialog.h"

#include "game/rules/kstall_doc.h"
#include "game/ui/game_dialog.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>

CDlgCopChase::CDlgCopChase(wxWindow* parent, CKStallDoc& doc, int nCops)
    : m_doc(doc), m_chase(*this, doc, nCops) {
    LoadGameDialog(*this, parent, "137", wxSize(136, 92));
    m_ctlGuns = XRCCTRL(*this, "1059", wxStaticText);
    m_ctlHealthBar = XRCCTRL(*this, "1029", CHealthBar);
    m_btnFight = XRCCTRL(*this, "1013", wxButton);
    m_staticHealth = XRCCTRL(*this, "1057", wxStaticText);
    m_staticHeader = XRCCTRL(*this, "1063", wxStaticText);
    // Only the three buttons end the chase: Escape and the window's close do nothing.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        else
            event.Skip();
    });

    m_chase.Open();
    m_btnFight->Enable(m_chase.CanFight());
    m_ctlGuns->SetLabel(wxString::Format("%d", m_doc.m_nGuns));
    ShowChase();

    Bind(wxEVT_BUTTON, &CDlgCopChase::OnRun, this, XRCID("1009"));
    Bind(wxEVT_BUTTON, &CDlgCopChase::OnFight, this, XRCID("1013"));
    Bind(wxEVT_BUTTON, &CDlgCopChase::OnStay, this, XRCID("1018"));
}

void CDlgCopChase::ShowChase() {
    m_staticHeader->SetLabel(m_chase.Header());
    m_staticHealth->SetLabel(wxString::Format("%d", m_doc.m_nHealth));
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
