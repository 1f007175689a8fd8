#pragma once
// The common frame of the customizer's pages: the title header across the top, a vertical
// scroll bar that shows when the page is shorter than its controls, and the page's OK step,
// which its "Apply" command and the sheet's OK run. A page's window and controls are made
// from its layout the first time the sheet shows it.
#include <wx/panel.h>

class CConfigSheet;
class wxScrollBar;
class wxScrollEvent;

class CConfigPage : public wxPanel {
public:
    // layout names the page's layout, captionId its tab text and titleId its header in the
    // string table.
    CConfigPage(CConfigSheet* sheet, const char* layout, int captionId, int titleId);

    const wxString& GetCaption() const { return m_strCaption; }
    bool IsCreated() const { return GetHandle() != nullptr; }
    // Makes the page's window inside parent from its layout, then runs OnInitDialog.
    void CreatePage(wxWindow* parent);

    // The page's save or action; the base page has none. False when it failed and the page
    // told the user, so the sheet stays open.
    virtual bool OnOK() { return true; }
    // Runs each time the page is shown, after OnInitDialog the first time.
    virtual void OnSetActive() {}

protected:
    // Every page runs this first from its own, then takes its controls.
    virtual bool OnInitDialog();
    // Ends the sheet with result (wxID_OK or wxID_CANCEL); no page's OK step runs.
    void EndSheet(int result);
    // A control changed its size after the page was set up: the scroll range takes in the
    // controls' new extent, and the page scrolls back to its top as after a size change.
    void ContentsResized();

private:
    wxRect GetChildrenExtent() const;
    void SetUpScrollBar();
    int GetScrollLimit() const;
    // Moves every control but the scroll bar down by dy pixels.
    void MoveContents(int dy);
    void OnSize(wxSizeEvent& event);
    // Shows the scroll bar when the page is shorter than its contents, at offset 0.
    void LayOutScrollBar();
    void OnVScroll(wxScrollEvent& event);
    void OnPaint(wxPaintEvent& event);

    CConfigSheet* m_sheet;
    const char* m_layout;
    wxString m_strCaption;
    wxString m_strTitle;
    wxScrollBar* m_scrollBar = nullptr;
    wxRect m_contentExtent;
    int m_nScrollOffset = 0;
};
