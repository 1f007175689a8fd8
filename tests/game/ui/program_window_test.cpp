/*
 * Checks what the program does around its main window: the registry entries made at start, the
 * sound switch and the exit command. A GameRun starts the program on a prepared registry, commands
 * are sent to it, and the results are read from the window, the application object and the
 * registry text.
 */
#include "game/ui/commands.h"
#include "game/ui/kstall_app.h"
#include "game/ui/main_frame.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/game/ui/game_run.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

const std::string kSoundOff = "\"PlaySound\"=dword:00000000\n";
const std::string kSoundOn = "\"PlaySound\"=dword:00000001\n";

// The sound switch as the window shows it: which button the toolbar has and the menu tick.
void ExpectSound(GameRun& run, bool on) {
    wxToolBar* bar = run.frame().GetToolBar();
    EXPECT_EQ(bar->FindById(CommandId(kSoundCommand)) != nullptr, on);
    EXPECT_EQ(bar->FindById(CommandId(kSoundOffCommand)) != nullptr, !on);
    EXPECT_EQ(bar->GetToolPos(CommandId(on ? kSoundCommand : kSoundOffCommand)), 4);
    // Menu ticks are set by update handlers that normally run when the program is idle or a menu
    // opens, so both updates are forced before the tick is read.
    run.frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    run.frame().DoMenuUpdates();
    EXPECT_EQ(run.frame().GetMenuBar()->IsChecked(CommandId(kSoundCommand)), on);
    EXPECT_EQ(wxGetApp().m_bPlaySound, on ? 1 : 0);
}

} // namespace

TEST(ProgramWindow, RegistersTheFileTypeAtStart) {
    GameRun run;
    const auto command =
        ce::RegKey::Open(ce::Hive::ClassesRoot, L"Kerbstall.Document\\Shell\\Open\\Command");
    ASSERT_TRUE(command);
    // The shell puts the file's path in place of %1. The quotes keep a path with spaces together
    // as one argument.
    EXPECT_EQ(command->QueryString(L""), L"\"" + ce::GetModuleFileName() + L"\" \"%1\"");
    const auto type = ce::RegKey::Open(ce::Hive::ClassesRoot, L".ksg");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->QueryString(L""), L"Kerbstall.Document");
}

TEST(ProgramWindow, SoundSwitch) {
    const struct {
        std::string stored;
        bool on;
    } cases[] = {{"", true}, {kSoundOff, false}, {kSoundOn, true}};
    for (const auto& c : cases) {
        GameRun run(QuietRegistry(c.stored));
        ExpectSound(run, c.on);
        // Each press flips the switch, stores it and swaps the buttons.
        run.Command(c.on ? kSoundCommand : kSoundOffCommand);
        ExpectSound(run, !c.on);
        EXPECT_NE(run.device().ReadRegistry().find(c.on ? kSoundOff : kSoundOn), std::string::npos);
        run.Command(c.on ? kSoundOffCommand : kSoundCommand);
        ExpectSound(run, c.on);
        EXPECT_NE(run.device().ReadRegistry().find(c.on ? kSoundOn : kSoundOff), std::string::npos);
    }
}

TEST(ProgramWindow, ExitClosesTheWindow) {
    GameRun run;
    run.Command(kExitCommand);
    // A top-level window is not deleted at once but put on a list for later, so the frame can
    // still be referred to here.
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(&run.frame()));
}
