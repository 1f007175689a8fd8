#pragma once
// A small picture that follows the pen while a row is dragged between two lists, in a
// window of its own so that nothing it passes over needs repainting.
#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxPopupWindow;
class wxWindow;

class CDragImage {
public:
    ~CDragImage();

    // White parts of the picture are transparent.
    void SetDragImage(const wxBitmap& bitmap);
    // Points are on the screen; the picture stands centred on them.
    void BeginDrag(wxWindow* owner, const wxPoint& point);
    void DragMove(const wxPoint& point);
    void EndDrag();
    bool IsDragging() const { return m_pWnd != nullptr; }

private:
    wxPoint CornerAt(const wxPoint& point) const;

    wxBitmap m_bitmap;
    wxPopupWindow* m_pWnd = nullptr;
};
