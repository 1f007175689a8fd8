/*
 * Shows the market and the player's drugs in two lists and turns button clicks and drags between
 * them into calls to the trading rules. The rules change the shared record, and the handlers then
 * copy it back into the lists and the cash and coat texts. A drag runs from BeginDrag, which
 * captures the mouse, through OnMouseMove to OnLButtonUp, where the list under the pointer decides
 * whether a trade follows. EndDrag gives the mouse back and clears the drag state.
 */
#include "game/ui/buy_sell_dialog.h"

#include "game/rules/kstall_doc.h"
#include "game/rules/trading.h"
#include "game/ui/game_dialog.h"
#include "resources/game_trading_layout.h"

#include <wx/xrc/xmlres.h>

namespace {

// wxColour takes red first, while the rules keep red in the low byte: 0x0000FF becomes (255, 0,
// 0).
wxColour ColourOf(std::uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

bool Covers(const wxWindow& window, const wxPoint& screenPoint) {
    return window.GetScreenRect().Contains(screenPoint);
}

} // namespace

CDlgBuySell::CDlgBuySell(wxWindow* parent, CKStallDoc& doc)
    : m_doc(doc), m_bMaxDragDrop(doc.m_bMaxDragDrop != 0) {
    // The controls must be loaded before XRCCTRL can find them, and the lists need their columns
    // before FillLists adds rows.
    LoadGameDialog(*this, parent, kBuySellDialog, wxSize(137, 194));
    m_listHolding = XRCCTRL(*this, kYourDrugsList, wxListCtrl);
    m_listSale = XRCCTRL(*this, kDrugsForSaleList, wxListCtrl);
    FitToClientArea(*this, {m_listSale, m_listHolding});
    m_staticCoat = XRCCTRL(*this, kTradeCoatText, wxStaticText);
    m_staticCash = XRCCTRL(*this, kTradeCashText, wxStaticText);
    m_dragImage.SetDragImage(wxXmlResource::Get()->LoadBitmap(kDragPicture));

    AddColumns(*m_listSale,
               {{"Drug", wxLIST_FORMAT_LEFT}, {"Price", wxLIST_FORMAT_RIGHT, "999999"}});
    AddColumns(*m_listHolding, {{"Drug", wxLIST_FORMAT_LEFT},
                                {"Qty", wxLIST_FORMAT_CENTRE, "999"},
                                {"Price", wxLIST_FORMAT_RIGHT, "999999"}});
    UpdateCashAndCoat();
    FillLists();

    Bind(wxEVT_BUTTON, &CDlgBuySell::OnBuy, this, XRCID(kBuyDrugButton));
    Bind(wxEVT_BUTTON, &CDlgBuySell::OnSell, this, XRCID(kSellDrugButton));
    Bind(wxEVT_BUTTON, &CDlgBuySell::OnDrop, this, XRCID(kDropDrugButton));
    m_listSale->Bind(wxEVT_LIST_BEGIN_DRAG, &CDlgBuySell::OnBeginDragSale, this);
    m_listHolding->Bind(wxEVT_LIST_BEGIN_DRAG, &CDlgBuySell::OnBeginDragHolding, this);
    // The captured mouse sends these events to the dialog during a drag, even with the pointer
    // over one of the lists.
    Bind(wxEVT_MOTION, &CDlgBuySell::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CDlgBuySell::OnLButtonUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDlgBuySell::OnCaptureLost, this);
}

// A window that goes with the mouse captured would leave the capture to a dead window.
CDlgBuySell::~CDlgBuySell() {
    EndDrag();
}

void CDlgBuySell::UpdateCashAndCoat() {
    m_staticCash->SetLabel(CashText(m_doc));
    m_staticCoat->SetLabel(CoatText(m_doc));
}

void CDlgBuySell::FillLists() {
    m_listSale->DeleteAllItems();
    // AppendRow gets the drug's table row along with the texts, and TableRow gives it back later.
    // List and table rows can differ: with drugs 0 and 2 on the market, list row 1 is drug 2.
    for (int drug : SaleRows(m_doc)) {
        const long row =
            AppendRow(*m_listSale, drug,
                      {m_doc.m_aDrug[drug].strName, wxString::Format("%d", m_doc.m_anPrice[drug])});
        m_listSale->SetItemTextColour(row, ColourOf(PriceColour(m_doc, drug)));
    }
    FillHoldingList();
}

void CDlgBuySell::FillHoldingList() {
    m_listHolding->DeleteAllItems();
    for (int drug : HoldingRows(m_doc)) {
        const DrugHolding& held = m_doc.m_aDrugHeld[drug];
        AppendRow(*m_listHolding, drug,
                  {m_doc.m_aDrug[drug].strName, wxString::Format("%d", held.nUnits),
                   wxString::Format("%d", held.nAvgPrice)});
    }
}

void CDlgBuySell::ShowHoldingRow(long row) {
    // Column 1 is the quantity. The list is not filled again, as a sale changes the holding of one
    // drug.
    ShowCountOrRemove(*m_listHolding, row, 1,
                      m_doc.m_aDrugHeld[TableRow(*m_listHolding, row)].nUnits);
}

// A buy leaves the market as it was, so only the coat's list is filled again and the sale
// row stays selected for the next buy.
void CDlgBuySell::OnBuy(wxCommandEvent&) {
    const long row = SelectedRow(*m_listSale);
    if (row < 0)
        return;
    BuyDrug(m_doc, TableRow(*m_listSale, row));
    UpdateCashAndCoat();
    FillHoldingList();
}

void CDlgBuySell::OnSell(wxCommandEvent&) {
    const long row = SelectedRow(*m_listHolding);
    if (row < 0)
        return;
    SellDrug(m_doc, TableRow(*m_listHolding, row));
    ShowHoldingRow(row);
    UpdateCashAndCoat();
}

// The police a drop brings may take the cash and every drug, or the player's life.
void CDlgBuySell::OnDrop(wxCommandEvent&) {
    const long row = SelectedRow(*m_listHolding);
    if (row < 0)
        return;
    if (DropDrug(m_doc, TableRow(*m_listHolding, row))) {
        EndModal(wxID_CANCEL);
        return;
    }
    UpdateCashAndCoat();
    FillHoldingList();
}

void CDlgBuySell::OnBeginDragSale(wxListEvent& event) {
    BeginDrag(kFromSale, *m_listSale, event.GetIndex());
}

void CDlgBuySell::OnBeginDragHolding(wxListEvent& event) {
    BeginDrag(kFromHolding, *m_listHolding, event.GetIndex());
}

// The dragged row becomes the selection, so a drop that asks how many asks about it.
void CDlgBuySell::BeginDrag(DragSource source, wxListCtrl& list, long row) {
    if (row < 0)
        return;
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_nDragSource = source;
    m_nDragItem = row;
    m_dragImage.BeginDrag(this, wxGetMousePosition());
    CaptureMouse();
}

void CDlgBuySell::OnMouseMove(wxMouseEvent& event) {
    if (m_nDragSource != kNoDrag)
        m_dragImage.DragMove(ClientToScreen(event.GetPosition()));
    event.Skip();
}

void CDlgBuySell::OnLButtonUp(wxMouseEvent& event) {
    event.Skip();
    if (m_nDragSource == kNoDrag)
        return;
    // EndDrag resets both members, so they are copied first. It must run before the trade, which
    // may ask for an amount and should not do so with the mouse captured.
    const DragSource source = m_nDragSource;
    const long row = m_nDragItem;
    EndDrag();
    const wxPoint point = ClientToScreen(event.GetPosition());
    if (source == kFromSale && Covers(*m_listHolding, point))
        BuyByDrag(row);
    else if (source == kFromHolding && Covers(*m_listSale, point))
        SellByDrag(row);
}

// wxWidgets asserts when a window that captures the mouse does not handle this event.
void CDlgBuySell::OnCaptureLost(wxMouseCaptureLostEvent&) {
    EndDrag();
}

// Also called with no drag under way, by the destructor for one; releasing a mouse that is not
// captured would assert, hence the check.
void CDlgBuySell::EndDrag() {
    if (HasCapture())
        ReleaseMouse();
    m_dragImage.EndDrag();
    m_nDragSource = kNoDrag;
    m_nDragItem = -1;
}

void CDlgBuySell::BuyByDrag(long row) {
    // OnBuy trades the selected row, which BeginDrag made the dragged one, and it does not look at
    // the event.
    wxCommandEvent unused;
    if (!m_bMaxDragDrop) {
        OnBuy(unused);
        return;
    }
    BuyMaxByDrag(m_doc, TableRow(*m_listSale, row));
    UpdateCashAndCoat();
    FillHoldingList();
}

void CDlgBuySell::SellByDrag(long row) {
    wxCommandEvent unused;
    if (!m_bMaxDragDrop) {
        OnSell(unused);
        return;
    }
    SellAllByDrag(m_doc, TableRow(*m_listHolding, row));
    // The row stays with its new quantity when the cash could not take the payout of all units.
    ShowHoldingRow(row);
    UpdateCashAndCoat();
}
