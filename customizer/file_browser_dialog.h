#pragma once
// A modal picker of one device file in the device's folder tree.
#include "platform/gui/device_folder_tree.h"

#include <memory>
#include <wx/dialog.h>

class CFileBrowserDlg : public wxDialog {
public:
    // filter: extensions joined by "|", such as "v2dct|zip". The tree starts at the device
    // root whatever the start folder.
    CFileBrowserDlg(wxWindow* parent, const wxString& startFolder, const wxString& filter);

    // After wxID_OK the full path of the item selected then ("\" for "My Device" or no
    // selection); empty after wxID_CANCEL.
    wxString GetSelectedPath() const { return m_strChosenPath; }

private:
    void OnDblClkTree(wxTreeEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxTreeCtrl* m_tree = nullptr;
    std::unique_ptr<ce::DeviceFolderTree> m_folders;
    wxString m_strChosenPath;
};
