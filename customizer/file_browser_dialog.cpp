/*
 * Shows the device's folder tree in a modal dialog and keeps the path picked there. The
 * constructor hands the loaded tree control to a DeviceFolderTree, which turns items into paths.
 * The OK button and a double click on a file both end in OnOK, which stores the path before the
 * dialog closes.
 */
#include "customizer/file_browser_dialog.h"

#include "customizer/page_header.h"
#include "platform/device_folder.h"
#include "resources/file_browser_layout.h"

#include <wx/dcclient.h>
#include <wx/xrc/xmlres.h>

CFileBrowserDlg::CFileBrowserDlg(wxWindow* parent, const wxString& /*startFolder*/,
                                 const wxString& filter) {
    wxXmlResource::Get()->LoadDialog(this, parent, kFileBrowserLayout);
    SetClientSize(ConvertDialogToPixels(wxSize(156, 172)));
    m_tree = XRCCTRL(*this, kFolderTree, wxTreeCtrl);
    // Return and Escape act as these two buttons, so Escape also reaches OnCancel and clears the
    // path.
    SetAffirmativeId(XRCID(kBrowserOKCommand));
    SetEscapeId(XRCID(kBrowserCancelCommand));
    m_folders = std::make_unique<ce::DeviceFolderTree>(
        m_tree, ce::SplitExtensionFilter(filter.ToStdWstring()));

    Bind(wxEVT_PAINT, &CFileBrowserDlg::OnPaint, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CFileBrowserDlg::OnDblClkTree, this);
    Bind(wxEVT_BUTTON, &CFileBrowserDlg::OnOK, this, XRCID(kBrowserOKCommand));
    Bind(wxEVT_BUTTON, &CFileBrowserDlg::OnCancel, this, XRCID(kBrowserCancelCommand));
}

void CFileBrowserDlg::OnDblClkTree(wxTreeEvent& event) {
    // Skipping leaves a folder to the tree, which expands or collapses it.
    wxTreeItemId item = event.GetItem();
    // IsOk comes first, so PathOf is never asked about an invalid item.
    if (!item.IsOk() || item == m_tree->GetRootItem() ||
        ce::IsFolderPath(m_folders->PathOf(item))) {
        event.Skip();
        return;
    }
    // OnOK reads the tree's selection, so the activated file must be selected before the event is
    // sent.
    m_tree->SelectItem(item);
    wxCommandEvent ok(wxEVT_BUTTON, XRCID(kBrowserOKCommand));
    ProcessWindowEvent(ok);
}

void CFileBrowserDlg::OnOK(wxCommandEvent&) {
    m_strChosenPath = m_folders->SelectedPath();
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
