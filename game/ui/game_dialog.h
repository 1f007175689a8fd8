#pragma once
// What the game's dialogs share: their phone-sized layouts and report lists whose rows carry
// the table row they show.
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <initializer_list>
#include <vector>

// Loads layout id into dialog with a client area of clientSize dialog units.
void LoadGameDialog(wxDialog& dialog, wxWindow* parent, const char* id, wxSize clientSize);

// Lays window's controls out again in whatever client area it is given, such as the room a
// window manager's caption bar leaves: the stretch controls take the room gained or lost
// between them, in proportion to their size, and the others move with them. Every control's
// width follows; a control that does not stretch keeps its height, which its text needs. The
// stretch controls give up at most half their size.
void FitToClientArea(wxWindow& window, std::initializer_list<wxWindow*> stretch);

struct ListColumn {
    const char* title;
    wxListColumnFormat format;
    // The column's widest value, which it is sized for; null for the one column that takes
    // the width of the list left over.
    const char* widest = nullptr;
};

void AddColumns(wxListCtrl& list, std::initializer_list<ListColumn> columns);
// The row selected, -1 with none.
long SelectedRow(const wxListCtrl& list);
// Appends a row whose item data is tableRow.
long AppendRow(wxListCtrl& list, int tableRow, std::initializer_list<wxString> cells);
int TableRow(const wxListCtrl& list, long row);
// A row whose count changed: the new count in column, or no row once it is 0.
void ShowCountOrRemove(wxListCtrl& list, long row, int column, int count);
