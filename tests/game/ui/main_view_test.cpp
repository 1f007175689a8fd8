#include "game/rules/high_scores.h"
#include "game/ui/kstall_view.h"
#include "tests/game/ui/game_run.h"
#include "tests/support/scripted_message_boxes.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/window.h>

namespace {

const char* const kValueTexts[] = {"1001", "1021", "1019", "1004", "1023", "1027", "1057", "1059"};

} // namespace

TEST(MainWindow, StartsOnTheSplashAlone) {
    GameRun run;
    EXPECT_TRUE(run.view().FindWindow("KStallSplashScreen"));
    for (const char* id : {"1064", "1027", "1001", "1004", "1061", "1029", "1034", "1040", "1036",
                           "1038", "1007", "1044"})
        EXPECT_FALSE(run.Shown(id)) << id;
    for (const char* id : kValueTexts)
        EXPECT_EQ(run.Text(id), "") << id;
}

TEST(MainWindow, NewGameShowsTheRecord) {
    GameRun run;
    ScriptedMessageBoxes boxes;
    run.Command(32774);
    EXPECT_FALSE(run.view().FindWindow("KStallSplashScreen"));
    const CKStallDoc& doc = run.doc();
    EXPECT_EQ(run.Text("1001"), "Northside");
    EXPECT_EQ(run.Text("1027"), "1/30");
    EXPECT_EQ(run.Text("1004"), "$2000");
    EXPECT_EQ(run.Text("1021"), "$5500");
    EXPECT_EQ(run.Text("1019"), "$0");
    EXPECT_EQ(run.Text("1023"), "$-3500");
    EXPECT_EQ(run.Text("1057"), "100");
    EXPECT_EQ(run.Text("1059"), "0");
    EXPECT_EQ(doc.m_nDay, 1);
    EXPECT_EQ(run.view().GetPathName(), L"Kerbstall");
    EXPECT_TRUE(run.Shown("1034"));
    EXPECT_FALSE(run.Shown("1040"));
    EXPECT_TRUE(run.Enabled("1038"));
    EXPECT_FALSE(run.Enabled("1007"));
    EXPECT_FALSE(run.Enabled("1044"));
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST(MainWindow, ServicesAndTheLastDay) {
    GameRun run;
    run.Command(32774);
    const struct {
        int district, day;
        bool finances, guns, hospital, endGame;
    } cases[] = {{1, 5, false, true, false, false},
                 {6, 29, false, false, true, false},
                 {3, 30, false, false, false, true},
                 {0, 32, true, false, false, true}};
    for (const auto& c : cases) {
        run.doc().m_nDistrict = c.district;
        run.doc().m_nDay = c.day;
        run.view().RefreshDisplay();
        EXPECT_EQ(run.Enabled("1038"), c.finances) << c.district;
        EXPECT_EQ(run.Enabled("1007"), c.guns) << c.district;
        EXPECT_EQ(run.Enabled("1044"), c.hospital) << c.district;
        EXPECT_EQ(run.Shown("1040"), c.endGame) << c.day;
        EXPECT_EQ(run.Shown("1034"), !c.endGame) << c.day;
        EXPECT_EQ(run.Text("1001"), run.doc().m_aDistrict[c.district].strName);
    }
}

TEST(MainWindow, Hospital) {
    GameRun run;
    run.Command(32774);
    run.doc().m_nDistrict = 6;
    const struct {
        int health;
        int answer; // wxID_NONE: no question is asked
        int healthAfter;
        bool paid;
    } cases[] = {{100, wxID_NONE, 100, false}, {99, wxID_NO, 99, false}, {40, wxID_YES, 100, true}};
    for (const auto& c : cases) {
        run.doc().m_nHealth = c.health;
        run.doc().m_nCash = 5000;
        run.view().RefreshDisplay();
        ScriptedMessageBoxes boxes;
        if (c.answer != wxID_NONE)
            boxes.Answer(c.answer);
        run.Click("1044");
        ASSERT_EQ(boxes.shown().size(), 1u) << c.health;
        const wxString question = boxes.shown()[0].text;
        if (c.answer == wxID_NONE) {
            EXPECT_EQ(question, "You are at full health already");
        } else {
            EXPECT_EQ(boxes.shown()[0].caption, "Kerbstall");
            EXPECT_TRUE(boxes.shown()[0].style & wxYES_NO);
        }
        long fee = 0;
        if (c.paid) {
            ASSERT_TRUE(question.AfterFirst('$').BeforeFirst(' ').ToLong(&fee)) << question;
        }
        EXPECT_EQ(run.doc().m_nHealth, c.healthAfter);
        EXPECT_EQ(run.Text("1057"), std::to_string(c.healthAfter));
        EXPECT_EQ(run.doc().m_nCash, 5000 - fee);
        EXPECT_EQ(run.Text("1004"), "$" + std::to_string(5000 - fee));
    }
}

TEST(MainWindow, EndOfTheLastDayRecordsTheResult) {
    GameRun run;
    run.Command(32774);
    run.doc().m_nDay = 30;
    run.doc().m_nCash = 90000;
    run.doc().RecomputeTotal();
    run.view().RefreshDisplay();
    ScriptedMessageBoxes boxes({wxID_OK});
    boxes.AnswerOtherDialogsWith(wxID_OK);
    run.Click("1040");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You kick ass!  You rank number 1");
    EXPECT_EQ(ReadHighScore(1).nMoney, 84500);
    EXPECT_EQ(ReadHighScore(1).strAlive, L"Yes");
}

TEST(MainWindow, FrameworkNewKeepsTheGame) {
    GameRun run;
    run.Command(32774);
    run.doc().m_nCash = 777;
    run.doc().m_nDay = 12;
    const auto prices = run.doc().m_anPrice;
    run.Command(57600);
    EXPECT_EQ(run.doc().m_nCash, 777);
    EXPECT_EQ(run.doc().m_anPrice, prices);
    EXPECT_EQ(run.Text("1027"), "12/30");
    EXPECT_EQ(run.Text("1004"), "$777");
}
