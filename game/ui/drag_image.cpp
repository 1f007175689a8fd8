/*
 * Shows the dragged picture in a borderless popup that exists from BeginDrag to EndDrag; a null
 * m_pWnd means no drag is on.
 */
#include "game/ui/drag_image.h"

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/region.h>

CDragImage::~CDragImage() {
    EndDrag();
}

void CDragImage::SetDragImage(const wxBitmap& bitmap) {
    m_bitmap = bitmap;
}

void CDragImage::BeginDrag(wxWindow* owner, const wxPoint& point) {
    // A drag still on is ended first, so its popup is not left behind.
    EndDrag();
    if (!m_bitmap.IsOk())
        return;
    m_pWnd = new wxPopupWindow(owner, wxBORDER_NONE | wxFRAME_SHAPED);
    m_pWnd->SetSize(m_bitmap.GetSize());
    m_pWnd->SetShape(wxRegion(m_bitmap, *wxWHITE));
    m_pWnd->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_pWnd);
        dc.DrawBitmap(m_bitmap, 0, 0);
    });
    m_pWnd->Move(CornerAt(point));
    m_pWnd->Show();
}

void CDragImage::DragMove(const wxPoint& point) {
    if (m_pWnd)
        m_pWnd->Move(CornerAt(point));
}

void CDragImage::EndDrag() {
    if (!m_pWnd)
        return;
    m_pWnd->Destroy();
    m_pWnd = nullptr;
}

wxPoint CDragImage::CornerAt(const wxPoint& point) const {
    // A 32 by 20 picture at (100, 50) gets its corner at (84, 40).
    return point - wxPoint(m_bitmap.GetWidth() / 2, m_bitmap.GetHeight() / 2);
}
