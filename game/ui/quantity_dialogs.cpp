/*
 * The amount and its limits live in one CQuantity, and the controls are views of it: Max, the
 * slider and typing change it first, then the controls are set from it. AskQuantityDialog picks
 * the dialog, runs it and returns the amount once OnOK has accepted the edit's text. The sale
 * dialog runs the same code over another layout.
 */
#include "game/ui/quantity_dialogs.h"

#include "game/ui/game_dialog.h"
#include "platform/gui/ui.h"
#include "resources/game_quantity_layout.h"

#include <wx/button.h>
#include <wx/valtext.h>
#include <wx/xrc/xmlres.h>

#include <memory>

CDlgQuantity::CDlgQuantity(wxWindow* parent, const QuantityRequest& request)
    : CDlgQuantity(parent, request, kQuantityDialog, wxSize(136, 112)) {
    // Only the plain amount dialog sets a prompt; the sale dialog enters through the other
    // constructor, which does not look for that label.
    XRCCTRL(*this, kQuantityPromptText, wxStaticText)->SetLabel(request.strPrompt);
}

CDlgQuantity::CDlgQuantity(wxWindow* parent, const QuantityRequest& request, const char* id,
                           wxSize clientSize)
    : m_quantity(request) {
    LoadGameDialog(*this, parent, id, clientSize);
    SetTitle(request.strCaption);
    XRCCTRL(*this, kQuantityCaptionText, wxStaticText)->SetLabel(request.strCaption);
    XRCCTRL(*this, kQuantityInfoText, wxStaticText)->SetLabel(request.strInfo);
    m_ctlSlider = XRCCTRL(*this, kQuantitySlider, wxSlider);
    m_editQuantity = XRCCTRL(*this, kQuantityEdit, wxTextCtrl);
    // These two labels may be absent: FindWindow then gives null, and the cast passes it on.
    m_staticPayout = dynamic_cast<wxStaticText*>(FindWindow(XRCID(kPayoutText)));
    m_staticProfit = dynamic_cast<wxStaticText*>(FindWindow(XRCID(kProfitText)));
    m_editQuantity->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    // A slider cannot have a range of one value; the one position past it is never taken.
    m_ctlSlider->SetRange(m_quantity.m_nMin, std::max(m_quantity.m_nMin + 1, m_quantity.m_nMax));
    ShowQuantity();
    // The phone raised its soft keyboard here: the edit takes the keys, ready to be typed over.
    m_editQuantity->SetFocus();
    m_editQuantity->SelectAll();

    Bind(wxEVT_BUTTON, &CDlgQuantity::OnMax, this, XRCID(kMaxButton));
    // This handler takes the place of wxDialog's own answer to OK, which would not ask
    // ReadQuantity before closing.
    Bind(wxEVT_BUTTON, &CDlgQuantity::OnOK, this, wxID_OK);
    m_ctlSlider->Bind(wxEVT_SLIDER, &CDlgQuantity::OnHScroll, this);
    m_editQuantity->Bind(wxEVT_TEXT, &CDlgQuantity::OnChangeQuantity, this);
}

void CDlgQuantity::OnMax(wxCommandEvent&) {
    m_quantity.Max();
    ShowQuantity();
}

void CDlgQuantity::OnHScroll(wxCommandEvent&) {
    m_quantity.Slide(m_ctlSlider->GetValue());
    ShowQuantity();
}

void CDlgQuantity::OnChangeQuantity(wxCommandEvent&) {
    // The result is not needed: after a refusal too, the slider and payout are set from whatever
    // m_quantity then holds.
    ReadQuantity();
    // The edit keeps what is being typed; only the others follow it.
    ShowSliderAndPayout();
}

void CDlgQuantity::OnOK(wxCommandEvent&) {
    // The text is read again because a refused entry can still stand in the edit. The dialog stays
    // open until a reading is accepted.
    if (ReadQuantity())
        EndModal(wxID_OK);
}

bool CDlgQuantity::ReadQuantity() {
    const CQuantity::Read read =
        m_quantity.ChangeQuantity(m_editQuantity->GetValue().ToStdWstring());
    if (read == CQuantity::Read::Ok)
        return true;
    ce::MessageBox(this, m_quantity.RefusalText(read), "Kerbstall", ce::MB_OK);
    return false;
}

void CDlgQuantity::ShowQuantity() {
    // ChangeValue sends no change event, so these values do not come back as typing.
    m_editQuantity->ChangeValue(wxString::Format("%d", m_quantity.m_nQuantity));
    ShowSliderAndPayout();
}

void CDlgQuantity::ShowSliderAndPayout() {
    // wxSlider::SetValue sends no slider event, so this does not lead back into OnHScroll.
    m_ctlSlider->SetValue(m_quantity.SliderPosition());
    // One test covers both labels, so a layout with the payout label must have the profit label
    // too.
    if (!m_staticPayout)
        return;
    m_staticPayout->SetLabel(m_quantity.Payout());
    m_staticProfit->SetLabel(m_quantity.Profit());
}

CDlgSellDrugs::CDlgSellDrugs(wxWindow* parent, const QuantityRequest& request)
    : CDlgQuantity(parent, request, kSellDrugsDialog, wxSize(136, 128)) {}

std::optional<int> AskQuantityDialog(wxWindow* parent, const QuantityRequest& request) {
    std::unique_ptr<CDlgQuantity> dialog;
    if (request.bSale)
        dialog = std::make_unique<CDlgSellDrugs>(parent, request);
    else
        dialog = std::make_unique<CDlgQuantity>(parent, request);
    // An empty optional keeps a cancelled dialog apart from a confirmed amount of 0.
    if (dialog->ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog->GetQuantity();
}
