#include "game/ui/game_dialog.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>

void LoadGameDialog(wxDialog& dialog, wxWindow* parent, const char* id, wxSize clientSize) {
    wxXmlResource::Get()->LoadDialog(&dialog, parent, id);
    dialog.SetClientSize(dialog.ConvertDialogToPixels(clientSize));
}

void AddColumns(wxListCtrl& list, std::initializer_list<ListColumn> columns) {
    // The list draws a cell's text 4 pixels in from either side, and cuts it short when it
    // does not fit; 2 more spare the last digit.
    const int margin = list.FromDIP(10);
    auto fit = [&](const char* text) { return list.GetTextExtent(text).x + margin; };
    int left = list.GetClientSize().x;
    for (const ListColumn& column : columns)
        if (column.widest)
            left -= std::max(fit(column.title), fit(column.widest));
    int index = 0;
    for (const ListColumn& column : columns) {
        const int title = fit(column.title);
        const int width =
            column.widest ? std::max(title, fit(column.widest)) : std::max(title, left);
        list.InsertColumn(index++, column.title, column.format, width);
    }
}

long SelectedRow(const wxListCtrl& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

long AppendRow(wxListCtrl& list, int tableRow, std::initializer_list<wxString> cells) {
    const long row = list.InsertItem(list.GetItemCount(), *cells.begin());
    int column = 0;
    for (const wxString& cell : cells) {
        if (column > 0)
            list.SetItem(row, column, cell);
        ++column;
    }
    list.SetItemData(row, tableRow);
    return row;
}

int TableRow(const wxListCtrl& list, long row) {
    return static_cast<int>(list.GetItemData(row));
}

void ShowCountOrRemove(wxListCtrl& list, long row, int column, int count) {
    if (count > 0)
        list.SetItem(row, column, wxString::Format("%d", count));
    else
        list.DeleteItem(row);
}
