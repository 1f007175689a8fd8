#pragma once
// The program's string table: the sheet's tab captions and the page headers, by resource id.
#include <wx/string.h>

// Empty for an id the table does not hold.
wxString LoadResourceString(int id);
