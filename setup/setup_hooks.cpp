// The hooks the package installer calls when the customizer is installed or removed.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "platform/ceinstall/setup_module_interface.h"
#include "platform/files.h"
#include "platform/gui/ui.h"
#include "setup/delete_folder_tree.h"

#define SETUP_EXPORT extern "C" __attribute__((visibility("default")))

SETUP_EXPORT int Install_Init(InstallWindow, int, int, const wchar_t*) {
    return codeINSTALL_INIT_CONTINUE;
}

SETUP_EXPORT int Install_Exit(InstallWindow, const wchar_t*, InstallCount, InstallCount,
                              InstallCount, InstallCount, InstallCount) {
    return codeINSTALL_EXIT_DONE;
}

SETUP_EXPORT int Uninstall_Init(InstallWindow parent, const wchar_t* installDirectory) {
    // The hooks run inside the installer's application, whose windows the engine's logic uses.
    ce::UseGuiUserInterface();
    // This library carries no progress layout, and the program file running it is the
    // installer.
    if (!SetShowProgressDialog(false) || !SetInstallDirectory(installDirectory))
        return codeUNINSTALL_INIT_CANCEL;
    RecoverAfterInterruptedRun();
    int answer = ce::MessageBox(static_cast<wxWindow*>(parent),
                                "Would you like to keep your V2DC themes and settings?",
                                "Uninstall V2DC", ce::MB_YESNOCANCEL | ce::MB_ICONQUESTION);
    if (answer == ce::IDCANCEL)
        return codeUNINSTALL_INIT_CANCEL;
    if (answer == ce::IDNO) {
        // The install folder holds the backups, which are all that is left of the user's look
        // and settings while they are not in place: a restore that fails keeps them and stops
        // the removal. The theme restore tells the user why itself.
        // The installer calls no Uninstall_Exit after a cancel: the Today items the restores
        // switched off go back here.
        if (!RestoreTheme()) {
            RefreshTodayOnExit();
            return codeUNINSTALL_INIT_CANCEL;
        }
        // The settings backup goes in last, so the live settings end as that backup.
        if (!RestoreSettings()) {
            ce::MessageBox(static_cast<wxWindow*>(parent), kSettingsNotSavedText, "Uninstall V2DC",
                           ce::MB_OK);
            RefreshTodayOnExit();
            return codeUNINSTALL_INIT_CANCEL;
        }
        // The theme backup goes first: an uninstall cut off while it removes the folder and
        // run again then finds the settings backup alone, which puts back what is there
        // already, never a theme whose settings no backup covers any more.
        ce::DeleteFile(GetPathToThemeBackupFile());
        DeleteFolderTree(installDirectory);
    }
    return codeUNINSTALL_INIT_CONTINUE;
}

SETUP_EXPORT int Uninstall_Exit(InstallWindow) {
    ce::UseGuiUserInterface();
    RefreshTodayOnExit();
    return codeUNINSTALL_EXIT_DONE;
}
