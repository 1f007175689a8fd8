#pragma once
// Scripts every modal window a GUI test meets, so that no test ever waits on one: message
// boxes are answered and recorded, every other dialog is worked by the act scripted for it,
// inside its own modal loop, as a user would work it. One script lives per test.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

class wxWindow;

struct ShownBox {
    wxString text;
    wxString caption;
    long style = 0; // wxWidgets style of the box
};

class DialogScript : public wxModalDialogHook {
public:
    // boxAnswers: wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL ... in the order the boxes come.
    explicit DialogScript(std::initializer_list<int> boxAnswers = {});
    // Fails the test for every scripted dialog that never opened.
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The answer to the next message box. A box with no answer left fails the test and is
    // closed with wxID_CANCEL.
    void Answer(int answer) { m_answers.push_back(answer); }
    // Every message box shown so far, and their texts.
    const std::vector<ShownBox>& shown() const { return m_shown; }
    std::vector<wxString> Told() const;
    // The boxes shown so far, which shown() then forgets: one round of a test's cases.
    std::vector<ShownBox> TakeShown() { return std::exchange(m_shown, {}); }

    // The next dialog to open is of that class: act works it inside its modal loop, and a
    // dialog act left open ends with wxID_ABORT. A dialog opened out of turn fails the test
    // and ends at once with wxID_ABORT. Message boxes meanwhile take the answers above,
    // unless Dialog is a message box class, whose act then works the next box.
    template <class Dialog> void Next(std::function<void(Dialog&)> act) {
        m_acts.push_back([act](wxDialog& opened) -> int {
            auto* dialog = dynamic_cast<Dialog*>(&opened);
            if (!dialog || IsOtherThanBox<Dialog>(opened))
                return kOutOfTurn;
            WorkInside(*dialog, [act, dialog] { act(*dialog); });
            return wxID_NONE;
        });
    }
    // The next dialog to open is of that class and never shows: answer sets it up as a user
    // would have left it and returns the button that closes it.
    template <class Dialog> void Close(std::function<int(Dialog&)> answer) {
        m_acts.push_back([answer](wxDialog& opened) -> int {
            auto* dialog = dynamic_cast<Dialog*>(&opened);
            return dialog ? answer(*dialog) : kOutOfTurn;
        });
    }
    // The scripted dialogs that have not opened yet.
    std::size_t Pending() const { return m_acts.size(); }
    // Shows dialog modally with act worked inside and returns its result.
    int Run(wxDialog& dialog, std::function<void()> act);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    static constexpr int kOutOfTurn = -1;
    template <class Dialog> static bool IsOtherThanBox(wxDialog& opened) {
        return !std::is_base_of_v<wxMessageDialogBase, Dialog> &&
               dynamic_cast<wxMessageDialogBase*>(&opened);
    }
    static void WorkInside(wxDialog& dialog, std::function<void()> act);
    int AnswerBox(const ShownBox& box);

    std::deque<int> m_answers;
    std::vector<ShownBox> m_shown;
    std::deque<std::function<int(wxDialog&)>> m_acts;
};

// Sends a button's click event as the button itself would.
void Click(wxWindow* button);

// The first shown top-level window of that class.
template <class Window> Window* FindTopLevel() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window); found && found->IsShown())
            return found;
    return nullptr;
}

// Test messages show wxWidgets texts as text.
inline void PrintTo(const wxString& text, std::ostream* out) {
    *out << '"' << text.utf8_str().data() << '"';
}
