#include "tests/support/modal_driver.h"

#include <wx/app.h>
#include <wx/dialog.h>

int ShowModalDriven(wxDialog& dialog, std::function<void()> drive) {
    dialog.CallAfter([&dialog, drive] {
        drive();
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    return dialog.ShowModal();
}

static wxDialog* NewestModal() {
    wxDialog* newest = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            newest = dialog;
    return newest;
}

// Waits, a bounded number of turns, until a modal loop newer than outer runs.
static void DriveWhenOpen(wxDialog* outer, std::function<void()> drive, int turnsLeft) {
    wxTheApp->CallAfter([outer, drive, turnsLeft] {
        wxDialog* inner = NewestModal();
        if (inner == outer) {
            if (turnsLeft > 0)
                DriveWhenOpen(outer, drive, turnsLeft - 1);
            return;
        }
        drive();
        if (inner->IsModal())
            inner->EndModal(wxID_ABORT);
    });
}

void DriveNextModal(std::function<void()> drive) {
    DriveWhenOpen(NewestModal(), drive, 1000);
}

void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
