#include "customizer/page_header.h"

#include <wx/dc.h>
#include <wx/settings.h>

void DrawPageHeader(wxDC& dc, const wxString& title, int scrollOffset) {
    // The band reaches the screen's right edge whatever the window's width, as on the phone.
    int width = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    // A fresh paint context on the phone holds the system font, not the window's.
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(bold);
    dc.SetTextForeground(wxColour(0, 0, 156));
    wxRect band(8, -scrollOffset, width - 8, 24);
    dc.DrawLabel(title, band, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(0, 24 - scrollOffset, width, 24 - scrollOffset);
}
