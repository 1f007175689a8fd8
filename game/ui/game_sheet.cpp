#include "game/ui/game_sheet.h"
#include "resources/game_main_layout.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

namespace {

const wxSize kPhoneClientSize(240, 320);
// Dialog units follow the sheet's font: this one fits the 138-unit pages across the screen.
constexpr int kPhoneFontPoints = 7;

} // namespace

CGameSheet::CGameSheet(wxWindow* parent) {
    SetSheetInnerBorder(0);
    SetSheetOuterBorder(0);
    // The sheets have no caption of their own.
    Create(parent, wxID_ANY, "");
    SetFont(wxFont(kPhoneFontPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    AddButtonRow();
    Bind(wxEVT_BUTTON, &CGameSheet::OnOK, this, wxID_OK);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CGameSheet::OnPageChanged, this);
}

// On a screen as small as the phone's wxWidgets stacks a sheet's standard buttons in a
// column, which takes a third of the height from the pages.
void CGameSheet::AddButtonRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    for (int id : {wxID_CANCEL, wxID_OK})
        row->Add(new wxButton(this, id), 0, wxLEFT, FromDIP(4));
    GetInnerSizer()->Add(row, 0, wxEXPAND | wxALL, FromDIP(2));
}

void CGameSheet::AddPage(wxWindow* page, const wxString& caption) {
    GetBookCtrl()->AddPage(page, caption);
}

// Sized and placed before it shows: GTK lays out a window already on show at a new size only
// once the X server has confirmed that size, so until then its pages kept the fitted size.
int CGameSheet::ShowModal() {
    SetIcon(wxXmlResource::Get()->LoadIcon(kProgramIcon));
    LayoutDialog();
    // The pages take the room the window manager gives, which a caption bar makes smaller
    // than the phone's screen: the fitted layout's size is no minimum.
    SetMinSize(wxDefaultSize);
    SetClientSize(kPhoneClientSize);
    // Over the game's window, which it covers as a page of the phone would.
    if (wxWindow* game = GetParent() ? wxGetTopLevelParent(GetParent()) : nullptr)
        Move(game->GetScreenPosition());
    else
        Centre();
    return wxPropertySheetDialog::ShowModal();
}

void CGameSheet::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    // GTK's notebook changes pages whatever a veto says, so a page that refuses to be left
    // is brought back once the change is over.
    const int left = event.GetOldSelection();
    if (left == wxNOT_FOUND || GetBookCtrl()->GetPage(left)->Validate())
        return;
    CallAfter([this, left] { GetBookCtrl()->ChangeSelection(left); });
}

void CGameSheet::OnOK(wxCommandEvent&) {
    wxWindow* shown = GetBookCtrl()->GetCurrentPage();
    if (shown && !shown->Validate())
        return;
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        GetBookCtrl()->GetPage(i)->TransferDataFromWindow();
    EndModal(wxID_OK);
}
