/*
 * Checks the progress dialog on real windows, first driven directly and then through
 * OperationProgress. A step only records its text and position; a timer tick later puts the latest
 * of them on screen, so the tests pump messages for a while before they look at the controls. The
 * dialog also blocks its parent while it runs and reports through the result of a step that the
 * user closed it.
 */
#include "engine/engine_state.h"
#include "engine/operation_progress.h"
#include "engine/windows/progress_dialog.h"
#include "resources/progress_dialog_layout.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>

// Declared outside the unnamed namespace, as inside it this would name a different function, local
// to this source.
void InitCustomizerResources();

namespace {

class ProgressDialog : public testing::Test {
protected:
    // The resource object is shared by the whole process, so handlers and layouts are set up once,
    // before the first dialog is built.
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        InitCustomizerResources();
    }

    ProgressDialog() {
        parent = new wxFrame(nullptr, wxID_ANY, "Sheet", wxPoint(40, 30), wxSize(240, 320));
        parent->Show();
        dialog = new CVorlin2DConfigProgressDlg(parent);
    }
    // The dialog goes first: the frame deletes its children, so deleting the dialog after the
    // frame could free it twice. The engine state is reset because some tests change the progress
    // switch.
    ~ProgressDialog() override {
        delete dialog;
        parent->Destroy();
        dialog = nullptr;
        g_engine = EngineState();
    }

    wxStaticText& Text() const { return *XRCCTRL(*dialog, kProgressText, wxStaticText); }
    wxGauge& Bar() const { return *XRCCTRL(*dialog, kProgressBar, wxGauge); }

    // Pumps for a little more than two refresh ticks.
    void PumpThroughTicks() const {
        // Waits for a fixed time and not for a change, so it can also show that nothing changed,
        // as after the dialog is closed.
        wxLongLong end = wxGetLocalTimeMillis() + 600;
        while (wxGetLocalTimeMillis() < end) {
            dialog->PumpMessages();
            wxMilliSleep(10);
        }
    }

    wxFrame* parent;
    CVorlin2DConfigProgressDlg* dialog;
};

TEST_F(ProgressDialog, CaptionAtOnceAndTextAfterTheFirstTick) {
    dialog->StartProgress("Backing up theme", 0, 10);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Backing up theme");
    EXPECT_EQ(Text().GetLabel(), "");
    PumpThroughTicks();
    EXPECT_EQ(Text().GetLabel(), "Backing up theme");
    EXPECT_FALSE(XRCCTRL(*dialog, kProgressCancelButton, wxButton)->IsEnabled());
}

TEST_F(ProgressDialog, TemplateSizeCentredOverItsParent) {
    dialog->StartProgress("Applying theme", 0, 10);
    PumpThroughTicks();
    // The template size is in dialog units, which depend on the font, so it is converted before
    // comparing. The centres may differ by one pixel because halving an odd size rounds.
    EXPECT_EQ(dialog->GetSize(), dialog->ConvertDialogToPixels(wxSize(150, 100)));
    EXPECT_LE(dialog->GetSize().x, parent->GetSize().x);
    wxRect own = dialog->GetScreenRect();
    wxRect over = parent->GetScreenRect();
    wxPoint ownCentre(own.x + own.width / 2, own.y + own.height / 2);
    wxPoint overCentre(over.x + over.width / 2, over.y + over.height / 2);
    EXPECT_LE(std::abs(ownCentre.x - overCentre.x), 1);
    EXPECT_LE(std::abs(ownCentre.y - overCentre.y), 1);
}

TEST_F(ProgressDialog, ParentTakesNoInputWhileItRuns) {
    dialog->StartProgress("Applying theme", 0, 10);
    EXPECT_FALSE(parent->IsEnabled());
    EXPECT_TRUE(dialog->IsEnabled());
    dialog->StepProgress("Step", 5);
    EXPECT_FALSE(parent->IsEnabled());
    dialog->HideProgress();
    EXPECT_TRUE(parent->IsEnabled());
    EXPECT_FALSE(dialog->IsShown());
}

// The bar counts from the start of the range: with 10 to 20, step 15 shows as 5 out of 10. Until a
// tick comes, the label keeps its old text whatever the steps say.
TEST_F(ProgressDialog, TickShowsOnlyTheLatestStep) {
    dialog->StartProgress("Title", 10, 20);
    PumpThroughTicks();
    dialog->StepProgress("first\nfile", 12);
    dialog->StepProgress("second\nfile", 15);
    EXPECT_EQ(Text().GetLabel(), "Title");
    PumpThroughTicks();
    EXPECT_EQ(Text().GetLabel(), "second\nfile");
    EXPECT_EQ(Bar().GetValue(), 5);
    EXPECT_EQ(Bar().GetRange(), 10);
}

TEST_F(ProgressDialog, StepWithTheShownValuesDoesNotPump) {
    dialog->StartProgress("Title", 0, 10);
    dialog->StepProgress("shown", 3);
    PumpThroughTicks();
    bool handled = false;
    // The queued call runs only when events are handled, so the flag tells whether a step pumped.
    // Repeating the shown text and position must not; moving from 3 to 4 must.
    dialog->CallAfter([&] { handled = true; });
    dialog->StepProgress("shown", 3);
    EXPECT_FALSE(handled);
    dialog->StepProgress("shown", 4);
    EXPECT_TRUE(handled);
}

TEST_F(ProgressDialog, ClosingFreezesTheDialogAndCancelsTheSteps) {
    dialog->StartProgress("Title", 0, 10);
    dialog->StepProgress("before", 2);
    PumpThroughTicks();
    EXPECT_EQ(dialog->StepProgress("before", 2), 0);
    dialog->Close();
    // A step returns 0 while the work may go on and -1 once the dialog was closed. The window
    // stays up with its last state, so neither "after" nor 8 is ever shown.
    EXPECT_EQ(dialog->StepProgress("after", 8), -1);
    PumpThroughTicks();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(Text().GetLabel(), "before");
    EXPECT_EQ(Bar().GetValue(), 2);
}

// Progress dialog windows that exist now, and of them those destroyed, which are deleted
// only when events are next handled. Other tests' frames go the same way, so the program's
// whole window count moves under an operation's pump.
size_t ProgressDialogWindows(bool destroyed = false) {
    // Dialogs already marked for destruction remain in the window list until they are deleted, so
    // the two states are counted apart.
    return std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [&](wxWindow* window) {
        return dynamic_cast<CVorlin2DConfigProgressDlg*>(window) != nullptr &&
               wxTheApp->IsScheduledForDestruction(window) == destroyed;
    });
}

TEST_F(ProgressDialog, OperationShowsADialogOnlyWhileTheSwitchIsOn) {
    for (bool show : {false, true}) {
        g_engine.showProgressDialog = show;
        {
            OperationProgress progress(L"Building", 0, 3);
            progress.Step(L"one", 1);
            EXPECT_EQ(ProgressDialogWindows(), show ? 1u : 0u) << show;
        }
        // The block has ended the operation, so no live dialog may remain and the parent must take
        // input again.
        EXPECT_EQ(ProgressDialogWindows(), 0u);
        EXPECT_TRUE(parent->IsEnabled());
    }
}

// An event still queued for the dialog when its operation ends reaches a live window: the
// dialog is destroyed, not deleted, and goes once the program is idle.
TEST_F(ProgressDialog, AnEndedOperationsDialogIsDestroyedAndGoesWhenIdle) {
    g_engine.showProgressDialog = true;
    {
        OperationProgress progress(L"Building", 0, 3);
        progress.Step(L"one", 1);
    }
    EXPECT_EQ(ProgressDialogWindows(true), 1u);
    // Deletes what is pending. Both counts are then checked, so the window is really gone and has
    // not just changed state.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(ProgressDialogWindows(true), 0u);
    EXPECT_EQ(ProgressDialogWindows(), 0u);
}

} // namespace
