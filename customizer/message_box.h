#pragma once
// The customizer's own message boxes, captioned with the program's name as the framework's
// application boxes are.
#include <wx/string.h>

class wxWindow;

// style: ce::MB_OK or ce::MB_YESNO; returns ce::IDOK, ce::IDYES or ce::IDNO.
int AppMessageBox(wxWindow* owner, const wxString& text, long style);
// Tells the user when a write of the settings failed; gives written back.
bool CheckSettingsWritten(wxWindow* owner, bool written);
