#pragma once
// The amount dialogs: an edit, a slider and Max kept in step; the drug-sale dialog also shows
// what the amount pays and earns.
#include "game/rules/quantity.h"

#include <wx/dialog.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

class CDlgQuantity : public wxDialog {
public:
    CDlgQuantity(wxWindow* parent, const QuantityRequest& request);

    // The amount read last; after wxID_OK it lies inside the range.
    int GetQuantity() const { return m_quantity.m_nQuantity; }

protected:
    CDlgQuantity(wxWindow* parent, const QuantityRequest& request, const char* id,
                 wxSize clientSize);

private:
    void OnMax(wxCommandEvent& event);
    void OnHScroll(wxCommandEvent& event);
    void OnChangeQuantity(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    // Reads the edit; a reading out of range is refused in a box.
    bool ReadQuantity();
    // Edit, slider and (in the sale dialog) payout and profit, from the amount.
    void ShowQuantity();
    void ShowSliderAndPayout();

    CQuantity m_quantity;
    wxSlider* m_ctlSlider;
    wxTextCtrl* m_editQuantity;
    wxStaticText* m_staticPayout; // null outside the sale dialog
    wxStaticText* m_staticProfit;
};

class CDlgSellDrugs : public CDlgQuantity {
public:
    CDlgSellDrugs(wxWindow* parent, const QuantityRequest& request);
};

// The sale dialog for a sale, the amount dialog otherwise; nothing when it was cancelled.
std::optional<int> AskQuantityDialog(wxWindow* parent, const QuantityRequest& request);
