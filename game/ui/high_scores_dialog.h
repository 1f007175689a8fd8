#pragma once
// The high-score list, best first, with one row marked at the end of a game; Clear erases it.
#include <wx/dialog.h>
#include <wx/listctrl.h>

class CGameHost;

class CDlgHighScores : public wxDialog {
public:
    // nSelect: the row to mark, -1 for none. Clear asks through host.
    CDlgHighScores(wxWindow* parent, CGameHost& host, int nSelect = -1);

private:
    void OnClear(wxCommandEvent& event);

    CGameHost& m_host;
    wxListCtrl* m_listScores;
};
