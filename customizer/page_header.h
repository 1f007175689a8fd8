#pragma once
// The header that the pages and the file browser draw across their top: the title in bold
// dark blue in a 24-pixel band and a black rule below it, moved up by the scroll offset.
#include <wx/string.h>

class wxDC;

void DrawPageHeader(wxDC& dc, const wxString& title, int scrollOffset);
