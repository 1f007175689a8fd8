#pragma once
// The Restore page: backup and restore of the settings file and of the installed theme, each
// after a Yes/No question. A restore ends the sheet with Cancel, its own change committed.
#include "customizer/config_page.h"

struct RestoreCommand;

class CRestorePage : public CConfigPage {
public:
    explicit CRestorePage(CConfigSheet* sheet);

protected:
    bool OnInitDialog() override;

private:
    void OnBackupSettings(wxCommandEvent& event);
    void OnRestoreSettings(wxCommandEvent& event);
    void OnBackupTheme(wxCommandEvent& event);
    void OnRestoreTheme(wxCommandEvent& event);
    // Asks the command's question and runs it on Yes.
    void Run(const RestoreCommand& command);
};
