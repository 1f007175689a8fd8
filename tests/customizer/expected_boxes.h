#pragma once
// The message boxes a test expects, in order: text, caption and buttons, and never an icon.
#include "tests/support/scripted_message_boxes.h"

#include <wx/string.h>

#include <vector>

struct ExpectedBox {
    wxString text;
    wxString caption;
    long buttons; // wxOK or wxYES_NO
};

void ExpectBoxes(const ScriptedMessageBoxes& boxes, const std::vector<ExpectedBox>& expected);
