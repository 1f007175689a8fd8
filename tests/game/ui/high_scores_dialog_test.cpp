#include "game/ui/high_scores_dialog.h"

#include "game/rules/high_scores.h"
#include "game/ui/travel_dialogs.h"
#include "resources/game_high_scores_layout.h"
#include "resources/game_travel_layout.h"
#include "tests/game/ui/dialog_host.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<std::vector<wxString>>;

const char kStored[] = "REGEDIT4\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\HiScores\\1]\n"
                       "\"Name\"=\"Vera\"\n\"Money\"=dword:0001e240\n\"Alive\"=\"Yes\"\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Quillbit\\Kerbstall\\HiScores\\2]\n"
                       "\"Name\"=\"Quint\"\n\"Money\"=dword:fffff830\n\"Alive\"=\"No\"\n";

bool Marked(wxListCtrl* list, long row) {
    const long mark = wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED;
    return list->GetItemState(row, mark) == mark;
}

} // namespace

TEST(HighScoresDialog, ListsTheResultsBestFirstWithTheNewOneMarked) {
    TempDevice device;
    device.WriteRegistry(kStored);
    GuiGame game;
    CDlgHighScores dialog(nullptr, game.host, 1);
    auto* list = Find<wxListCtrl>(dialog, kScoresList);
    EXPECT_EQ(Rows(list), (Cells{{"Vera", "123456", "Yes"}, {"Quint", "-2000", "No"}}));
    EXPECT_FALSE(Marked(list, 0));
    EXPECT_TRUE(Marked(list, 1));
}

TEST(HighScoresDialog, ClearErasesTheListOnlyWhenTheAnswerIsYes) {
    for (const int answer : {wxID_YES, wxID_NO}) {
        TempDevice device;
        device.WriteRegistry(kStored);
        GuiGame game;
        CDlgHighScores dialog(nullptr, game.host);
        game.script.Answer(answer);
        game.script.Run(dialog, [&] {
            ClickId(dialog, kClearScoresButton);
            EXPECT_TRUE(dialog.IsModal());
        });
        EXPECT_EQ(game.script.Told(),
                  std::vector<wxString>{"Are you sure you wish to erase all the high scores?"});
        const size_t left = answer == wxID_YES ? 0 : 2;
        EXPECT_EQ(Rows(Find<wxListCtrl>(dialog, kScoresList)).size(), left);
        EXPECT_EQ(HighScoreRows().size(), left);
    }
}

// The end of a game: the name dialog for a result that places, then the list with it marked.
TEST(HighScoresDialog, AResultThatPlacesIsNamedAndListed) {
    TempDevice device;
    device.WriteRegistry(kStored);
    GuiGame game;
    game.doc.m_strPlayerName = L"Ann";
    game.doc.SetMoney(200000, 0, 0);
    game.script.Next<CDlgEnterName>([](CDlgEnterName& dialog) {
        EXPECT_EQ(Label(dialog, kRankText), "Number 1");
        Find<wxTextCtrl>(dialog, kPlayerNameEdit)->SetValue("Bo");
        ClickId(dialog, "wxID_OK");
    });
    EXPECT_EQ(game.doc.RecordHighScore(), L"You kick ass!  You rank number 1");
    EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\Clap.wav"});
    CDlgHighScores dialog(nullptr, game.host, 0);
    EXPECT_EQ(
        Rows(Find<wxListCtrl>(dialog, kScoresList)),
        (Cells{{"Bo", "200000", "Yes"}, {"Vera", "123456", "Yes"}, {"Quint", "-2000", "No"}}));
}
