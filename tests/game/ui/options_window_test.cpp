/*
 * Works the Options sheet through scripted input and checks what reaches the registry and the
 * game's data. The command shows the sheet modally, so a callback is queued first and runs while
 * the command is still waiting. Inside it the helpers look up the open sheet afresh on each use.
 * Message boxes raised meanwhile take their answers from the same script, so those are queued
 * beforehand too.
 */
#include "game/ui/commands.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "platform/gui/ui.h"
#include "resources/game_options_layout.h"
#include "tests/game/ui/game_run.h"
#include "tests/support/dialog_script.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/listbox.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

// Call only while the sheet is open: the helpers below use the result unchecked.
wxPropertySheetDialog* Sheet() {
    return FindTopLevel<wxPropertySheetDialog>();
}

wxTextCtrl* Edit(const char* id) {
    return static_cast<wxTextCtrl*>(Sheet()->FindWindow(XRCID(id)));
}

// SetSelection moves the highlight without sending wxEVT_LISTBOX, so the event a click would cause
// is built and processed by hand.
void SelectDrug(int row) {
    auto* list = static_cast<wxListBox*>(Sheet()->FindWindow(XRCID(kDrugList)));
    list->SetSelection(row);
    wxCommandEvent change(wxEVT_LISTBOX, list->GetId());
    change.SetInt(row);
    change.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(change);
}

void PressOnSheet(int button) {
    Click(Sheet()->FindWindow(button));
}

// Runs the Options command with drive working the sheet.
void Options(GameRun& run, std::function<void()> drive) {
    run.dialogs().Next<wxDialog>([drive](wxDialog&) { drive(); });
    run.Command(kOptionsCommand);
}

} // namespace

TEST(OptionsWindow, OkWritesEveryValueAndCancelNothing) {
    GameRun run;
    const std::string before = run.device().ReadRegistry();
    Options(run, [] { PressOnSheet(wxID_CANCEL); });
    EXPECT_EQ(run.device().ReadRegistry(), before);

    Options(run, [] { PressOnSheet(wxID_OK); });
    const std::string after = run.device().ReadRegistry();
    // Each string spans a line break of the registry text, so the order of the values counts too.
    // The numbers are hexadecimal: 3e8 is 1000, and 46 is the 70 that the next test finds in
    // m_nEscapeProb.
    for (const std::string& value :
         {std::string("Drugs\\Drug0]\n\"Name\"=\"Acid\"\n\"MinPrice\"=dword:000003e8\n"),
          std::string("Drugs\\Drug11]\n\"Name\"=\"Pot\"\n"),
          std::string("Cops]\n\"EscapeProb\"=dword:00000046\n"),
          std::string("\"ShowMessages\"=dword:00000000\n\"MaxDragDrop\"=dword:00000001\n")})
        EXPECT_NE(after.find(value), std::string::npos) << value << "\nin\n" << after;
}

TEST(OptionsWindow, ValuesOutsideTheirRangeAreRefused) {
    GameRun run;
    DialogScript& boxes = run.dialogs();
    // Two refusals are expected, one for OK and one for the change of page, each with a box to
    // dismiss.
    boxes.Answer(wxID_OK);
    boxes.Answer(wxID_OK);
    bool stayedOpen = false;
    Options(run, [&] {
        Sheet()->GetBookCtrl()->SetSelection(1);
        Edit(kEscapeProbEdit)->SetValue("0");
        PressOnSheet(wxID_OK);
        // Nor can the page be left.
        Sheet()->GetBookCtrl()->SetSelection(2);
        ce::PumpPendingEvents();
        // Read while the sheet is still up: a refused OK leaves it modal, a refused page change
        // leaves page 1 selected.
        stayedOpen = Sheet()->IsModal() && Sheet()->GetBookCtrl()->GetSelection() == 1;
        PressOnSheet(wxID_CANCEL);
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Please enter an integer between 1 and 100.");
    EXPECT_TRUE(boxes.shown()[0].style & wxICON_EXCLAMATION);
    EXPECT_EQ(run.doc().m_nEscapeProb, 70);
}

TEST(OptionsWindow, DrugRowsKeepTheirEditsUntilTheSheetCloses) {
    // Cancel drops both edits, so Acid and 4400 remain. The two cases ending in OK must store LSD
    // and 5000, whether the row was left and revisited or stayed selected throughout.
    const struct {
        bool reselect;
        int button;
        std::wstring nameAfter;
    } cases[] = {{true, wxID_CANCEL, L"Acid"}, {true, wxID_OK, L"LSD"}, {false, wxID_OK, L"LSD"}};
    for (const auto& c : cases) {
        GameRun run;
        wxString shownAgain;
        Options(run, [&] {
            Edit(kDrugNameEdit)->SetValue("LSD");
            Edit(kMaxPriceEdit)->SetValue("5000");
            if (c.reselect) {
                SelectDrug(1);
                EXPECT_EQ(Edit(kDrugNameEdit)->GetValue(), "Cocaine");
                SelectDrug(0);
                shownAgain = Edit(kDrugNameEdit)->GetValue();
            }
            PressOnSheet(c.button);
        });
        if (c.reselect) {
            EXPECT_EQ(shownAgain, "LSD");
        }
        EXPECT_EQ(run.doc().m_aDrug[0].strName, c.nameAfter);
        EXPECT_EQ(run.doc().m_aDrug[0].nMaxPrice, c.button == wxID_OK ? 5000 : 4400);
    }
}

// Fields are taken in the sheet's order, not the order of typing: the cheap text comes before the
// price and is stored, while the name comes after it and is dropped, though valid in itself.
TEST(OptionsWindow, ARefusedPriceKeepsItAndTheFieldsAfterIt) {
    GameRun run;
    DialogScript& boxes = run.dialogs();
    boxes.Answer(wxID_OK);
    Options(run, [] {
        Edit(kCheapTextEdit)->SetValue("Acid for all!");
        Edit(kMaxPriceEdit)->SetValue("lots");
        Edit(kDrugNameEdit)->SetValue("LSD");
        // The row is left all the same, with what was taken before the refused price.
        SelectDrug(1);
        PressOnSheet(wxID_OK);
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Please enter an integer.");
    const DrugInfo& acid = run.doc().m_aDrug[0];
    EXPECT_EQ(acid.strCheapStr, L"Acid for all!");
    EXPECT_EQ(acid.nMaxPrice, 4400);
    EXPECT_EQ(acid.strName, L"Acid");
}

TEST(OptionsWindow, OptionsAndAboutCoverTheGamesWindow) {
    GameRun run;
    // Moved off the origin because shownAt starts at (0, 0) and would match there even if the
    // callback never ran.
    run.frame().Move(300, 200);
    for (int command : {kOptionsCommand, kAboutCommand}) {
        wxPoint shownAt;
        run.dialogs().Next<wxPropertySheetDialog>([&](wxPropertySheetDialog& sheet) {
            shownAt = sheet.GetScreenPosition();
            Click(sheet.FindWindow(wxID_CANCEL));
        });
        run.Command(command);
        EXPECT_EQ(shownAt, run.frame().GetScreenPosition()) << command;
    }
}
