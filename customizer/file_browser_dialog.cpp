#include "customizer/file_browser_dialog.h"

#include "customizer/file_browser_model.h"
#include "customizer/page_header.h"
#include "platform/gui/ui.h"
#include "resources/file_browser_layout.h"

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/xrc/xmlres.h>

namespace {

enum { ImageDevice, ImageFolder, ImageFile };

} // namespace

CFileBrowserDlg::CFileBrowserDlg(wxWindow* parent, const wxString& /*startFolder*/,
                                 const wxString& filter)
    : m_strFilter(filter), m_images(16, 16) {
    wxXmlResource::Get()->LoadDialog(this, parent, kFileBrowserLayout);
    SetClientSize(ConvertDialogToPixels(wxSize(156, 172)));
    m_tree = XRCCTRL(*this, kFolderTree, wxTreeCtrl);
    SetAffirmativeId(XRCID(kBrowserOKCommand));
    SetEscapeId(XRCID(kBrowserCancelCommand));

    for (const char* art : {wxART_HARDDISK, wxART_FOLDER, wxART_NORMAL_FILE})
        m_images.Add(wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(16, 16)));
    m_tree->SetImageList(&m_images);
    InitTree();
    m_tree->Expand(m_tree->GetRootItem());

    Bind(wxEVT_PAINT, &CFileBrowserDlg::OnPaint, this);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &CFileBrowserDlg::OnItemExpandingTree, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CFileBrowserDlg::OnDblClkTree, this);
    Bind(wxEVT_BUTTON, &CFileBrowserDlg::OnOK, this, XRCID(kBrowserOKCommand));
    Bind(wxEVT_BUTTON, &CFileBrowserDlg::OnCancel, this, XRCID(kBrowserCancelCommand));
}

void CFileBrowserDlg::InitTree() {
    wxTreeItemId root = m_tree->AddRoot("My Device", ImageDevice, ImageDevice);
    PopulateFolder(root, L"\\");
}

void CFileBrowserDlg::PopulateFolder(const wxTreeItemId& parent, const std::wstring& folder) {
    ce::WaitCursor wait;
    std::vector<BrowserEntry> entries =
        ListBrowserFolder(folder, SplitExtensionFilter(m_strFilter.ToStdWstring()));
    for (const BrowserEntry& entry : entries) {
        int image = entry.folder ? ImageFolder : ImageFile;
        wxTreeItemId item = m_tree->AppendItem(parent, entry.name, image, image);
        m_tree->SetItemHasChildren(item, entry.folder);
    }
    m_populatedFolders.push_back(folder);
    if (entries.empty())
        m_tree->SetItemHasChildren(parent, false);
}

std::wstring CFileBrowserDlg::GetItemPath(const wxTreeItemId& item) const {
    wxTreeItemId parent = item.IsOk() ? m_tree->GetItemParent(item) : wxTreeItemId();
    if (!parent.IsOk())
        return L"\\";
    return JoinBrowserPath(GetItemPath(parent), m_tree->GetItemText(item).ToStdWstring());
}

bool CFileBrowserDlg::IsFolderPopulated(const std::wstring& path) const {
    return std::find(m_populatedFolders.begin(), m_populatedFolders.end(), path) !=
           m_populatedFolders.end();
}

void CFileBrowserDlg::OnItemExpandingTree(wxTreeEvent& event) {
    std::wstring path = GetItemPath(event.GetItem());
    if (IsFolderPath(path) && !IsFolderPopulated(path))
        PopulateFolder(event.GetItem(), path);
}

void CFileBrowserDlg::OnDblClkTree(wxTreeEvent& event) {
    // Skipping leaves a folder to the tree, which expands or collapses it.
    wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || item == m_tree->GetRootItem() || IsFolderPath(GetItemPath(item))) {
        event.Skip();
        return;
    }
    m_tree->SelectItem(item);
    wxCommandEvent ok(wxEVT_BUTTON, XRCID(kBrowserOKCommand));
    ProcessWindowEvent(ok);
}

void CFileBrowserDlg::OnOK(wxCommandEvent&) {
    m_strChosenPath = GetItemPath(m_tree->GetSelection());
    EndModal(wxID_OK);
}

void CFileBrowserDlg::OnCancel(wxCommandEvent&) {
    m_strChosenPath.clear();
    EndModal(wxID_CANCEL);
}

void CFileBrowserDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawPageHeader(dc, "Choose a file", 0);
}
