#pragma once
// Answers every modal dialog shown while the object lives from a script, records each
// message box's text, caption and buttons, and never lets a window block a test.
#include <wx/modalhook.h>
#include <wx/string.h>

#include <deque>
#include <vector>

struct ShownBox {
    wxString text;
    wxString caption;
    long style = 0; // wxWidgets style of the box
};

class ScriptedMessageBoxes : public wxModalDialogHook {
public:
    // answers: wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL ... in the order the boxes come.
    // A box with no answer left is closed with wxID_CANCEL and counted as unexpected.
    explicit ScriptedMessageBoxes(std::initializer_list<int> answers = {});
    ~ScriptedMessageBoxes() override;

    void Answer(int answer) { m_answers.push_back(answer); }
    const std::vector<ShownBox>& shown() const { return m_shown; }
    int unexpected() const { return m_unexpected; }
    // Dialogs other than message boxes are left to the test: return wxID_NONE to show them.
    void AnswerOtherDialogsWith(int answer) { m_otherAnswer = answer; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::deque<int> m_answers;
    std::vector<ShownBox> m_shown;
    int m_unexpected = 0;
    int m_otherAnswer = wxID_NONE;
};
