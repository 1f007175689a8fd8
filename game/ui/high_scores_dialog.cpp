#include "game/ui/high_scores_dialog.h"

#include "game/rules/high_scores.h"
#include "game/ui/game_dialog.h"
#include "resources/game_high_scores_layout.h"

#include <wx/xrc/xmlres.h>

CDlgHighScores::CDlgHighScores(wxWindow* parent, CGameHost& host, int nSelect) : m_host(host) {
    LoadGameDialog(*this, parent, kHighScoresDialog, wxSize(136, 178));
    m_listScores = XRCCTRL(*this, kScoresList, wxListCtrl);
    FitToClientArea(*this, {m_listScores});
    AddColumns(*m_listScores, {{"Name", wxLIST_FORMAT_LEFT},
                               {"Money", wxLIST_FORMAT_RIGHT, "-2147483648"},
                               {"Alive", wxLIST_FORMAT_CENTRE, "Yes"}});
    int slot = 0;
    for (const HighScore& score : HighScoreRows())
        AppendRow(*m_listScores, slot++,
                  {score.strName, wxString::Format("%d", score.nMoney), score.strAlive});
    // The new result gets the selection mark, the focus of the list, and is brought into view;
    // it is not selected, so nothing about it looks picked for an action.
    if (nSelect >= 0 && nSelect < m_listScores->GetItemCount()) {
        m_listScores->SetItemState(nSelect, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        m_listScores->EnsureVisible(nSelect);
    }
    Bind(wxEVT_BUTTON, &CDlgHighScores::OnClear, this, XRCID(kClearScoresButton));
}

void CDlgHighScores::OnClear(wxCommandEvent&) {
    if (ClearHighScores(m_host))
        m_listScores->DeleteAllItems();
}
