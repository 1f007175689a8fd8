#include "customizer/name_list.h"

#include <wx/listctrl.h>

#include <algorithm>

void FillNameList(wxListCtrl& list, const std::vector<wxString>& rows) {
    list.DeleteAllItems();
    if (list.GetColumnCount() == 0)
        list.InsertColumn(0, wxString());
    for (const wxString& row : rows)
        list.InsertItem(list.GetItemCount(), row);
    // The column's width is the list's horizontal extent; a narrower one than the list would
    // leave the rows' selection short of its right edge.
    list.SetColumnWidth(0, wxLIST_AUTOSIZE);
    list.SetColumnWidth(0, std::max(list.GetColumnWidth(0), list.GetClientSize().GetWidth()));
}

std::optional<long> SelectedRow(const wxListCtrl& list) {
    long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return std::nullopt;
    return row;
}
