/*
 * Answers the game rules' questions with the real dialogs, and gives the tests small helpers to
 * press, move and read controls. The dialogs and message boxes are opened without a parent window.
 */
#include "tests/game/ui/dialog_host.h"

#include "game/ui/cop_chase_dialog.h"
#include "game/ui/quantity_dialogs.h"
#include "game/ui/travel_dialogs.h"
#include "platform/gui/ui.h"

#include <wx/msgdlg.h>

void DialogHost::MessageBox(const std::wstring& text) {
    ce::MessageBox(nullptr, text, "Kerbstall", ce::MB_OK);
}

// Any answer other than Yes counts as no.
bool DialogHost::AskYesNo(const std::wstring& text) {
    return ce::MessageBox(nullptr, text, "Kerbstall", ce::MB_YESNO) == ce::IDYES;
}

std::optional<int> DialogHost::AskQuantity(const QuantityRequest& request) {
    return AskQuantityDialog(nullptr, request);
}

std::optional<std::wstring> DialogHost::EnterName(const std::wstring& name,
                                                  const std::wstring& rank) {
    return AskPlayerName(nullptr, name, rank);
}

void DialogHost::RunCopChase(CKStallDoc& doc, int nCops) {
    // The result of ShowModal is dropped, because the chase leaves its outcome in doc.
    CDlgCopChase(nullptr, doc, nCops).ShowModal();
}

void ClickId(wxWindow& dialog, const char* id) {
    Click(Find<wxWindow>(dialog, id));
}

wxString Label(wxWindow& dialog, const char* id) {
    return Find<wxWindow>(dialog, id)->GetLabel();
}

void Slide(wxSlider* slider, int position) {
    // SetValue moves the slider without sending an event, so the event a player's drag would cause
    // is sent by hand.
    slider->SetValue(position);
    wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
    moved.SetEventObject(slider);
    moved.SetInt(position);
    slider->ProcessWindowEvent(moved);
}

void SelectRow(wxListCtrl* list, long row) {
    // The last argument is the mask: only the selected state of this row is changed.
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Reads the cells as text, row by row in the order shown; an empty list gives an empty vector.
std::vector<std::vector<wxString>> Rows(const wxListCtrl* list) {
    std::vector<std::vector<wxString>> rows;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        std::vector<wxString> cells;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            cells.push_back(list->GetItemText(row, column));
        rows.push_back(cells);
    }
    return rows;
}
