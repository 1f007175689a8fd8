/*
 * Answers dialogs through the wxWidgets modal hook, which calls Enter before a dialog shows. Any
 * result but wxID_NONE closes the dialog unshown; wxID_NONE lets its modal loop run. Enter tries
 * the first scripted act, then the next box answer, and otherwise fails the test.
 */
#include "tests/support/dialog_script.h"

#include <wx/window.h>

DialogScript::DialogScript(std::initializer_list<int> boxAnswers) : m_answers(boxAnswers) {
    Register();
}

DialogScript::~DialogScript() {
    Unregister();
    EXPECT_TRUE(m_acts.empty()) << m_acts.size() << " scripted dialogs never opened";
}

std::vector<wxString> DialogScript::Told() const {
    std::vector<wxString> texts;
    for (const ShownBox& box : m_shown)
        texts.push_back(box.text);
    return texts;
}

int DialogScript::Run(wxDialog& dialog, std::function<void()> act) {
    m_acts.push_back([&dialog, act](wxDialog& opened) -> int {
        if (&opened != &dialog)
            return kOutOfTurn;
        WorkInside(dialog, act);
        return wxID_NONE;
    });
    return dialog.ShowModal();
}

int DialogScript::Enter(wxDialog* dialog) {
    const int result = m_acts.empty() ? kOutOfTurn : m_acts.front()(*dialog);
    // An act that does not fit stays first in line, so a message box that comes earlier does not
    // use it up.
    if (result != kOutOfTurn) {
        m_acts.pop_front();
        return result;
    }
    if (const auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        return AnswerBox({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
    ADD_FAILURE() << "dialog \"" << dialog->GetTitle() << "\" opened out of turn";
    return wxID_ABORT;
}

int DialogScript::AnswerBox(const ShownBox& box) {
    m_shown.push_back(box);
    if (m_answers.empty()) {
        ADD_FAILURE() << "nothing answered the box " << box.text;
        return wxID_CANCEL;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// The dialog's own queue is worked first by the modal loop it is about to enter.
void DialogScript::WorkInside(wxDialog& dialog, std::function<void()> act) {
    // Enter runs before the dialog is modal, so the act has to wait for the loop. It may close the
    // dialog itself, hence the IsModal check.
    dialog.CallAfter([&dialog, act] {
        act();
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
}

void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
