/*
 * Sets up a device with the home screen on it, runs the customizer there and gives tests the means
 * to work its sheet. The constructor fills the device before the starting state is recorded and
 * before the paths are worked out. Run then queues the test's callback and starts the program,
 * whose modal sheet the callback drives. The free functions find pages and buttons in the open
 * sheet, so they are for use inside that callback.
 */
#include "tests/customizer/customizer_run.h"

#include "customizer/config_app.h"
#include "customizer/config_sheet.h"
#include "engine/engine_files.h"
#include "engine/engine_state.h"
#include "resources/command_bar_layout.h"
#include "tests/customizer/gui_driver.h"

#include <wx/app.h>
#include <wx/bookctrl.h>

const std::string kLiveSettings = R"(<?xml version="1.0" ?>
<HTCHome>
    <Tabs>
        <Home enable="1" />
        <Mail enable="0" />
        <Music enable="7" />
    </Tabs>
    <WidgetProperty>
        <HomeWidget>
            <Property name="IDHOMEWG_ANALOGCLOCK_POS" value="10,10" />
            <Property name="IDHOMEWG_CLOCKBTN_RECT" value="0,0,50,20" />
            <Property name="IDHOMEWG_CALENDARBTN_RECT" value="0,30,50,50" />
            <Property name="IDHOMEWG_MISSEDCALLBTN_RECT" value="0,60,50,80" />
            <Property name="IDHOMEWG_ALARMSTATUS_POS" value="5,90" />
            <Property name="IDHOMEWG_LINE1_POS" value="5,100" />
            <Property name="IDHOMEWG_LINE2_POS" value="5,110" />
            <Property name="IDHOMEWG_LINE3_POS" value="-1,-1" />
        </HomeWidget>
        <LauncherWidget>
            <Property name="IDLAUNCHERWG_ROW" value="6" />
            <Property name="IDLAUNCHERWG_COLUMN" value="4" />
            <Property name="IDLAUNCHERWG_START_POINT" value="5, 2" />
            <Property name="IDLAUNCHERWG_Y_INTERVAL" value="2" />
        </LauncherWidget>
    </WidgetProperty>
</HTCHome>
)";

// The home screen installed and two Today items, one of them shown.
static const TempDevice& WithHomeScreen(const TempDevice& device, const wchar_t* livePath) {
    device.WriteFile(livePath, kLiveSettings);
    device.WriteRegistry(
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n\"Date\"=dword:00000005\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Calendar]\n"
        "\"Enabled\"=dword:00000001\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Tasks]\n"
        "\"Enabled\"=dword:00000000\n");
    return device;
}

// The members are made in the order the header declares them, so device exists when atStart is
// made. WithHomeScreen fills it in that same initializer, which gives atStart a device that
// already has the settings file and the Today items. Moving atStart above device would break this.
CustomizerRun::CustomizerRun() : atStart(WithHomeScreen(device, kLivePath), kLivePath) {
    LoadCustomizerLayouts();
    // The program is named after its file, and its boxes after the program.
    wxTheApp->SetAppName("Vorlin2DConfig");
    // Each run of the program starts with the engine's state fresh.
    g_engine = EngineState{};
    // The working copy's path lies in this folder.
    device.MakeFolder(GetApplicationFolder());
    m_workingPath = GetApplicationFolder() + L"\\HTCHomeSettings-WorkingCopy.xml";
    m_backupPath = GetPathToHTCHomeSettingsXmlFileBackup();
}

void CustomizerRun::Run(const std::function<void(CConfigSheet&)>& drive) {
    // Queued before the program starts, because InitInstance does not return until the sheet has
    // been closed.
    script.Next<CConfigSheet>(drive);
    CConfigApp::InitInstance();
    // A callback still pending was never called, so the checks inside it did not run; without this
    // line such a test could pass.
    EXPECT_EQ(script.Pending(), 0u) << "the sheet never opened";
}

void CustomizerRun::PutWorkingCopyInOwnLayout() {
    std::string text = Working();
    // Each round turns the first four spaces of one line into a tab. A line with eight spaces
    // becomes a tab and four spaces, which no longer matches, so every line changes at most once
    // and the loop ends.
    for (std::size_t at = text.find("\n    "); at != std::string::npos; at = text.find("\n    "))
        text.replace(at, 5, "\n\t");
    device.WriteFile(m_workingPath, text);
}

void ShowPage(CConfigSheet& sheet, std::size_t index) {
    // SetSelection sends the book's page change events, as a tap does; ChangeSelection would
    // switch without them.
    sheet.GetBookCtrl()->SetSelection(index);
}

CConfigPage* ShownPage(CConfigSheet& sheet) {
    // The page is a child of the tab's own window, not that window itself. A tab without one fails
    // the test and gives null.
    for (wxWindow* child : sheet.GetBookCtrl()->GetCurrentPage()->GetChildren())
        if (auto* page = dynamic_cast<CConfigPage*>(child))
            return page;
    ADD_FAILURE() << "the shown tab holds no page";
    return nullptr;
}

std::vector<wxString> RowTexts(const wxListCtrl& list) {
    std::vector<wxString> rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(list.GetItemText(row));
    return rows;
}

void PressApply(CConfigSheet& sheet) {
    Click(sheet.FindWindow(XRCID(kApplyCommand)));
}

void PressPageCancel(CConfigSheet& sheet) {
    Click(sheet.FindWindow(XRCID(kCancelCommand)));
}

void PressOK(CConfigSheet& sheet) {
    Click(sheet.FindWindow(wxID_OK));
}

void PressCancel(CConfigSheet& sheet) {
    // This is the sheet's button captioned Discard, which ends the sheet. The Cancel pressed by
    // PressPageCancel has another id and leaves the sheet open.
    Click(sheet.FindWindow(wxID_CANCEL));
}
