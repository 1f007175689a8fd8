#pragma once
// A modal picker of one device file in a folder tree that starts at "My Device" (the device
// root) and fills each folder the first time it is expanded.
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

class CFileBrowserDlg : public wxDialog {
public:
    // filter: extensions joined by "|", such as "v2dct|zip". The tree starts at the device
    // root whatever the start folder.
    CFileBrowserDlg(wxWindow* parent, const wxString& startFolder, const wxString& filter);

    // After wxID_OK the full path of the item selected then ("\" for "My Device" or no
    // selection); empty after wxID_CANCEL.
    wxString GetSelectedPath() const { return m_strChosenPath; }

private:
    void InitTree();
    void PopulateFolder(const wxTreeItemId& parent, const std::wstring& folder);
    std::wstring GetItemPath(const wxTreeItemId& item) const;
    bool IsFolderPopulated(const std::wstring& path) const;

    void OnItemExpandingTree(wxTreeEvent& event);
    void OnDblClkTree(wxTreeEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    std::vector<std::wstring> m_populatedFolders;
    wxTreeCtrl* m_tree = nullptr;
    wxString m_strFilter;
    wxString m_strChosenPath;
    wxImageList m_images;
};
