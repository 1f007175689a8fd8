#pragma once
// Buy/Sell: today's market beside the drugs carried. Rows are bought, sold and dropped with
// the buttons, or dragged from one list onto the other. Every change goes into the record at
// once.
#include "game/ui/drag_image.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

class CKStallDoc;

class CDlgBuySell : public wxDialog {
public:
    // A drag buys the most or sells everything when the record's m_bMaxDragDrop is set, and
    // asks how many as the buttons do otherwise.
    CDlgBuySell(wxWindow* parent, CKStallDoc& doc);
    ~CDlgBuySell() override;

private:
    enum DragSource { kNoDrag, kFromSale, kFromHolding };

    void UpdateCashAndCoat();
    void FillLists();
    void FillHoldingList();
    // After a sale or a drop from row: its new quantity, or no row once none are left.
    void ShowHoldingRow(long row);

    void OnBuy(wxCommandEvent& event);
    void OnSell(wxCommandEvent& event);
    void OnDrop(wxCommandEvent& event);
    void OnBeginDragSale(wxListEvent& event);
    void OnBeginDragHolding(wxListEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    void BeginDrag(DragSource source, wxListCtrl& list, long row);
    // Ends the drag without a trade.
    void EndDrag();
    void BuyByDrag(long row);
    void SellByDrag(long row);

    CKStallDoc& m_doc;
    wxListCtrl* m_listHolding;
    wxListCtrl* m_listSale;
    wxStaticText* m_staticCoat;
    wxStaticText* m_staticCash;
    const bool m_bMaxDragDrop;
    DragSource m_nDragSource = kNoDrag;
    CDragImage m_dragImage;
    long m_nDragItem = -1;
};
