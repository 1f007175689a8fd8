#include "customizer/config_app.h"

#include "customizer/config_sheet.h"
#include "customizer/message_box.h"
#include "engine/engine_files.h"
#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "engine/windows/engine_user_interface.h"
#include "platform/gui/single_instance.h"
#include "platform/gui/ui.h"

#include <wx/image.h>
#include <wx/xrc/xmlres.h>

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
    // The program icon, the pictures and the theme previews are PNG and JPEG files.
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    InitCustomizerResources();
    InitInstance();
    return 0;
}

void CConfigApp::InitInstance() {
    UseEngineWindows();
    // The framework's custom: the program names its registry key and keeps nothing under it.
    wxTheApp->SetVendorName("V2DC");
    RecoverAfterInterruptedRun();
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
    if (sheet.ShowModal() == wxID_OK && !CommitWorkingCopy())
        AppMessageBox(nullptr,
                      "Unable to save the settings.\nThe settings file was left as it was.",
                      ce::MB_OK);
    RefreshTodayOnExit();
}
