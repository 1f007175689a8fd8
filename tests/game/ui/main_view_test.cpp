/*
 * Runs the whole game through its main window and checks what the view shows and what the document
 * holds. Each test starts a GameRun, usually begins a game in a chosen district, and may then set
 * document fields directly to reach a certain day or state. RefreshDisplay brings such changes to
 * the screen. Steps for dialogs and answers for message boxes are queued before the click or
 * command that leads to them.
 */
#include "game/rules/high_scores.h"
#include "game/ui/buy_sell_dialog.h"
#include "game/ui/commands.h"
#include "game/ui/high_scores_dialog.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "game/ui/travel_dialogs.h"
#include "resources/game_high_scores_layout.h"
#include "resources/game_main_layout.h"
#include "resources/game_travel_layout.h"
#include "tests/game/ui/game_run.h"
#include "tests/support/dialog_script.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

namespace {

// The texts that show a game's figures; they are empty until a game begins.
const char* const kValueTexts[] = {kDistrictText, kDebtText, kBankText,   kCashText,
                                   kTotalText,    kDayText,  kHealthText, kGunsText};

} // namespace

TEST(MainWindow, StartsOnTheSplashAlone) {
    GameRun run;
    EXPECT_TRUE(run.view().FindWindow("KStallSplashScreen"));
    for (const char* id :
         {kDayLabel, kDayText, kDistrictText, kCashText, kLogEdit, kHealthBar, kJetButton,
          kEndGameButton, kBuySellButton, kFinancesButton, kGunsButton, kHospitalButton})
        EXPECT_FALSE(run.Shown(id)) << id;
    for (const char* id : kValueTexts)
        EXPECT_EQ(run.Text(id), "") << id;
}

TEST(MainWindow, NewGameShowsTheRecord) {
    GameRun run;
    // Row 1 of the new-game list is district 1, which has the gun shop but neither the finances
    // nor the hospital.
    run.NewGame(1);
    EXPECT_FALSE(run.view().FindWindow("KStallSplashScreen"));
    EXPECT_EQ(run.Text(kDistrictText), "Old Quarter");
    EXPECT_EQ(run.Text(kDayText), "1/30");
    EXPECT_EQ(run.Text(kCashText), "$2000");
    EXPECT_EQ(run.Text(kDebtText), "$5500");
    EXPECT_EQ(run.Text(kBankText), "$0");
    // Cash 2000 and bank 0 less the debt of 5500.
    EXPECT_EQ(run.Text(kTotalText), "$-3500");
    EXPECT_EQ(run.Text(kHealthText), "100");
    EXPECT_EQ(run.Text(kGunsText), "0");
    EXPECT_EQ(run.view().GetPathName(), L"Kerbstall");
    EXPECT_TRUE(run.Shown(kJetButton));
    EXPECT_FALSE(run.Shown(kEndGameButton));
    EXPECT_FALSE(run.Enabled(kFinancesButton));
    EXPECT_TRUE(run.Enabled(kGunsButton));
    EXPECT_FALSE(run.Enabled(kHospitalButton));
}

TEST(MainWindow, NewGameCancelledKeepsTheGameOn) {
    GameRun run;
    // Cancelled first on the splash and later during a game. Both times the state stays as it was,
    // and the frame is not closed, unlike a cancel after the end of a game.
    run.dialogs().Next<wxDialog>(Press(wxID_CANCEL));
    run.Command(kNewGameCommand);
    EXPECT_TRUE(run.view().FindWindow("KStallSplashScreen"));
    run.NewGame(3);
    run.doc().m_nCash = 999;
    run.dialogs().Next<wxDialog>(Press(wxID_CANCEL));
    run.Command(kNewGameCommand);
    EXPECT_EQ(run.doc().m_nCash, 999);
    EXPECT_EQ(run.Text(kDistrictText), "Midtown");
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(&run.frame()));
}

TEST(MainWindow, ServicesAndTheLastDay) {
    GameRun run;
    run.NewGame();
    const struct {
        // Districts 0, 1 and 6 offer finances, guns and the hospital in turn, and district 3
        // offers none of them. End Game takes Jet's place from day 30 on: day 29 still has Jet,
        // and day 32 has End Game.
        int district, day;
        bool finances, guns, hospital, endGame;
    } cases[] = {{1, 5, false, true, false, false},
                 {6, 29, false, false, true, false},
                 {3, 30, false, false, false, true},
                 {0, 32, true, false, false, true}};
    for (const auto& c : cases) {
        run.doc().m_nDistrict = c.district;
        run.doc().m_nDay = c.day;
        // The fields were set behind the view's back, so it must be told to show them.
        run.view().RefreshDisplay();
        EXPECT_EQ(run.Enabled(kFinancesButton), c.finances) << c.district;
        EXPECT_EQ(run.Enabled(kGunsButton), c.guns) << c.district;
        EXPECT_EQ(run.Enabled(kHospitalButton), c.hospital) << c.district;
        EXPECT_EQ(run.Shown(kEndGameButton), c.endGame) << c.day;
        EXPECT_EQ(run.Shown(kJetButton), !c.endGame) << c.day;
        EXPECT_EQ(run.Text(kDistrictText), run.doc().m_aDistrict[c.district].strName);
    }
}

TEST(MainWindow, JetToTheLastDays) {
    GameRun run;
    run.NewGame();
    run.doc().m_nDay = 28;
    const struct {
        // Starting from day 28, the first flight lands on day 29 with the warning and the second
        // on day 30 without one.
        int day;
        std::vector<wxString> told;
        bool endGame;
    } cases[] = {{29, {"You have only one day left!"}, false}, {30, {}, true}};
    for (const auto& c : cases) {
        for (std::size_t box = 0; box < c.told.size(); ++box)
            run.dialogs().Answer(wxID_OK);
        run.dialogs().Next<wxDialog>(ChooseDistrictRow(0));
        run.Click(kJetButton);
        EXPECT_EQ(run.Text(kDayText), wxString::Format("%d/30", c.day));
        EXPECT_EQ(run.dialogs().Told(), c.told);
        // Empties the record of boxes, so that the next flight is compared with its own boxes
        // only.
        run.dialogs().TakeShown();
        EXPECT_EQ(run.Shown(kEndGameButton), c.endGame);
        EXPECT_EQ(run.Shown(kJetButton), !c.endGame);
    }
    // Closing Buy/Sell on the last day keeps End Game in Jet's place.
    run.dialogs().Next<wxDialog>(Press(wxID_OK));
    run.Click(kBuySellButton);
    EXPECT_TRUE(run.Shown(kEndGameButton));
    EXPECT_FALSE(run.Shown(kJetButton));
}

TEST(MainWindow, Hospital) {
    GameRun run;
    run.NewGame();
    run.doc().m_nDistrict = 6;
    const struct {
        // Full health brings only a notice. At 99 the question is asked and declined, and at 40 it
        // is accepted, which restores health to 100.
        int health;
        int answer; // wxID_NONE: no question is asked
        int healthAfter;
        bool paid;
    } cases[] = {{100, wxID_NONE, 100, false}, {99, wxID_NO, 99, false}, {40, wxID_YES, 100, true}};
    for (const auto& c : cases) {
        run.doc().m_nHealth = c.health;
        // Cash is reset for each case, so that a fee is taken from a known 5000.
        run.doc().m_nCash = 5000;
        run.view().RefreshDisplay();
        // The notice at full health is a box too and needs an OK.
        run.dialogs().Answer(c.answer == wxID_NONE ? wxID_OK : c.answer);
        run.Click(kHospitalButton);
        const std::vector<ShownBox> shown = run.dialogs().TakeShown();
        ASSERT_EQ(shown.size(), 1u) << c.health;
        const wxString question = shown[0].text;
        if (c.answer == wxID_NONE) {
            EXPECT_EQ(question, "You are at full health already");
        } else {
            EXPECT_EQ(shown[0].caption, "Kerbstall");
            EXPECT_TRUE(shown[0].style & wxYES_NO);
        }
        // The fee is read from the question: "$1500 to sew" gives 1500, so 3500 must be left.
        // Without payment it stays 0 and the cash must be unchanged.
        long fee = 0;
        if (c.paid) {
            ASSERT_TRUE(question.AfterFirst('$').BeforeFirst(' ').ToLong(&fee)) << question;
        }
        EXPECT_EQ(run.doc().m_nHealth, c.healthAfter);
        EXPECT_EQ(run.Text(kHealthText), std::to_string(c.healthAfter));
        EXPECT_EQ(run.doc().m_nCash, 5000 - fee);
        EXPECT_EQ(run.Text(kCashText), "$" + std::to_string(5000 - fee));
    }
}

// The end of a game: on the last day by End Game, or for a dead player once Buy/Sell closes.
TEST(MainWindow, EndOfGameRecordsTheResultAndLeadsOn) {
    const struct {
        // Health 0 chooses the dead player's path, which starts from Buy/Sell on day 4 instead of
        // End Game on day 30. The newGame step either leaves the program or goes on in another
        // district.
        int health;
        const char* button;
        DialogStep newGame;
        bool ended;
    } cases[] = {{100, kEndGameButton, Press(wxID_CANCEL), true},
                 {100, kEndGameButton, ChooseDistrictRow(2), false},
                 {0, kBuySellButton, Press(wxID_CANCEL), true}};
    for (const auto& c : cases) {
        // A new run for each case has a device without earlier results, so the result ranks first
        // every time.
        GameRun run;
        run.NewGame();
        run.doc().m_nDay = c.health > 0 ? 30 : 4;
        run.doc().m_nHealth = c.health;
        // Only the cash changes: 90000 + 0 - 5500 gives the 84500 expected in the stored result.
        run.doc().SetMoney(90000, run.doc().m_nBank, run.doc().m_nDebt);
        run.view().RefreshDisplay();
        run.view().SetLog(L"The market is flooded with cheap home-made acid!\r\n");
        // The dead player's game ends when this dialog closes, so its step comes ahead of the
        // others.
        if (c.health == 0)
            run.dialogs().Next<CDlgBuySell>(Press(wxID_OK));
        run.dialogs().Answer(wxID_OK);
        // Neither a row nor the -1 of a search that finds nothing, so a step that never ran shows
        // up in the check.
        long marked = -2;
        wxString cancelText;
        // The dialogs follow in this order: the name, the scores with the new row marked, and then
        // the choice of a new game.
        run.dialogs().Next<CDlgEnterName>([](CDlgEnterName& name) {
            Find<wxTextCtrl>(name, kPlayerNameEdit)->SetValue("Rita");
            Click(name.FindWindow(wxID_OK));
        });
        run.dialogs().Next<CDlgHighScores>([&](CDlgHighScores& scores) {
            marked = Find<wxListCtrl>(scores, kScoresList)
                         ->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
            Click(scores.FindWindow(wxID_OK));
        });
        run.dialogs().Next<CDlgNewGame>([&](CDlgNewGame& newGame) {
            // Read while the dialog is open, as its Cancel button is labelled Exit after a
            // finished game.
            cancelText = newGame.FindWindow(wxID_CANCEL)->GetLabel();
            c.newGame(newGame);
        });
        run.Click(c.button);
        EXPECT_EQ(run.dialogs().Told(), std::vector<wxString>{"You kick ass!  You rank number 1"});
        EXPECT_EQ(ReadHighScore(1), (HighScore{L"Rita", 84500, c.health > 0 ? L"Yes" : L"No"}));
        EXPECT_EQ(marked, 0);
        EXPECT_EQ(cancelText, "Exit");
        // Exit closes the main window, while choosing a district keeps it for the next game.
        EXPECT_EQ(wxTheApp->IsScheduledForDestruction(&run.frame()), c.ended);
        if (!c.ended) {
            EXPECT_EQ(run.Text(kDistrictText), "Riverside Park");
            EXPECT_EQ(run.Text(kDayText), "1/30");
            EXPECT_EQ(run.doc().m_bGameOver, 0);
            // The next game starts with a log of its own.
            EXPECT_EQ(run.Log().Find("cheap home-made acid"), wxNOT_FOUND);
        }
    }
}

TEST(MainWindow, HighScoresAndAbout) {
    GameRun run;
    // Starts at -2 so that the -1 expected below can only come from the search in the list.
    long marked = -2;
    run.dialogs().Next<CDlgHighScores>([&](CDlgHighScores& scores) {
        marked = Find<wxListCtrl>(scores, kScoresList)
                     ->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        Click(scores.FindWindow(wxID_OK));
    });
    run.Command(kHighScoresCommand);
    // Opened from the menu there is no new result, so no row has the focus.
    EXPECT_EQ(marked, -1);

    std::vector<wxString> pages;
    run.dialogs().Next<wxPropertySheetDialog>([&](wxPropertySheetDialog& sheet) {
        // The page titles are collected inside the step, since the sheet can be read only while it
        // is open.
        for (size_t page = 0; page < sheet.GetBookCtrl()->GetPageCount(); ++page)
            pages.push_back(sheet.GetBookCtrl()->GetPageText(page));
        Click(sheet.FindWindow(wxID_OK));
    });
    run.Command(kAboutCommand);
    EXPECT_EQ(pages, (std::vector<wxString>{"General", "Source", "Graphics"}));
}

TEST(MainWindow, FrameworkNewKeepsTheGame) {
    GameRun run;
    run.NewGame();
    run.doc().m_nCash = 777;
    run.doc().m_nDay = 12;
    // Taken before the command, for comparison afterwards.
    const auto prices = run.doc().m_anPrice;
    run.view().SetLog(L"Addicts are buying Heroin at ridiculous prices!\r\n");
    // Unlike kNewGameCommand, this one gets no scripted dialog: it clears the log and leaves the
    // money, the day and the prices alone.
    run.Command(kFileNewCommand);
    EXPECT_EQ(run.Log(), "");
    EXPECT_EQ(run.doc().m_nCash, 777);
    EXPECT_EQ(run.doc().m_anPrice, prices);
    EXPECT_EQ(run.Text(kDayText), "12/30");
    EXPECT_EQ(run.Text(kCashText), "$777");
}
