#pragma once
// The player's health as a filled bar. GTK draws its progress bar a few pixels high whatever
// the height it is given, too thin to read on the phone; this bar fills the height of its
// layout.
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

class CHealthBar : public wxWindow {
public:
    CHealthBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    int GetRange() const { return m_nRange; }
    void SetRange(int range);
    int GetValue() const { return m_nValue; }
    void SetValue(int value);

private:
    void OnPaint(wxPaintEvent& event);

    int m_nRange = 100;
    int m_nValue = 0;
};

// Makes a CHealthBar from a layout, with its "range" and "value".
class CHealthBarXmlHandler : public wxXmlResourceHandler {
public:
    CHealthBarXmlHandler() { AddWindowStyles(); }
    bool CanHandle(wxXmlNode* node) override;
    wxObject* DoCreateResource() override;
};
