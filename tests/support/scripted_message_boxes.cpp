#include "tests/support/scripted_message_boxes.h"

#include <wx/msgdlg.h>

ScriptedMessageBoxes::ScriptedMessageBoxes(std::initializer_list<int> answers)
    : m_answers(answers) {
    Register();
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    Unregister();
}

int ScriptedMessageBoxes::Enter(wxDialog* dialog) {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (!box)
        return m_otherAnswer;
    m_shown.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
    if (m_answers.empty()) {
        ++m_unexpected;
        return wxID_CANCEL;
    }
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedMessageBoxes::Exit(wxDialog*) {}
