#pragma once
// The phone's Open and Save As dialogs over the device: its folder tree, the files of the
// folder chosen there that have the game's extension, and for Save As a name field. Only
// device paths are shown, and only a name inside the folder chosen is taken.
#include "platform/gui/device_folder_tree.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class wxListBox;
class wxTextCtrl;

class CDeviceFileDlg : public wxDialog {
public:
    enum class Kind { Open, Save };
    // extension: the files listed, and what Save gives a name typed without one.
    CDeviceFileDlg(wxWindow* parent, Kind kind, const std::wstring& extension);

    Kind GetKind() const { return m_kind; }
    const std::wstring& GetExtension() const { return m_strExtension; }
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
    std::wstring m_strExtension;
    std::wstring m_strPath;
    wxTreeCtrl* m_tree;
    wxListBox* m_listFiles;
    wxTextCtrl* m_editName;
    std::unique_ptr<ce::DeviceFolderTree> m_folders;
};
