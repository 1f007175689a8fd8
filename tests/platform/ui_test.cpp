#include "platform/gui/ui.h"

#include "tests/support/dialog_script.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

namespace {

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
    };
    for (const auto& box : cases) {
        SCOPED_TRACE(testing::Message() << "style " << box.style << " answer " << box.answer);
        DialogScript boxes{box.answer};
        EXPECT_EQ(ce::MessageBox(nullptr, "Unable to apply", "Vorlin 2D", box.style), box.returned);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const ShownBox& shown = boxes.shown()[0];
        EXPECT_EQ(shown.text, "Unable to apply");
        EXPECT_EQ(shown.caption, "Vorlin 2D");
        EXPECT_EQ(shown.style & (wxOK | wxYES_NO | wxCANCEL), box.buttons);
        EXPECT_EQ(shown.style & wxICON_MASK, box.icon);
    }
}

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
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(GetMainWindow, IsTheProgramsWindowWhileItHasOne) {
    EXPECT_EQ(ce::GetMainWindow(), nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kerbstall");
    frame->Show();
    EXPECT_EQ(ce::GetMainWindow(), frame);
    frame->Destroy();
    ce::PumpPendingEvents();
    EXPECT_EQ(ce::GetMainWindow(), nullptr);
}

} // namespace
