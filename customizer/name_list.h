#pragma once
// The lists of names on the Themes and About pages: one column of rows that scrolls sideways
// as far as its widest row, so that no name is cut off.
#include <wx/string.h>

#include <optional>
#include <vector>

class wxListCtrl;

// Replaces the rows; none is selected afterwards.
void FillNameList(wxListCtrl& list, const std::vector<wxString>& rows);
// The selected row, nothing when none is.
std::optional<long> SelectedRow(const wxListCtrl& list);
