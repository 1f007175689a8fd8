/*
 * Checks the high scores dialog against results kept in the registry of a temporary device. The
 * results are stored first, either as registry text or through the profile functions, and the
 * dialog then lists them. The tests cover the listing, the mark on a new result, clearing, and the
 * path from a finished game through the name dialog to the list. The device is declared ahead of
 * the game and the dialog, so it outlives both.
 */
#include "game/ui/high_scores_dialog.h"

#include "game/rules/high_scores.h"
#include "game/rules/profile.h"
#include "game/ui/travel_dialogs.h"
#include "resources/game_high_scores_layout.h"
#include "resources/game_travel_layout.h"
#include "tests/game/ui/dialog_host.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<std::vector<wxString>>;

// Money is a 32-bit value in hexadecimal, with losses in two's complement: 0001e240 is 123456 and
// fffff830 is -2000.
const char kStored[] = "REGEDIT4\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\HiScores\\1]\n"
                       "\"Name\"=\"Vera\"\n\"Money\"=dword:0001e240\n\"Alive\"=\"Yes\"\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\HiScores\\2]\n"
                       "\"Name\"=\"Quint\"\n\"Money\"=dword:fffff830\n\"Alive\"=\"No\"\n";

// The search starts before the first row, and -1 means that no row has the state.
long RowIn(wxListCtrl* list, long state) {
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, state);
}

} // namespace

TEST(HighScoresDialog, ListsTheResultsBestFirst) {
    TempDevice device;
    device.WriteRegistry(kStored);
    GuiGame game;
    CDlgHighScores dialog(nullptr, game.host);
    EXPECT_EQ(Rows(Find<wxListCtrl>(dialog, kScoresList)),
              (Cells{{"Vera", "123456", "Yes"}, {"Quint", "-2000", "No"}}));
}

// The new result's row has the focus and is in view, but is neither selected nor
// highlighted; with no result to mark, no row is selected either.
TEST(HighScoresDialog, TheNewResultsRowHasTheMarkButIsNotSelected) {
    // The mark is a row counted from 0, so mark 5 is the result in slot 6; -1 stands for no new
    // result.
    for (const int mark : {-1, 0, 5, 10}) {
        SCOPED_TRACE(mark);
        TempDevice device;
        for (int slot = 1; slot <= kHighScoreSlots; ++slot) {
            const std::wstring section = L"HiScores\\" + std::to_wstring(slot);
            WriteProfileString(section, L"Name", L"Player " + std::to_wstring(slot));
            // Money falls as the slot rises, so best-first order is slot order and the mark points
            // to the same result in both.
            WriteProfileInt(section, L"Money", 1000 - slot);
            WriteProfileString(section, L"Alive", L"Yes");
        }
        GuiGame game;
        CDlgHighScores dialog(nullptr, game.host, mark);
        game.script.Run(dialog, [&] {
            auto* list = Find<wxListCtrl>(dialog, kScoresList);
            EXPECT_EQ(RowIn(list, wxLIST_STATE_SELECTED), -1);
            // With no mark there is no row to measure, so the step closes the dialog and leaves
            // early.
            if (mark < 0)
                return ClickId(dialog, "wxID_OK");
            EXPECT_EQ(RowIn(list, wxLIST_STATE_FOCUSED), mark);
            wxRect row;
            ASSERT_TRUE(list->GetItemRect(mark, row));
            // The whole row must lie inside the client area; a row cut off at the edge fails.
            EXPECT_TRUE(wxRect(list->GetClientSize()).Contains(row))
                << row.y << " of " << list->GetClientSize().y;
            ClickId(dialog, "wxID_OK");
        });
    }
}

TEST(HighScoresDialog, ClearErasesTheListOnlyWhenTheAnswerIsYes) {
    for (const int answer : {wxID_YES, wxID_NO}) {
        TempDevice device;
        device.WriteRegistry(kStored);
        GuiGame game;
        CDlgHighScores dialog(nullptr, game.host);
        // The answer must be waiting before the click that asks the question.
        game.script.Answer(answer);
        game.script.Run(dialog, [&] {
            ClickId(dialog, kClearScoresButton);
            // Either answer leaves the dialog open.
            EXPECT_TRUE(dialog.IsModal());
        });
        EXPECT_EQ(game.script.Told(),
                  std::vector<wxString>{"Are you sure you wish to erase all the high scores?"});
        const size_t left = answer == wxID_YES ? 0 : 2;
        EXPECT_EQ(Rows(Find<wxListCtrl>(dialog, kScoresList)).size(), left);
        // Reads the stored results as well as the list, so that clearing only the display would
        // fail.
        EXPECT_EQ(HighScoreRows().size(), left);
    }
}

// The end of a game: the name dialog for a result that places, then the list with it marked.
TEST(HighScoresDialog, AResultThatPlacesIsNamedAndListed) {
    TempDevice device;
    device.WriteRegistry(kStored);
    GuiGame game;
    game.doc.m_strPlayerName = L"Ann";
    // 200000 beats the stored best of 123456, hence rank 1.
    game.doc.SetMoney(200000, 0, 0);
    game.script.Next<CDlgEnterName>([](CDlgEnterName& dialog) {
        EXPECT_EQ(Label(dialog, kRankText), "Number 1");
        // The typed name replaces the player's "Ann" in the stored result.
        Find<wxTextCtrl>(dialog, kPlayerNameEdit)->SetValue("Bo");
        ClickId(dialog, "wxID_OK");
    });
    EXPECT_EQ(game.doc.RecordHighScore(), L"You kick ass!  You rank number 1");
    EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\Clap.wav"});
    // Rank 1 is row 0 of the list.
    CDlgHighScores dialog(nullptr, game.host, 0);
    EXPECT_EQ(
        Rows(Find<wxListCtrl>(dialog, kScoresList)),
        (Cells{{"Bo", "200000", "Yes"}, {"Vera", "123456", "Yes"}, {"Quint", "-2000", "No"}}));
}
