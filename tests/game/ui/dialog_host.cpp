#include "tests/game/ui/dialog_host.h"

#include "game/ui/cop_chase_dialog.h"
#include "game/ui/quantity_dialogs.h"
#include "game/ui/travel_dialogs.h"
#include "platform/ui.h"

#include <wx/msgdlg.h>

void DialogHost::MessageBox(const std::wstring& text) {
    ce::MessageBox(nullptr, text, "Kerbstall", ce::MB_OK);
}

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
    CDlgCopChase(nullptr, doc, nCops).ShowModal();
}

DialogScript::~DialogScript() {
    Unregister();
    EXPECT_TRUE(m_acts.empty()) << m_acts.size() << " scripted dialogs never opened";
}

int DialogScript::Run(wxDialog& dialog, std::function<void()> act) {
    m_acts.push_back([&dialog, act](wxDialog& opened) {
        if (&opened == &dialog)
            Act(dialog, act);
        return &opened == &dialog;
    });
    return dialog.ShowModal();
}

int DialogScript::Enter(wxDialog* dialog) {
    if (dynamic_cast<wxMessageDialogBase*>(dialog))
        return wxID_NONE;
    if (m_acts.empty() || !m_acts.front()(*dialog)) {
        ADD_FAILURE() << "dialog \"" << dialog->GetTitle() << "\" opened out of turn";
        return wxID_ABORT;
    }
    m_acts.pop_front();
    return wxID_NONE;
}

// The dialog's own queue is worked first by the modal loop it is about to enter.
void DialogScript::Act(wxDialog& dialog, std::function<void()> act) {
    dialog.CallAfter([&dialog, act] {
        act();
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
}

std::vector<wxString> GuiGame::Told() const {
    std::vector<wxString> texts;
    for (const ShownBox& box : boxes.shown())
        texts.push_back(box.text);
    return texts;
}

void ClickId(wxWindow& dialog, const char* id) {
    Click(Find<wxWindow>(dialog, id));
}

wxString Label(wxWindow& dialog, const char* id) {
    return Find<wxWindow>(dialog, id)->GetLabel();
}

void Slide(wxSlider* slider, int position) {
    slider->SetValue(position);
    wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
    moved.SetEventObject(slider);
    moved.SetInt(position);
    slider->ProcessWindowEvent(moved);
}

void SelectRow(wxListCtrl* list, long row) {
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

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
