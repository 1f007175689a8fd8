/*
 * Plays the chase dialog through its buttons, with the dice and the answers to its message boxes
 * queued in advance. What the player sees is gathered into a Shown and compared in one go, both
 * when the dialog opens and between rounds. The dialog changes the doc it was given, and it ends
 * with wxID_OK whether the player escapes, is let go or dies, so the outcome has to be read from
 * the health.
 */
#include "game/ui/cop_chase_dialog.h"

#include "resources/game_cop_chase_layout.h"
#include "tests/game/ui/dialog_host.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>

namespace {

// The header, health, bar and guns shown.
struct Shown {
    wxString header, health;
    int bar;
    wxString guns;
    bool canFight;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a readable line when two states differ.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.header << " | " << s.health << " " << s.bar << " | " << s.guns << " "
               << s.canFight;
}

Shown ShownBy(CDlgCopChase& dialog) {
    return {Label(dialog, kChaseHeaderText), Label(dialog, kChaseHealthText),
            Find<CHealthBar>(dialog, kChaseHealthBar)->GetValue(), Label(dialog, kChaseGunsText),
            Find<wxButton>(dialog, kFightButton)->IsEnabled()};
}

constexpr int kSnubNose = 2;

} // namespace

// The header names the officer and counts the rest as deputies, so 4 cops read as 3 deputies.
// Fight is enabled only with a gun in hand. The dialog is never shown here: the labels and the
// sound come from its constructor.
TEST(CopChaseDialog, OpensWithTheChasersTheHealthAndTheGuns) {
    const struct {
        int cops, guns, health;
        Shown shown;
    } cases[] = {
        {1, 0, 100, {"Office Grimble is chasing you!", "100", 100, "0", false}},
        {4,
         2,
         37,
         {"Officer Grimble and 3 of his deputies are  chasing you!", "37", 37, "2", true}},
    };
    for (const auto& c : cases) {
        GuiGame game;
        game.doc.m_nHealth = c.health;
        if (c.guns)
            game.HoldGuns(kSnubNose, c.guns);
        CDlgCopChase dialog(nullptr, game.doc, c.cops);
        EXPECT_EQ(ShownBy(dialog), c.shown);
        EXPECT_EQ(game.host.sounds, std::vector<std::wstring>{L"Sounds\\CopChase.wav"});
    }
}

TEST(CopChaseDialog, AFightKillsADeputyAndTheChaseGoesOnUntilTheRunSucceeds) {
    GuiGame game;
    game.HoldGuns(kSnubNose, 1);
    CDlgCopChase dialog(nullptr, game.doc, 2);
    // The first two draws settle the player's shot, the last two the answer to it: a hit, for 3.
    // So 100 falls to 97, and of the two cops one is left.
    game.random.Add({{0, 2, 0}, {0, 4, 0}, {0, 100, 0}, {0, 5, 3}});
    game.script.Answer(wxID_OK);
    game.script.Answer(wxID_OK);
    const int result = game.script.Run(dialog, [&] {
        ClickId(dialog, kFightButton);
        // Stops here if the fight ended the chase, since the next click needs an open dialog.
        ASSERT_TRUE(dialog.IsModal());
        EXPECT_EQ(ShownBy(dialog), (Shown{"Office Grimble is chasing you!", "97", 97, "1", true}));
        // Of the draws from 0 to 100 for a run, 69 gets away, while 99 in the next test does not.
        game.random.Add({{0, 100, 69}});
        ClickId(dialog, kRunButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(game.script.Told(), (std::vector<wxString>{"You got one, man!\n\nHe's firing on you, "
                                                         "man!\nYou've been hit for 3!\n",
                                                         "You lose him in the alleys."}));
}

// The run fails and the shot takes exactly the 3 health left. The controls can still be read after
// Run, as the dialog lives until the test returns.
TEST(CopChaseDialog, AVolleyThatKillsShowsNoHealthAndEndsTheChase) {
    GuiGame game;
    game.doc.m_nHealth = 3;
    CDlgCopChase dialog(nullptr, game.doc, 1);
    game.random.Add({{0, 100, 99}, {0, 100, 0}, {0, 5, 3}});
    game.script.Answer(wxID_OK);
    EXPECT_EQ(game.script.Run(dialog, [&] { ClickId(dialog, kRunButton); }), wxID_OK);
    EXPECT_EQ(Find<CHealthBar>(dialog, kChaseHealthBar)->GetValue(), 0);
    EXPECT_EQ(Label(dialog, kChaseHealthText), "0");
    EXPECT_EQ(game.script.Told().back(),
              "You can't lose him!\n\nHe's firing on you, man!\nYou've been hit for 3!\nHe "
              "wasted you, man!  What a drag!");
}

TEST(CopChaseDialog, OnlyTheButtonsEndTheChase) {
    GuiGame game;
    CDlgCopChase dialog(nullptr, game.doc, 3);
    game.script.Answer(wxID_OK);
    const int result = game.script.Run(dialog, [&] {
        // Escape and Close are the usual ways to cancel a dialog; here both must leave it modal,
        // or the player could walk out of a chase.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        dialog.ProcessWindowEvent(escape);
        dialog.Close();
        ASSERT_TRUE(dialog.IsModal());
        ClickId(dialog, kStayButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(
        game.script.Told(),
        (std::vector<wxString>{"The police frisk you, but you are not carrying any drugs!  They "
                               "let you go with a reluctant apology."}));
}
