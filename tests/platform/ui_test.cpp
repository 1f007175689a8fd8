/*
 * Runs the window-side user interface against a live wxApp: message boxes, the event pump, the
 * wait cursor and the lookup of the main window. A DialogScript has to be in place before a box is
 * opened, as it supplies the answer that a user would give. One message box test compares the
 * style and text asked for, the other measures the real dialog from inside a handler. The
 * remaining tests depend on when wxWidgets runs queued calls and deletes windows.
 */
#include "platform/gui/ui.h"

#include "tests/support/dialog_script.h"
#include "tests/support/screen_fit.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// Joins two sets of constants: style and returned are the ce values a caller uses, while answer,
// buttons and icon are the wxWidgets ones the box is built with.
struct BoxCase {
    long style;
    int answer;
    int returned;
    long buttons;
    long icon;
};

TEST(MessageBox, ShowsTheButtonsOfItsStyleAndReturnsThePressedOne) {
    const BoxCase cases[] = {
        {ce::MB_OK, wxID_OK, ce::IDOK, wxOK, wxICON_NONE},
        {ce::MB_YESNO, wxID_YES, ce::IDYES, wxYES_NO, wxICON_NONE},
        {ce::MB_YESNO, wxID_NO, ce::IDNO, wxYES_NO, wxICON_NONE},
        {ce::MB_YESNOCANCEL, wxID_YES, ce::IDYES, wxYES_NO | wxCANCEL, wxICON_NONE},
        {ce::MB_YESNOCANCEL, wxID_CANCEL, ce::IDCANCEL, wxYES_NO | wxCANCEL, wxICON_NONE},
        {ce::MB_OK | ce::MB_ICONEXCLAMATION, wxID_OK, ce::IDOK, wxOK, wxICON_EXCLAMATION},
        {ce::MB_YESNOCANCEL | ce::MB_ICONQUESTION, wxID_NO, ce::IDNO, wxYES_NO | wxCANCEL,
         wxICON_QUESTION},
        {ce::MB_OK | ce::MB_ICONINFORMATION, wxID_OK, ce::IDOK, wxOK, wxICON_INFORMATION},
    };
    for (const auto& box : cases) {
        SCOPED_TRACE(testing::Message() << "style " << box.style << " answer " << box.answer);
        DialogScript boxes{box.answer};
        EXPECT_EQ(ce::MessageBox(nullptr, "Unable to apply", "Vorlin 2D", box.style), box.returned);
        // Fatal on a mismatch, because the first element is read next.
        ASSERT_EQ(boxes.shown().size(), 1u);
        const ShownBox& shown = boxes.shown()[0];
        EXPECT_EQ(shown.text, "Unable to apply");
        EXPECT_EQ(shown.caption, "Vorlin 2D");
        // Masked so that other style bits do not matter to the comparison.
        EXPECT_EQ(shown.style & (wxOK | wxYES_NO | wxCANCEL), box.buttons);
        // wxICON_NONE is a bit of its own within the mask, so a box without an icon has to ask for
        // none explicitly; no icon bits at all would fail here.
        EXPECT_EQ(shown.style & wxICON_MASK, box.icon);
    }
}

// Looks at direct children alone, in the order the window holds them. IsKindOf also accepts
// classes derived from the given one.
std::vector<wxWindow*> ChildrenOf(wxWindow& box, const wxClassInfo* type) {
    std::vector<wxWindow*> found;
    for (wxWindow* child : box.GetChildren())
        if (child->IsKindOf(type))
            found.push_back(child);
    return found;
}

// The longest text the programs show in a box, in every shape of box they show.
TEST(MessageBox, IsPhoneSizedWithItsTextWrappedAndItsButtonsInOneRow) {
    const wxString text = "Would you like to keep your V2DC themes and settings? Choosing No "
                          "puts back the settings and the theme saved before the first change.";
    const struct {
        long style;
        std::size_t buttons;
        bool icon;
    } cases[] = {{ce::MB_OK, 1, false},
                 {ce::MB_YESNO, 2, false},
                 {ce::MB_YESNOCANCEL | ce::MB_ICONQUESTION, 3, true},
                 {ce::MB_OK | ce::MB_ICONEXCLAMATION, 1, true},
                 {ce::MB_OK | ce::MB_ICONINFORMATION, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        DialogScript script;
        // Filled in by the handler while the box is open and checked after the call, when the
        // dialog may be gone. Were the handler not run, lines would stay 0 and fail the check
        // below.
        int width = 0, lines = 0;
        std::size_t buttons = 0, icons = 0;
        script.Next<wxMessageDialogBase>([&](wxMessageDialogBase& box) {
            ExpectFitsScreen(box);
            width = box.GetSize().x;
            const auto* label =
                static_cast<wxStaticText*>(ChildrenOf(box, wxCLASSINFO(wxStaticText)).front());
            // Height over the height of one character gives the number of lines, so the label has
            // to be wrapped to reach three.
            lines = label->GetSize().y / label->GetCharHeight();
            const std::vector<wxWindow*> row = ChildrenOf(box, wxCLASSINFO(wxButton));
            ExpectOneRow(row);
            buttons = row.size();
            icons = ChildrenOf(box, wxCLASSINFO(wxStaticBitmap)).size();
            // The box is modal, so the handler must press something for MessageBox to return.
            // Which button it is has no bearing on the checks.
            Click(row.back());
        });
        ce::MessageBox(nullptr, text, "Uninstall V2DC", c.style);
        // A margin on either side of the phone's screen.
        EXPECT_LE(width, 224);
        EXPECT_GE(lines, 3);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(icons, c.icon ? 1u : 0u);
    }
}

// The second call is queued only while the first runs, so a pump that handled just what was
// waiting at the start would leave {1}.
TEST(PumpPendingEvents, RunsQueuedCallsAndTheCallsTheyQueue) {
    std::vector<int> ran;
    wxTheApp->CallAfter([&] {
        ran.push_back(1);
        wxTheApp->CallAfter([&] { ran.push_back(2); });
    });
    ce::PumpPendingEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(wxTheApp->HasPendingEvents());
}

TEST(WaitCursor, Nests) {
    {
        ce::WaitCursor outer;
        {
            ce::WaitCursor inner;
            EXPECT_TRUE(wxIsBusy());
        }
        // Busy cursors are counted, so the end of the inner one leaves the outer in force.
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(GetMainWindow, IsTheProgramsWindowWhileItHasOne) {
    EXPECT_EQ(ce::GetMainWindow(), nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kerbstall");
    frame->Show();
    EXPECT_EQ(ce::GetMainWindow(), frame);
    // Destroy merely marks a top-level window for later deletion. The pump gives that deletion its
    // chance before the lookup is expected to find nothing.
    frame->Destroy();
    ce::PumpPendingEvents();
    EXPECT_EQ(ce::GetMainWindow(), nullptr);
}

} // namespace
