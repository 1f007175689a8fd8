#include "platform/gui/message_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace ce {
namespace {

constexpr int kPhoneScreenWidth = 240;

std::vector<int> ButtonIds(long style) {
    if (!(style & wxYES_NO))
        return {wxID_OK};
    if (style & wxCANCEL)
        return {wxID_YES, wxID_NO, wxID_CANCEL};
    return {wxID_YES, wxID_NO};
}

} // namespace

PhoneMessageBox::PhoneMessageBox(wxWindow* owner, const wxString& text, const wxString& caption,
                                 long style)
    : wxMessageDialogBase(owner, text, caption, style) {
    Create(GetParent(), wxID_ANY, caption);
    const int margin = FromDIP(8);
    const int screen = std::min(
        kPhoneScreenWidth, wxDisplay(GetParent() ? GetParent() : this).GetClientArea().GetWidth());
    // What lies inside the box's own margins, the box being a margin narrower than the
    // screen on either side.
    const int inside = screen - 4 * margin;

    auto* message = new wxBoxSizer(wxHORIZONTAL);
    int textWidth = inside;
    if (style & wxICON_MASK & ~wxICON_NONE) {
        const wxBitmap icon = wxArtProvider::GetBitmap(wxArtProvider::GetMessageBoxIconId(style),
                                                       wxART_MESSAGE_BOX, FromDIP(wxSize(24, 24)));
        message->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxRIGHT, margin);
        textWidth -= FromDIP(24) + margin;
    }
    auto* label = new wxStaticText(this, wxID_ANY, text);
    label->Wrap(textWidth);
    message->Add(label, 1);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(message, 0, wxALL, margin);
    box->Add(MakeButtonRow(inside), 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM,
             margin);
    SetSizerAndFit(box);
    Centre();
    // Where no window manager draws a frame, the box would run into the window behind it.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(GetClientSize()));
    });
}

// Each button as wide as it likes, or a share of the row where the row would not fit.
wxSizer* PhoneMessageBox::MakeButtonRow(int width) {
    const std::vector<int> ids = ButtonIds(GetMessageDialogStyle());
    const int gap = FromDIP(4);
    const int share = (width - gap * (static_cast<int>(ids.size()) - 1)) / ids.size();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int id : ids) {
        auto* button = new wxButton(this, id);
        button->SetInitialSize(wxSize(std::min(button->GetBestSize().x, share), -1));
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); });
        row->Add(button, 0, id == ids.front() ? 0 : wxLEFT, gap);
    }
    static_cast<wxButton*>(FindWindow(ids.front()))->SetDefault();
    // Escape and the close box answer Cancel where there is one, and OK in an OK box; a
    // Yes/No box waits for one of its two.
    SetEscapeId(ids.back() == wxID_NO ? wxID_NONE : ids.back());
    return row;
}

} // namespace ce
