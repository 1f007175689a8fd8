/*
 * Paints a bar whose filled part is the value's share of the range; the setters store a number and
 * ask for a repaint, so they can be called in either order, and the XRC handler uses them to fill
 * in a new bar.
 */
#include "game/ui/health_bar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

CHealthBar::CHealthBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxWindow(parent, id, pos, size, style) {
    // wxAutoBufferedPaintDC requires this style; OnPaint then has to fill the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CHealthBar::OnPaint, this);
}

void CHealthBar::SetRange(int range) {
    m_nRange = range;
    Refresh();
}

void CHealthBar::SetValue(int value) {
    m_nValue = value;
    Refresh();
}

void CHealthBar::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    // Multiplying first keeps the integer division from giving 0: 45 of 100 on 120 pixels fills
    // 54. A range of 0 or less leaves the bar empty.
    const int filled = m_nRange > 0 ? size.x * m_nValue / m_nRange : 0;
    dc.DrawRectangle(0, 0, filled, size.y);
}

bool CHealthBarXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, "CHealthBar");
}

wxObject* CHealthBarXmlHandler::DoCreateResource() {
    auto* bar = new CHealthBar(m_parentAsWindow, GetID(), GetPosition(), GetSize(), GetStyle());
    bar->SetRange(GetLong("range", 100));
    bar->SetValue(GetLong("value", 0));
    SetupWindow(bar);
    return bar;
}
