/*
 * Three modal dialogs each take one answer: a destination, a starting district or a name. The two
 * list dialogs fill their rows from the document and preselect the first; OnOK stores the choice
 * before it ends the dialog, so their getters count only after wxID_OK. AskPlayerName runs the
 * name dialog from start to end and returns its text.
 */
#include "game/ui/travel_dialogs.h"

#include "game/rules/kstall_doc.h"
#include "game/rules/travel.h"
#include "game/ui/game_dialog.h"
#include "resources/game_travel_layout.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

CDlgJet::CDlgJet(wxWindow* parent, const CKStallDoc& doc) : m_rows(JetDestinations(doc)) {
    LoadGameDialog(*this, parent, kJetDialog, wxSize(136, 152));
    m_listDistricts = XRCCTRL(*this, kDistrictList, wxListBox);
    XRCCTRL(*this, kLocationText, wxStaticText)->SetLabel(JetLocationText(doc));
    // Rows are added in the order of m_rows, so a row number indexes it: with m_rows {0, 2, 3},
    // row 1 shows district 2, and OnOK stores 2.
    for (int district : m_rows)
        m_listDistricts->Append(doc.m_aDistrict[district].strName);
    m_listDistricts->SetSelection(0);
    Bind(wxEVT_BUTTON, &CDlgJet::OnOK, this, wxID_OK);
}

void CDlgJet::OnOK(wxCommandEvent&) {
    const int row = m_listDistricts->GetSelection();
    // With no row selected the click does nothing and the dialog stays open.
    if (row == wxNOT_FOUND)
        return;
    m_nDestination = m_rows[row];
    EndModal(wxID_OK);
}

CDlgNewGame::CDlgNewGame(wxWindow* parent, const CKStallDoc& doc) {
    LoadGameDialog(*this, parent, kNewGameDialog, wxSize(136, 152));
    m_listDistricts = XRCCTRL(*this, kDistrictList, wxListBox);
    // Every district is listed in order, so the row number is the district's index and needs no
    // table like CDlgJet's.
    for (const DistrictInfo& district : doc.m_aDistrict)
        m_listDistricts->Append(district.strName);
    m_listDistricts->SetSelection(0);
    XRCCTRL(*this, "wxID_CANCEL", wxButton)->SetLabel(NewGameCancelText(doc.m_bGameOver));
    Bind(wxEVT_BUTTON, &CDlgNewGame::OnOK, this, wxID_OK);
}

void CDlgNewGame::OnOK(wxCommandEvent&) {
    const int row = m_listDistricts->GetSelection();
    if (row == wxNOT_FOUND)
        return;
    m_nDistrict = row;
    EndModal(wxID_OK);
}

CDlgEnterName::CDlgEnterName(wxWindow* parent, const wxString& name, const wxString& rank) {
    LoadGameDialog(*this, parent, kEnterNameDialog, wxSize(136, 74));
    m_editName = XRCCTRL(*this, kPlayerNameEdit, wxTextCtrl);
    m_editName->ChangeValue(name);
    XRCCTRL(*this, kRankText, wxStaticText)->SetLabel(rank);
    // The phone raised its soft keyboard here: the edit takes the keys, ready to be typed over.
    m_editName->SetFocus();
    m_editName->SelectAll();
}

std::optional<std::wstring> AskPlayerName(wxWindow* parent, const std::wstring& name,
                                          const std::wstring& rank) {
    CDlgEnterName dialog(parent, name, rank);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // The name is read from the edit itself, so it must be taken while the dialog still exists.
    return dialog.GetName().ToStdWstring();
}
