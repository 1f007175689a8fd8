/*
 * Takes saved games through the whole program: saving and opening by command, a start from the
 * shell, damaged or very long files, and the limits of the file dialog. Tests put files on the
 * run's device or let the game write them, queue the choice of file and any answers, then send the
 * command. The queue has to be filled first because the command does not return until its dialogs
 * are closed. Afterwards the tests read the window's texts, the game's data and the device's
 * files.
 */
#include "game/rules/saved_game.h"
#include "game/ui/commands.h"
#include "game/ui/device_file_dialog.h"
#include "game/ui/kstall_view.h"
#include "resources/game_file_dialog_layout.h"
#include "resources/game_main_layout.h"
#include "tests/game/ui/game_run.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <filesystem>

namespace {

const std::wstring kSaved = L"\\My Documents\\westgate.ksg";

// Day 5 in Westgate with money, holdings and an announcement of its own.
void PlayToWestgate(GameRun& run) {
    // The new game comes first because it resets the values set below.
    run.NewGame();
    CKStallDoc& doc = run.doc();
    doc.m_nDay = 5;
    doc.m_nDistrict = 6;
    // Only the cash changes; bank and debt are handed back as they were.
    doc.SetMoney(12345, doc.m_nBank, doc.m_nDebt);
    // The second number is the amount held, so the coat's used space below is 7 as well.
    doc.m_aDrugHeld[3] = {9000, 7};
    doc.m_nCoatUsed = 7;
    run.view().SetLog(L"Addicts are buying Heroin at ridiculous prices!\r\n");
    // The values were written straight into the document, so the window has to be told to show
    // them.
    run.view().RefreshDisplay();
}

} // namespace

TEST(SavedGameWindow, SaveAsThenOpenRoundTrip) {
    GameRun run;
    run.device().MakeFolder(L"\\My Documents");
    PlayToWestgate(run);
    const auto prices = run.doc().m_anPrice;
    // A new game has no file yet: Save asks for one; the name takes the game's extension.
    run.ChooseFile(L"\\My Documents\\westgate");
    run.Command(kSaveGameCommand);
    // Nothing left in the queue proves that Save did ask for a file and used the queued choice.
    EXPECT_EQ(run.dialogs().Pending(), 0u);
    ASSERT_TRUE(run.device().Exists(kSaved));
    EXPECT_EQ(run.view().GetPathName(), kSaved);

    // Puts the game back to day 1, so that the values checked after opening can only have come
    // from the file.
    run.NewGame();
    EXPECT_EQ(run.doc().m_nDay, 1);
    run.ChooseFile(kSaved);
    run.Command(kOpenGameCommand);
    const CKStallDoc& doc = run.doc();
    EXPECT_EQ(doc.m_nDay, 5);
    EXPECT_EQ(doc.m_nCash, 12345);
    EXPECT_EQ(doc.m_aDrugHeld[3], (DrugHolding{9000, 7}));
    EXPECT_EQ(doc.m_anPrice, prices);
    EXPECT_EQ(run.Text(kDistrictText), "Westgate");
    EXPECT_EQ(run.Text(kDayText), "5/30");
    EXPECT_EQ(run.Text(kCashText), "$12345");
    // District 6 is Westgate, where the hospital is, so opening must set the buttons to suit the
    // district as well as the texts.
    EXPECT_TRUE(run.Enabled(kHospitalButton));
    EXPECT_EQ(run.Log(), "Addicts are buying Heroin at ridiculous prices!\r\n");
    EXPECT_EQ(run.view().GetPathName(), kSaved);

    // An opened game saves back to its file without asking.
    run.doc().m_nCash = 1;
    // No choice of file is queued here. That the cash of 1 comes back after reopening shows the
    // write went to the same file.
    run.Command(kSaveGameCommand);
    run.NewGame();
    run.ChooseFile(kSaved);
    run.Command(kOpenGameCommand);
    EXPECT_EQ(run.doc().m_nCash, 1);
}

// A game lasts 30 days. Opened on day 29 it has 30 - 29 = 1 day left and says so; opened on day 30
// it gives no warning but shows the End Game button in place of the Jet button.
TEST(SavedGameWindow, OpenedNearTheEnd) {
    const struct {
        int day;
        bool warned, endGame;
    } cases[] = {{29, true, false}, {30, false, true}};
    for (const auto& c : cases) {
        GameRun run;
        run.NewGame();
        run.doc().m_nDay = c.day;
        run.ChooseFile(L"\\last.ksg");
        run.Command(kSaveGameAsCommand);
        run.NewGame();
        if (c.warned)
            run.dialogs().Answer(wxID_OK);
        // The warning comes up while the file is being opened, so its answer has to be queued
        // before the command as well.
        run.ChooseFile(L"\\last.ksg");
        run.Command(kOpenGameCommand);
        EXPECT_EQ(run.dialogs().Told(), c.warned
                                            ? std::vector<wxString>{"You have only one day left!"}
                                            : std::vector<wxString>{})
            << c.day;
        EXPECT_EQ(run.Shown(kEndGameButton), c.endGame) << c.day;
        EXPECT_EQ(run.Shown(kJetButton), !c.endGame) << c.day;
    }
}

TEST(SavedGameWindow, BadFileStartsANewGameInNorthside) {
    GameRun run;
    run.device().WriteFile(L"\\notes.ksg", "not a saved game\r\n");
    run.dialogs().Answer(wxID_OK);
    run.ChooseFile(L"\\notes.ksg");
    run.Command(kOpenGameCommand);
    EXPECT_EQ(run.dialogs().Told(),
              std::vector<wxString>{"Incorrect version or bad file.  Starting a new game...."});
    // The splash screen is a child window found by name; a null result means that a game is
    // showing in its place.
    EXPECT_FALSE(run.view().FindWindow("KStallSplashScreen"));
    EXPECT_EQ(run.Text(kDistrictText), "Northside");
    EXPECT_EQ(run.Text(kDayText), "1/30");
    EXPECT_EQ(run.Text(kCashText), "$2000");
    // The new game has no file: Save asks where to put it.
    run.ChooseFile();
    run.Command(kSaveGameCommand);
    // The queued choice was used, so Save did not quietly take the path of the file that failed to
    // open. The file's unchanged contents below confirm it.
    EXPECT_EQ(run.dialogs().Pending(), 0u);
    EXPECT_EQ(run.device().ReadFile(L"\\notes.ksg"), "not a saved game\r\n");
}

TEST(SavedGameWindow, ShellStartOpensTheGame) {
    SavedGame game;
    game.nDay = 7;
    game.nDistrict = 1;
    game.nCash = 4321;
    game.nDebt = 100;
    game.nHealth = 80;
    game.nCoatSize = 100;
    game.anPrice[0] = 1500;
    game.strLog = L"Opened from the shell\r\n";
    const std::vector<std::uint8_t> bytes = EncodeSavedGame(game);
    // The path and contents are given to the run at construction, so the file is there when the
    // program starts. No command is sent: everything checked below comes from the start itself.
    GameRun run(QuietRegistry(), L"\\My Documents\\shell.ksg",
                std::string(bytes.begin(), bytes.end()));
    EXPECT_FALSE(run.view().FindWindow("KStallSplashScreen"));
    EXPECT_EQ(run.Text(kDayText), "7/30");
    EXPECT_EQ(run.Text(kDistrictText), "Old Quarter");
    EXPECT_EQ(run.Text(kCashText), "$4321");
    // District 1 is Old Quarter, where guns are sold, so this button must be enabled from the
    // file's district alone.
    EXPECT_TRUE(run.Enabled(kGunsButton));
    EXPECT_EQ(run.Log(), "Opened from the shell\r\n");
    EXPECT_EQ(run.view().GetPathName(), L"\\My Documents\\shell.ksg");
}

// One line of 80,000 letters took minutes to show, its layout growing with the square of its
// length. It opens within a second now (the bound leaves room for a loaded machine and the
// sanitizers) and is saved back whole.
TEST(SavedGameWindow, ALogOfOneLongLineOpensAtOnceAndSavesWhole) {
    SavedGame game;
    game.nDay = 7;
    game.nHealth = 80;
    game.nCoatSize = 100;
    game.strLog = std::wstring(80000, L'x');
    const std::vector<std::uint8_t> bytes = EncodeSavedGame(game);
    GameRun run;
    run.device().WriteFile(L"\\long.ksg", std::string(bytes.begin(), bytes.end()));
    run.NewGame();
    run.ChooseFile(L"\\long.ksg");
    // The clock starts after the file is written and chosen, so only opening and showing it are
    // measured.
    const auto start = std::chrono::steady_clock::now();
    run.Command(kOpenGameCommand);
    // Update repaints at once, and the yields let work that was put off until later run inside the
    // measured time. Without them a slow layout could fall after the clock is read.
    run.view().Update();
    for (int pass = 0; pass < 10; ++pass)
        wxYield();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken.count(), 3.0);
    EXPECT_EQ(run.Text(kDayText), "7/30");

    run.Command(kSaveGameCommand);
    const std::string saved = run.device().ReadFile(L"\\long.ksg");
    // Comparing all the bytes covers more than the log: nothing else in the file may change on the
    // way through the program either.
    EXPECT_EQ(saved, std::string(bytes.begin(), bytes.end()));
}

TEST(SavedGameWindow, FileTypesOfTheMenuAndTheAccelerators) {
    // Ctrl+S on a game without a file saves it as, as File > Save does, but in the
    // framework's dialog: every file listed, no extension added.
    const struct {
        int command;
        // Holds the dialog's title, the pattern of files it lists and the extension it adds, in
        // that order.
        wxString offered;
    } cases[] = {{kOpenGameCommand, "Open *.ksg .ksg"},
                 {kSaveGameAsCommand, "Save As *.ksg .ksg"},
                 {kSaveGameCommand, "Save As *.ksg .ksg"},
                 {kFileOpenCommand, "Open * ."},
                 {kFileSaveCommand, "Save As * ."}};
    // One run serves all the cases, so none of them may give the game a file: a Save after that
    // would write to it without showing a dialog.
    GameRun run;
    run.NewGame();
    for (const auto& c : cases) {
        wxString offered;
        run.ChooseFile(L"", &offered);
        run.Command(c.command);
        EXPECT_EQ(offered, c.offered) << c.command;
    }
}

// What each command lists in a folder of games and other files, and the file a name typed
// without an extension is saved to.
TEST(SavedGameWindow, WhatTheMenuAndTheAcceleratorsListAndSave) {
    // The menu's pattern ignores case, so Game.KSG is listed beside old.ksg while notes.txt and
    // readme are left out. The accelerators list all four. The same name typed in both cases is
    // saved as mygame.ksg by the first and as plain mygame by the second.
    const struct {
        int open;
        const char* listed;
        int saveAs;
        const wchar_t* saved;
    } cases[] = {
        {kOpenGameCommand, "Game.KSG old.ksg", kSaveGameAsCommand, L"mygame.ksg"},
        {kFileOpenCommand, "Game.KSG notes.txt old.ksg readme", kFileSaveCommand, L"mygame"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        // A new run for each case, or the file saved by the first would turn up in the second
        // one's list.
        GameRun run;
        for (const wchar_t* name : {L"old.ksg", L"Game.KSG", L"notes.txt", L"readme"})
            run.device().WriteFile(std::wstring(L"\\My Documents\\") + name, "");
        run.NewGame();
        wxString listed;
        run.dialogs().Next<CDeviceFileDlg>([&](CDeviceFileDlg& dialog) {
            ChooseInFileDialog(dialog, L"\\My Documents\\old.ksg");
            // The list is copied out here because the dialog is gone once the command returns.
            listed = wxJoin(
                static_cast<wxListBox*>(dialog.FindWindow(XRCID(kFileList)))->GetStrings(), ' ');
        });
        run.dialogs().Answer(wxID_OK); // the empty file is no saved game
        run.Command(c.open);
        EXPECT_EQ(listed, wxString(c.listed));
        // Starts a game without a file, so that the save command that follows has to ask for a
        // name.
        run.NewGame();
        run.ChooseFile(L"\\My Documents\\mygame");
        run.Command(c.saveAs);
        EXPECT_EQ(run.view().GetPathName(), std::wstring(L"\\My Documents\\") + c.saved);
        EXPECT_TRUE(run.device().Exists(run.view().GetPathName()));
    }
}

TEST(SavedGameWindow, CtrlSOnANewGameSavesItAsAGameThatOpenLists) {
    GameRun run;
    run.device().MakeFolder(L"\\My Documents");
    run.NewGame();
    // The extension is typed out because this command adds none, and Open in the menu lists only
    // names that have it.
    run.ChooseFile(L"\\My Documents\\mygame.ksg");
    run.Command(kFileSaveCommand);
    EXPECT_TRUE(run.device().Exists(L"\\My Documents\\mygame.ksg"));
    EXPECT_EQ(run.view().GetPathName(), L"\\My Documents\\mygame.ksg");

    wxArrayString listed;
    run.dialogs().Next<CDeviceFileDlg>([&](CDeviceFileDlg& dialog) {
        ChooseInFileDialog(dialog, L"\\My Documents\\mygame.ksg");
        listed = static_cast<wxListBox*>(dialog.FindWindow(XRCID(kFileList)))->GetStrings();
    });
    run.Command(kOpenGameCommand);
    EXPECT_EQ(listed, wxArrayString(1, "mygame.ksg"));
}

TEST(SavedGameWindow, TheFileDialogShowsAndTakesOnlyTheDevice) {
    GameRun run;
    run.NewGame();
    // A folder of the host beside the device, and a link into it from the device.
    const std::filesystem::path outside = run.device().root().string() + "-outside";
    std::filesystem::create_directory(outside);
    std::filesystem::create_symlink(outside, run.device().Host(L"\\Outside"));
    run.device().WriteFile(L"\\kept.ksg", "old game");
    std::vector<wxString> folders;
    wxArrayString files;
    bool open = false;
    const wxString names[] = {"..\\escape", "../escape", "/tmp/escape.ksg",
                              "C:\\escape", "..",        "Outside\\escape"};
    // One answer for each name in the list, since each is refused with a box of its own. They are
    // queued before the command because the boxes come up while the file dialog is open.
    for (std::size_t box = 0; box < std::size(names); ++box)
        run.dialogs().Answer(wxID_OK);
    run.dialogs().Answer(wxID_NO); // do not replace kept.ksg
    run.dialogs().Next<CDeviceFileDlg>([&](CDeviceFileDlg& dialog) {
        auto* tree = static_cast<wxTreeCtrl*>(dialog.FindWindow(XRCID(kFileFolderTree)));
        folders.push_back(tree->GetItemText(tree->GetRootItem()));
        wxTreeItemIdValue cookie;
        // Walks the direct children of the root only. The link to the outside folder would appear
        // here if the tree showed it, but the root alone is expected.
        for (auto item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            folders.push_back(tree->GetItemText(item));
        files = static_cast<wxListBox*>(dialog.FindWindow(XRCID(kFileList)))->GetStrings();
        auto* name = static_cast<wxTextCtrl*>(dialog.FindWindow(XRCID(kFileNameEdit)));
        for (const wxString& typed : names) {
            // A refused name leaves the dialog open, which lets the loop type the next one into
            // the same edit.
            name->SetValue(typed);
            Click(dialog.FindWindow(wxID_OK));
        }
        // Typed without its extension, so the question about replacing kept.ksg also shows that
        // the extension is added before the check for an existing file.
        name->SetValue("kept");
        Click(dialog.FindWindow(wxID_OK));
        // Read before Cancel closes the dialog: answering No must return to it, not end it.
        open = dialog.IsModal();
        Click(dialog.FindWindow(wxID_CANCEL));
    });
    run.Command(kSaveGameAsCommand);
    EXPECT_EQ(folders, std::vector<wxString>{"My Device"});
    EXPECT_EQ(files, wxArrayString(1, "kept.ksg"));
    EXPECT_TRUE(open);
    // Six refusals, then the question about replacing, in the order the names were typed.
    std::vector<wxString> told(std::size(names), "Please choose a file on the device.");
    told.push_back("kept.ksg already exists.\nDo you want to replace it?");
    EXPECT_EQ(run.dialogs().Told(), told);
    // The name Outside\escape leads through the link, so a file here would mean that the link had
    // been followed.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_EQ(run.device().ReadFile(L"\\kept.ksg"), "old game");
    EXPECT_EQ(run.view().GetPathName(), L"Kerbstall");
    // The folder is outside the device, so the test removes it itself. The checks above are
    // EXPECTs, which carry on after a failure and so still reach this line.
    std::filesystem::remove_all(outside);
}
