/*
 * Gives a page its window, its header and its vertical scrolling. CreatePage loads the layout and
 * binds the events, then OnInitDialog measures the controls and adds a hidden scroll bar. From
 * then on a size change puts the controls back at rest and decides whether the bar shows, and a
 * scroll event moves the controls themselves. m_nScrollOffset is how far they stand above their
 * rest places, so it must change together with their positions.
 */
#include "customizer/config_page.h"

#include "customizer/config_sheet.h"
#include "customizer/page_header.h"
#include "customizer/page_scroll.h"
#include "customizer/string_table.h"

#include <wx/dcclient.h>
#include <wx/scrolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {

constexpr int kScrollBarWidth = 10;

ScrollRequest RequestOf(const wxScrollEvent& event) {
    wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_LINEUP)
        return ScrollRequest::LineUp;
    if (type == wxEVT_SCROLL_LINEDOWN)
        return ScrollRequest::LineDown;
    if (type == wxEVT_SCROLL_PAGEUP)
        return ScrollRequest::PageUp;
    if (type == wxEVT_SCROLL_PAGEDOWN)
        return ScrollRequest::PageDown;
    if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE)
        return ScrollRequest::ThumbPosition;
    if (type == wxEVT_SCROLL_TOP)
        return ScrollRequest::Top;
    if (type == wxEVT_SCROLL_BOTTOM)
        return ScrollRequest::Bottom;
    // Among the bound types this leaves wxEVT_SCROLL_CHANGED.
    return ScrollRequest::EndScroll;
}

} // namespace

// Only the strings are loaded here, so the sheet can label the tab before the page has a window.
CConfigPage::CConfigPage(CConfigSheet* sheet, const char* layout, int captionId, int titleId)
    : m_sheet(sheet), m_layout(layout), m_strCaption(LoadResourceString(captionId)),
      m_strTitle(LoadResourceString(titleId)) {}

void CConfigPage::CreatePage(wxWindow* parent) {
    // Creates the window of this existing object rather than a new panel, so the derived page's
    // own methods serve it.
    wxXmlResource::Get()->LoadPanel(this, parent, m_layout);
    Bind(wxEVT_PAINT, &CConfigPage::OnPaint, this);
    Bind(wxEVT_SIZE, &CConfigPage::OnSize, this);
    for (const auto& type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
          wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
          wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        Bind(type, &CConfigPage::OnVScroll, this);
    OnInitDialog();
}

bool CConfigPage::OnInitDialog() {
    SetUpScrollBar();
    return false;
}

void CConfigPage::EndSheet(int result) {
    m_sheet->EndModal(result);
}

// The right and bottom edges the controls reach from the page's corner: one at y 100 with height
// 20 gives a height of 120. It measures current positions, so a scrolled page comes out shorter by
// the offset.
wxRect CConfigPage::GetChildrenExtent() const {
    wxRect extent;
    for (const wxWindow* child : GetChildren()) {
        // The bar is as tall as the page or its old contents and would hold the extent up.
        if (child == m_scrollBar)
            continue;
        wxRect rect = child->GetRect();
        extent.width = std::max(extent.width, rect.x + rect.width);
        extent.height = std::max(extent.height, rect.y + rect.height);
    }
    return extent;
}

void CConfigPage::SetUpScrollBar() {
    m_contentExtent = GetChildrenExtent();
    // wxWidgets takes no window id above 32767, so the bar goes without one.
    m_scrollBar = new wxScrollBar(this, wxID_ANY, wxPoint(GetSize().x - kScrollBarWidth, 0),
                                  wxSize(kScrollBarWidth, m_contentExtent.height), wxSB_VERTICAL);
    m_nScrollOffset = 0;
    m_scrollBar->SetScrollbar(0, 0, m_contentExtent.height, 0);
    m_scrollBar->Hide();
}

// The furthest offset: a range of 400 with a thumb of 300 leaves 100 pixels.
int CConfigPage::GetScrollLimit() const {
    return m_scrollBar->GetRange() - m_scrollBar->GetThumbSize();
}

void CConfigPage::MoveContents(int dy) {
    for (wxWindow* child : GetChildren())
        if (child != m_scrollBar)
            child->Move(child->GetPosition() + wxPoint(0, dy));
}

void CConfigPage::ContentsResized() {
    // Measured where the controls stand at rest.
    wxRect extent = GetChildrenExtent();
    // Adds back what scrolling took off: controls that reach 380 at offset 40 reach 420 at rest.
    m_contentExtent = wxRect(0, 0, extent.width, extent.height + m_nScrollOffset);
    LayOutScrollBar();
}

void CConfigPage::OnSize(wxSizeEvent& event) {
    // Lets the default size handling run too.
    event.Skip();
    if (m_scrollBar) // else sized before it was set up
        LayOutScrollBar();
}

void CConfigPage::LayOutScrollBar() {
    // Back to rest before the offset is cleared; clearing it alone would leave the controls
    // shifted for good.
    MoveContents(m_nScrollOffset);
    m_nScrollOffset = 0;
    wxSize client = GetClientSize();
    int contentHeight = m_contentExtent.height;
    if (client.y < contentHeight) {
        // With 300 pixels of room for contents of 400, the thumb is 300 and the page scrolls by up
        // to 100.
        m_scrollBar->SetSize(client.x - kScrollBarWidth, 0, kScrollBarWidth, client.y);
        // The thumb stands for the visible part, so the scroll limit is the hidden height.
        m_scrollBar->SetScrollbar(0, client.y, contentHeight, client.y);
        m_scrollBar->Show();
    } else {
        m_scrollBar->SetThumbPosition(0);
        m_scrollBar->Hide();
    }
    Refresh(false);
}

void CConfigPage::OnVScroll(wxScrollEvent& event) {
    // Scroll events travel up from child controls, so one from another control is passed on.
    if (event.GetEventObject() != m_scrollBar) {
        event.Skip();
        return;
    }
    int change =
        ScrollChange(RequestOf(event), m_nScrollOffset, GetScrollLimit(), event.GetPosition());
    // The offset grows as the controls go up: a change of 30 at offset 20 makes it 50 and moves
    // them by -30.
    m_nScrollOffset += change;
    m_scrollBar->SetThumbPosition(m_nScrollOffset);
    MoveContents(-change);
    Refresh(false);
    // Repaints at once, so the page keeps up while the thumb is dragged.
    Update();
}

void CConfigPage::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The header is painted, not a child window, so MoveContents does not shift it and the offset
    // is passed here.
    DrawPageHeader(dc, m_strTitle, m_nScrollOffset);
}
