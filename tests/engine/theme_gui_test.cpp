/*
 * Runs applying and backing up themes with real wxWidgets dialogs. ApplyTheme must refuse files
 * without theme content, telling the user once and leaving files and registry alone. For accepted
 * themes, the progress captions are collected by an event filter while the dialogs are up, and no
 * dialog may remain afterwards.
 */
#include "tests/engine/theme_fixture.h"

#include "engine/apply_theme.h"
#include "engine/theme_files.h"
#include "engine/windows/progress_dialog.h"
#include "tests/support/dialog_script.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <set>

void InitCustomizerResources();

namespace {

class ThemeGui : public ThemeTest {
protected:
    // Runs once for the suite. The handlers come first, because resources can build only those
    // controls whose handlers are registered.
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        InitCustomizerResources();
    }
    // Runs after the base constructor, which switched progress off, so the dialogs are on for
    // these tests.
    ThemeGui() {
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
        device.WriteFile(LIVE, "<HTCHome/>");
        device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
    }
};

TEST_F(ThemeGui, AFileThatIsNoThemeArchiveIsRefusedAndChangesNothing) {
    WriteArchive(L"\\truncated.zip", {{"hh_clock.png", std::string(4000, 'x')}});
    std::string whole = device.ReadFile(L"\\truncated.zip");
    // A zip directory stands at the end, so half the file has lost it even though the entry's name
    // would qualify.
    device.WriteFile(L"\\truncated.zip", whole.substr(0, whole.size() / 2));
    device.WriteFile(L"\\text.zip", "hh_clock.png is not an archive");
    // Readable archive, but neither name counts: Hh_ in mixed case is not accepted as the hh_
    // prefix.
    WriteArchive(L"\\readme.zip", {{"readme.txt", "x"}, {"Hh_clock.png", "x"}});
    WriteArchive(L"\\empty.zip", {});
    device.WriteFile(ACTIVE_THEME, "<HTCHome/>");
    const std::string todayItems =
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Calendar]\n"
        "\"Enabled\"=dword:00000001\n";
    device.WriteRegistry(todayItems);
    for (const wchar_t* archive :
         {L"\\truncated.zip", L"\\text.zip", L"\\readme.zip", L"\\empty.zip"}) {
        // Answers the one expected box with OK; a fresh script per archive keeps the count of
        // shown boxes at one.
        DialogScript boxes{wxID_OK};
        EXPECT_EQ(ApplyTheme(archive, L"Bad"), -1);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Unable to find HTCHomeSettings.xml or a hh_* file in "
                                         "the selected theme.\nUnable to apply");
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "installed clock");
        EXPECT_FALSE(device.Exists(WORKING));
        EXPECT_EQ(device.ReadFile(LIVE), "<HTCHome/>");
        EXPECT_EQ(device.ReadFile(ACTIVE_THEME), "<HTCHome/>");
        EXPECT_EQ(device.ReadRegistry(), todayItems);
    }
}

// Records the captions the progress dialogs show.
class ProgressCaptions : public wxEventFilter {
public:
    // wxWidgets keeps the bare pointer, so the destructor must take the filter out before the
    // object is gone.
    ProgressCaptions() { wxEvtHandler::AddFilter(this); }
    ~ProgressCaptions() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        // The filter sees events before their handlers do. A dialog sends many, and the set keeps
        // each caption once.
        if (auto* dialog = dynamic_cast<CVorlin2DConfigProgressDlg*>(event.GetEventObject()))
            captions.insert(dialog->GetTitle());
        // Event_Skip lets the event go on to its normal handling; other results would end it here.
        return Event_Skip;
    }
    std::set<wxString> captions;
};

TEST_F(ThemeGui, ProgressShowsThemeNamesAsTheyAre) {
    WriteArchive(L"\\theme.zip", {{"hh_clock.png", "theme clock"}});
    ProgressCaptions seen;
    // Used as a format string, this name would have its %s and %n read as conversions; the caption
    // must show it literally.
    ApplyTheme(L"\\theme.zip", L"100% %s%n");
    BackupTheme(true);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "theme clock");
    for (const char* caption :
         {"Building V2D file list", "Applying theme: 100% %s%n", "Backing up theme files"})
        EXPECT_EQ(seen.captions.count(caption), 1u) << caption;
    // Destroy on a top-level window is put off until idle time, so a closed dialog may still be
    // listed here, provided it is scheduled for deletion.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(window) ||
                    dynamic_cast<CVorlin2DConfigProgressDlg*>(window) == nullptr);
}

} // namespace
