#pragma once
// The phone's Open and Save As dialogs over the device: its folder tree, the files of the
// folder chosen there that match the filter, and for Save As a name field. Only device paths
// are shown, and only a name inside the folder chosen is taken.
#include "platform/gui/device_folder_tree.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class wxListBox;
class wxTextCtrl;

// The files a dialog lists, a device wildcard that ignores letter case as the phone's does,
// and the extension Save gives a name typed without one (none when empty).
struct FileFilter {
    std::wstring pattern;
    std::wstring extension;
};

class CDeviceFileDlg : public wxDialog {
public:
    enum class Kind { Open, Save };
    CDeviceFileDlg(wxWindow* parent, Kind kind, const FileFilter& filter);

    Kind GetKind() const { return m_kind; }
    const FileFilter& GetFilter() const { return m_filter; }
    // The device path chosen, after wxID_OK.
    const std::wstring& GetPath() const { return m_strPath; }

private:
    std::wstring Folder() const { return m_folders->SelectedPath(); }
    void FillFileList();
    // The name typed for Save, or the file selected for Open; empty for none.
    wxString ChosenName() const;
    // A bare file name: no folder, drive or host path, nor a character the device refuses.
    static bool IsFileName(const wxString& name);

    void OnFolderChanged(wxTreeEvent& event);
    void OnFileSelected(wxCommandEvent& event);
    void OnFileActivated(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    Kind m_kind;
    FileFilter m_filter;
    std::wstring m_strPath;
    wxTreeCtrl* m_tree;
    wxListBox* m_listFiles;
    wxTextCtrl* m_editName;
    std::unique_ptr<ce::DeviceFolderTree> m_folders;
};
