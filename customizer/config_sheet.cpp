#include "customizer/config_sheet.h"

#include "customizer/about_page.h"
#include "customizer/config_page.h"
#include "customizer/home_page.h"
#include "customizer/launcher_page.h"
#include "customizer/restore_page.h"
#include "customizer/tabs_page.h"
#include "customizer/themes_page.h"
#include "resources/about_page_layout.h"
#include "resources/command_bar_layout.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

namespace {

// The phone's screen, which the sheet fills.
const wxSize kPhoneClientSize(240, 320);
// Dialog units follow the top-level window's font. This one gives the phone's 1.5 pixels per
// unit across, so the 156-unit pages fit its width.
constexpr int kPhoneFontPoints = 7;

// The phone shows the six tabs side by side. GTK pads each tab for a desktop, so that only two
// fit the phone's width and the rest hide behind scroll arrows.
class CompactNotebook : public wxNotebook {
public:
    explicit CompactNotebook(wxWindow* parent) : wxNotebook(parent, wxID_ANY) {
#ifdef __WXGTK3__
        GTKApplyCssStyle(
            "tab { padding: 1px 2px; margin: 0; border-width: 0; min-width: 0; min-height: 0; }");
#endif
    }
};

} // namespace

CConfigSheet::CConfigSheet(const wxString& caption, wxWindow* parent, size_t firstPage)
    : m_nFirstPage(firstPage) {
    // The pages need the screen's whole width.
    SetSheetInnerBorder(0);
    SetSheetOuterBorder(0);
    // Set before the book control is made, so that it, the pages and controls that draw their
    // own text (the Tabs page's list) inherit it.
    SetFont(wxFont(kPhoneFontPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    Create(parent, wxID_ANY, caption);
    // One row under the pages: the shown page's commands beside the sheet's own.
    GetInnerSizer()->Add(wxXmlResource::Get()->LoadPanel(this, kCommandBarLayout), 0, wxEXPAND);
    Bind(wxEVT_INIT_DIALOG, &CConfigSheet::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CConfigSheet::OnApply, this, XRCID(kApplyCommand));
    Bind(wxEVT_BUTTON, &CConfigSheet::OnOK, this, wxID_OK);
}

CConfigSheet::~CConfigSheet() = default;

wxBookCtrlBase* CConfigSheet::CreateBookCtrl() {
    return new CompactNotebook(this);
}

void CConfigSheet::AddPages() {
    AddPage(new CTabsPage(this));
    AddPage(new CHomePage(this));
    AddPage(new CLauncherPage(this));
    AddPage(new CThemesPage(this));
    AddPage(new CRestorePage(this));
    AddPage(new CAboutPage(this));
    LayoutDialog();
    // The pages take the room the window manager gives, which a caption bar makes smaller
    // than the phone's screen: the fitted layout's size is no minimum.
    SetMinSize(wxDefaultSize);
    SetClientSize(kPhoneClientSize);
    Centre();
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CConfigSheet::OnPageChanged, this);
}

void CConfigSheet::AddPage(CConfigPage* page) {
    // The tab holds the page's place until the page's window is made on its first showing.
    auto* holder = new wxPanel(GetBookCtrl());
    holder->SetSizer(new wxBoxSizer(wxVERTICAL));
    GetBookCtrl()->AddPage(holder, page->GetCaption());
    m_pages.emplace_back(page);
}

void CConfigSheet::ActivatePage(size_t index) {
    if (index >= m_pages.size())
        return;
    CConfigPage* page = m_pages[index].get();
    if (!page->IsCreated()) {
        wxWindow* holder = GetBookCtrl()->GetPage(index);
        page->CreatePage(holder);
        // The page takes what room is left; its own layout size only sets its scroll range.
        page->SetMinSize(wxSize(0, 0));
        holder->GetSizer()->Add(page, 1, wxEXPAND);
        holder->Layout();
    }
    page->Show();
    page->OnSetActive();
}

void CConfigSheet::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    SetIcon(wxXmlResource::Get()->LoadIcon(kProgramIcon));
    GetBookCtrl()->ChangeSelection(m_nFirstPage);
    ActivatePage(GetBookCtrl()->GetSelection());
}

void CConfigSheet::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    // Only the page on show is visible to itself, as a page that acts on the sheet's OK only
    // while shown relies on.
    std::size_t left = event.GetOldSelection();
    if (left < m_pages.size() && m_pages[left]->IsCreated())
        m_pages[left]->Hide();
    ActivatePage(event.GetSelection());
}

void CConfigSheet::OnApply(wxCommandEvent&) {
    // The shown page has been made by the time its tab shows.
    m_pages[GetBookCtrl()->GetSelection()]->OnOK();
}

void CConfigSheet::OnOK(wxCommandEvent&) {
    for (const auto& page : m_pages) {
        if (page->IsCreated() && !page->OnOK())
            return;
        if (!IsModal())
            return; // the page ended the sheet with its own result
    }
    EndModal(wxID_OK);
}
