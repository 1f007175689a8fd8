#pragma once
// The splash picture (bitmap 139) over the whole main view while no game has been started.
#include <wx/bitmap.h>
#include <wx/window.h>

class CSplashScreen : public wxWindow {
public:
    explicit CSplashScreen(wxWindow* parent);

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_bitmap;
};
