/*
 * Drives the jet, new-game and player-name dialogs as a player would and checks their rows, labels
 * and results. The first two are built by the test and run modally through the game's script,
 * whose callback picks a row and clicks OK while the dialog is open. The third is opened inside
 * AskPlayerName, so its callback is queued before the call. Each case builds its own game, so
 * nothing chosen in one reaches the next.
 */
#include "game/ui/travel_dialogs.h"

#include "resources/game_travel_layout.h"
#include "tests/game/ui/dialog_host.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>

namespace {

// Copies the rows in display order, so that a single comparison covers their text, order and
// number.
std::vector<wxString> Rows(wxListBox* list) {
    std::vector<wxString> rows;
    for (unsigned row = 0; row < list->GetCount(); ++row)
        rows.push_back(list->GetString(row));
    return rows;
}

} // namespace

TEST(JetDialog, ListsTheOtherDistrictsAndGoesToTheOneChosen) {
    // The jet list leaves out the district the player is in, so a row is not a district number:
    // rows before the gap keep their number and later ones stand for one more. From 3, row 3 is
    // district 4; from 7, row 6 is still 6; from 0, row 0 is 1.
    const struct {
        int from;
        std::vector<wxString> rows;
        int row, destination;
    } cases[] = {
        {0,
         {"Old Quarter", "Riverside Park", "Midtown", "Seaside Pier", "Eastbank", "Westgate",
          "Ferry Island"},
         0,
         1},
        {7,
         {"Northside", "Old Quarter", "Riverside Park", "Midtown", "Seaside Pier", "Eastbank",
          "Westgate"},
         6,
         6},
        {3,
         {"Northside", "Old Quarter", "Riverside Park", "Seaside Pier", "Eastbank", "Westgate",
          "Ferry Island"},
         3,
         4},
    };
    for (const auto& c : cases) {
        GuiGame game;
        game.doc.m_nDistrict = c.from;
        CDlgJet dialog(nullptr, game.doc);
        auto* list = Find<wxListBox>(dialog, kDistrictList);
        EXPECT_EQ(Rows(list), c.rows) << c.from;
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_EQ(Label(dialog, kLocationText),
                  "Current Location:   " + game.doc.m_aDistrict[c.from].strName);
        const int result = game.script.Run(dialog, [&] {
            list->SetSelection(c.row);
            ClickId(dialog, "wxID_OK");
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.GetDestination(), c.destination) << c.from;
    }
}

TEST(JetDialog, OkWithoutADistrictStaysOpen) {
    GuiGame game;
    CDlgJet dialog(nullptr, game.doc);
    game.script.Run(dialog, [&] {
        // The dialog opens with row 0 selected, so the selection has to be cleared to get an OK
        // without a district.
        Find<wxListBox>(dialog, kDistrictList)->SetSelection(wxNOT_FOUND);
        ClickId(dialog, "wxID_OK");
        EXPECT_TRUE(dialog.IsModal());
    });
}

TEST(NewGameDialog, OffersEveryDistrictAndExitOnceAGameHasEnded) {
    // No district is left out here, so the row chosen is itself the district number: row 5 gives
    // 5.
    const struct {
        int gameOver;
        const char* cancel;
        int row;
    } cases[] = {{0, "Cancel", 0}, {1, "Exit", 5}};
    for (const auto& c : cases) {
        GuiGame game;
        game.doc.m_bGameOver = c.gameOver;
        CDlgNewGame dialog(nullptr, game.doc);
        auto* list = Find<wxListBox>(dialog, kDistrictList);
        EXPECT_EQ(Rows(list),
                  (std::vector<wxString>{"Northside", "Old Quarter", "Riverside Park", "Midtown",
                                         "Seaside Pier", "Eastbank", "Westgate", "Ferry Island"}));
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_EQ(Label(dialog, "wxID_CANCEL"), c.cancel);
        const int result = game.script.Run(dialog, [&] {
            list->SetSelection(c.row);
            ClickId(dialog, "wxID_OK");
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.GetDistrict(), c.row);
    }
}

TEST(EnterNameDialog, TakesAnyNameOnContinueAndNothingWhenClosed) {
    const struct {
        const char* typed;
        bool confirmed;
        // An empty name that was confirmed is still an answer; nullopt stands for a dialog closed
        // without OK, even when something was typed.
        std::optional<std::wstring> name;
    } cases[] = {
        {"Marlowe", true, L"Marlowe"},
        {"", true, L""},
        {"Marlowe", false, std::nullopt},
    };
    for (const auto& c : cases) {
        GuiGame game;
        game.script.Next<CDlgEnterName>([&](CDlgEnterName& dialog) {
            EXPECT_EQ(Find<wxTextCtrl>(dialog, kPlayerNameEdit)->GetValue(), "Ann");
            EXPECT_EQ(Label(dialog, kRankText), "Number 4");
            Find<wxTextCtrl>(dialog, kPlayerNameEdit)->SetValue(c.typed);
            if (c.confirmed)
                ClickId(dialog, "wxID_OK");
            else
                dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(AskPlayerName(nullptr, L"Ann", L"Number 4"), c.name) << c.typed;
    }
}
