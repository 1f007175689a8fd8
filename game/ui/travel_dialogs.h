#pragma once
// The districts to travel to or start a new game in, and the name of a player who made the
// high-score list.
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>
#include <vector>

class CKStallDoc;

class CDlgJet : public wxDialog {
public:
    CDlgJet(wxWindow* parent, const CKStallDoc& doc);

    // After wxID_OK, the district chosen.
    int GetDestination() const { return m_nDestination; }

private:
    void OnOK(wxCommandEvent& event);

    wxListBox* m_listDistricts;
    std::vector<int> m_rows; // the district of each row
    int m_nDestination = 0;
};

class CDlgNewGame : public wxDialog {
public:
    // Cancel reads Exit once a game has ended.
    CDlgNewGame(wxWindow* parent, const CKStallDoc& doc);

    // After wxID_OK, the district to start in.
    int GetDistrict() const { return m_nDistrict; }

private:
    void OnOK(wxCommandEvent& event);

    wxListBox* m_listDistricts;
    int m_nDistrict = 0;
};

class CDlgEnterName : public wxDialog {
public:
    CDlgEnterName(wxWindow* parent, const wxString& name, const wxString& rank);

    wxString GetName() const { return m_editName->GetValue(); }

private:
    wxTextCtrl* m_editName;
};

// The name confirmed with Continue, any text included; nothing when the dialog was closed.
std::optional<std::wstring> AskPlayerName(wxWindow* parent, const std::wstring& name,
                                          const std::wstring& rank);
