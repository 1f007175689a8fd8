/*
 * Runs the four backup and restore commands behind the page's buttons. Each button handler passes
 * its constant RestoreCommand to Run, which asks the question, calls the command and, for a
 * restore, ends the sheet. A new command needs an entry, a handler and a binding.
 */
#include "customizer/restore_page.h"

#include "customizer/message_box.h"
#include "engine/apply_theme.h"
#include "engine/settings_edit.h"
#include "engine/theme_files.h"
#include "platform/gui/ui.h"
#include "resources/restore_page_layout.h"

#include <wx/xrc/xmlres.h>

// What Run needs to know of one command. The run members are lambdas without captures, which is
// what lets them convert to plain function pointers.
struct RestoreCommand {
    const char* question;
    const char* caption;
    // False when a settings file could not be written; the theme commands tell the user of
    // their own failures.
    bool (*run)();
    // A restore has committed its own change, so the sheet ends without a commit of its own.
    bool endsSheet;
};

namespace {

// The theme questions carry the same captions as the settings questions.
const RestoreCommand kBackupSettings = {
    "This will backup you Vorlin 2D xml settings and delete any previous backups.\nWould you "
    "like to continue?",
    "Backup Settings?", [] { return BackupSettings(true); }, false};
const RestoreCommand kRestoreSettings = {
    "This will restore all Vorlin 2D xml settings from your backup copy.\nWould you like to "
    "continue?",
    "Restore Settings?", [] { return RestoreSettings(); }, true};
const RestoreCommand kBackupTheme = {
    "This will backup you Vorlin 2D theme files and delete any previous backups.\nWould you like "
    "to continue?",
    "Backup Settings?",
    [] {
        // Nothing of the outcome is passed on here; the fixed true keeps Run from showing the
        // settings message for a theme command.
        BackupTheme(true);
        return true;
    },
    false};
const RestoreCommand kRestoreTheme = {
    "This will restore all Vorlin 2D theme files from your backup copy.\nWould you like to "
    "continue?",
    "Restore Settings?",
    [] {
        RestoreTheme();
        return true;
    },
    true};

} // namespace

CRestorePage::CRestorePage(CConfigSheet* sheet)
    : CConfigPage(sheet, kRestorePageLayout, 131, 137) {}

bool CRestorePage::OnInitDialog() {
    CConfigPage::OnInitDialog();
    // Button events travel up from the button to its parents, so the page can bind them by id
    // without holding the buttons.
    Bind(wxEVT_BUTTON, &CRestorePage::OnBackupSettings, this, XRCID(kBackupSettingsButton));
    Bind(wxEVT_BUTTON, &CRestorePage::OnRestoreSettings, this, XRCID(kRestoreSettingsButton));
    Bind(wxEVT_BUTTON, &CRestorePage::OnBackupTheme, this, XRCID(kBackupThemeButton));
    Bind(wxEVT_BUTTON, &CRestorePage::OnRestoreTheme, this, XRCID(kRestoreThemeButton));
    return false;
}

void CRestorePage::OnBackupSettings(wxCommandEvent&) {
    Run(kBackupSettings);
}
void CRestorePage::OnRestoreSettings(wxCommandEvent&) {
    Run(kRestoreSettings);
}
void CRestorePage::OnBackupTheme(wxCommandEvent&) {
    Run(kBackupTheme);
}
void CRestorePage::OnRestoreTheme(wxCommandEvent&) {
    Run(kRestoreTheme);
}

// The three tests run in order: any answer but Yes leaves everything as it was, and a command that
// returns false shows the message and keeps the sheet open, even for a restore.
void CRestorePage::Run(const RestoreCommand& command) {
    if (ce::MessageBox(this, command.question, command.caption, ce::MB_YESNO) != ce::IDYES)
        return;
    if (!CheckSettingsWritten(this, command.run()))
        return;
    if (command.endsSheet)
        EndSheet(wxID_CANCEL);
}
