#include "game/ui/high_scores_dialog.h"

#include "game/rules/high_scores.h"
#include "game/ui/game_dialog.h"

#include <wx/xrc/xmlres.h>

CDlgHighScores::CDlgHighScores(wxWindow* parent, CGameHost& host, int nSelect) : m_host(host) {
    LoadGameDialog(*this, parent, "140", wxSize(138, 178));
    m_listScores = XRCCTRL(*this, "1003", wxListCtrl);
    AddColumns(*m_listScores, {{"Name", wxLIST_FORMAT_LEFT, 110},
                               {"Money", wxLIST_FORMAT_RIGHT, 75},
                               {"Alive", wxLIST_FORMAT_CENTRE, 38}});
    int slot = 0;
    for (const HighScore& score : HighScoreRows())
        AppendRow(*m_listScores, slot++,
                  {score.strName, wxString::Format("%d", score.nMoney), score.strAlive});
    // The mark is the focus, not a selection: the row stands out without being highlighted.
    if (nSelect >= 0 && nSelect < m_listScores->GetItemCount()) {
        m_listScores->SetItemState(nSelect, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        m_listScores->EnsureVisible(nSelect);
    }
    Bind(wxEVT_BUTTON, &CDlgHighScores::OnClear, this, XRCID("1017"));
}

void CDlgHighScores::OnClear(wxCommandEvent&) {
    if (ClearHighScores(m_host))
        m_listScores->DeleteAllItems();
}
