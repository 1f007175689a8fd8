#pragma once
// The message boxes a test expects, in order: text, caption and buttons, and never an icon.
#include "tests/support/dialog_script.h"

#include <wx/string.h>

#include <vector>

struct ExpectedBox {
    wxString text;
    wxString caption;
    long buttons; // wxOK or wxYES_NO
};

// The customizer's box for a settings file it could not write.
extern const ExpectedBox kSettingsNotSaved;

void ExpectBoxes(const DialogScript& script, const std::vector<ExpectedBox>& expected);
