#include "customizer/config_app.h"

#include "customizer/config_sheet.h"
#include "customizer/message_box.h"
#include "engine/engine_files.h"
#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "engine/windows/engine_user_interface.h"
#include "platform/ceinstall/install_record.h"
#include "platform/gui/single_instance.h"
#include "platform/gui/ui.h"

#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>

void InitCustomizerResources();

namespace {

// How long a second start looks for the running copy's window.
constexpr int kRaiseTries = 40;
constexpr int kRaiseIntervalMs = 250;

} // namespace

int CConfigApp::OnRun() {
    ce::SingleInstance instance;
    if (instance.BringRunningCopyToFront(kRaiseTries, kRaiseIntervalMs))
        return 0;
    PrepareCustomizerWindows();
    InitInstance();
    return 0;
}

void PrepareCustomizerWindows() {
    // The program icon, the pictures and the theme previews are PNG and JPEG files.
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    InitCustomizerResources();
    // GTK draws a scroll bar only while the pointer moves over it, so a list that scrolls
    // sideways looked like one that cuts its names off. The phone's bars always show. GTK
    // reads this as each scrolled window is made, and a user's own setting stands.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
}

void CConfigApp::InitInstance() {
    UseEngineWindows();
    // The framework's custom: the program names its registry key and keeps nothing under it.
    wxTheApp->SetVendorName("V2DC");
    RecoverAfterInterruptedRun();
    // A killed install of this program leaves its staged copies beside it and in its record.
    RemoveLeftInstallTemporaries();
    if (!FileExists(GetPathToHTCHomeSettingsXmlFileActual())) {
        AppMessageBox(nullptr,
                      "Unable to find Vorlin 2D settings file.\nIs Vorlin 2D installed?\n"
                      "Exiting...",
                      ce::MB_OK);
        return;
    }
    BackupSettings(false);
    CConfigSheet sheet("Vorlin 2D Customizer", nullptr, 0);
    sheet.AddPages();
    if (sheet.ShowModal() == wxID_OK)
        CheckSettingsWritten(nullptr, CommitWorkingCopy());
    RefreshTodayOnExit();
}
