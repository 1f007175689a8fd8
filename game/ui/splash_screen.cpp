#include "game/ui/splash_screen.h"
#include "resources/game_main_layout.h"

#include <wx/dcclient.h>
#include <wx/xrc/xmlres.h>

CSplashScreen::CSplashScreen(wxWindow* parent)
    : wxWindow(parent, 32, wxPoint(0, 0), parent->GetClientSize(), 0, "KStallSplashScreen"),
      m_bitmap(wxXmlResource::Get()->LoadBitmap(kSplashPicture)) {
    SetLabel("KStallSplashScreen");
    // All of it is painted here: black, then the picture in the top-left corner.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashScreen::OnPaint, this);
}

void CSplashScreen::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0);
}
