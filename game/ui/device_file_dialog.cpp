/*
 * Lets the player pick a folder in the tree and a file in its list, or type a name for Save. The
 * OK button and a double click both end in OnOK, which checks the name, joins it to the folder,
 * asks before replacing a file and then stores the path. When a check fails the dialog stays open
 * and the stored path is unchanged.
 */
#include "game/ui/device_file_dialog.h"

#include "game/ui/game_dialog.h"
#include "platform/device_folder.h"
#include "platform/files.h"
#include "platform/gui/ui.h"
#include "resources/game_file_dialog_layout.h"

#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

CDeviceFileDlg::CDeviceFileDlg(wxWindow* parent, Kind kind, const FileFilter& filter)
    : m_kind(kind), m_filter(filter) {
    LoadGameDialog(*this, parent, kFileDialog, wxSize(136, 170));
    SetTitle(kind == Kind::Save ? "Save As" : "Open");
    m_tree = XRCCTRL(*this, kFileFolderTree, wxTreeCtrl);
    m_listFiles = XRCCTRL(*this, kFileList, wxListBox);
    FitToClientArea(*this, {m_tree, m_listFiles});
    m_editName = XRCCTRL(*this, kFileNameEdit, wxTextCtrl);
    if (kind == Kind::Open) {
        m_editName->Hide();
        XRCCTRL(*this, kFileNameLabel, wxStaticText)->Hide();
    }
    // Folders only: the files are the list's.
    m_folders = std::make_unique<ce::DeviceFolderTree>(m_tree, std::vector<std::wstring>{});
    // Selected before the handlers are bound, so the call below, not the event, fills the first
    // list.
    m_tree->SelectItem(m_tree->GetRootItem());
    FillFileList();

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CDeviceFileDlg::OnFolderChanged, this);
    m_listFiles->Bind(wxEVT_LISTBOX, &CDeviceFileDlg::OnFileSelected, this);
    m_listFiles->Bind(wxEVT_LISTBOX_DCLICK, &CDeviceFileDlg::OnFileActivated, this);
    Bind(wxEVT_BUTTON, &CDeviceFileDlg::OnOK, this, wxID_OK);
}

void CDeviceFileDlg::FillFileList() {
    m_listFiles->Clear();
    // A folder's name can match the pattern too, so folders are passed over here.
    for (const ce::FoundFile& found :
         ce::FindFiles(ce::JoinBrowserPath(Folder(), m_filter.pattern)))
        if (!(found.attributes & ce::FILE_ATTRIBUTE_DIRECTORY))
            m_listFiles->Append(found.name);
}

wxString CDeviceFileDlg::ChosenName() const {
    if (m_kind == Kind::Save)
        return m_editName->GetValue().Strip(wxString::both);
    return m_listFiles->GetStringSelection();
}

bool CDeviceFileDlg::IsFileName(const wxString& name) {
    // A slash, backslash or colon could lead out of the chosen folder, as ".." would: "sub\game"
    // and "C:game" are both refused.
    return name != "." && name != ".." && name.find_first_of("\\/:*?\"<>|") == wxString::npos;
}

void CDeviceFileDlg::OnFolderChanged(wxTreeEvent&) {
    FillFileList();
}

void CDeviceFileDlg::OnFileSelected(wxCommandEvent&) {
    if (m_kind == Kind::Save)
        m_editName->ChangeValue(m_listFiles->GetStringSelection());
}

void CDeviceFileDlg::OnFileActivated(wxCommandEvent&) {
    // Sends the OK button's own event, so a double click passes the same checks.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ProcessWindowEvent(ok);
}

void CDeviceFileDlg::OnOK(wxCommandEvent&) {
    wxString name = ChosenName();
    if (name.empty())
        return;
    const wxString caption = wxTheApp->GetAppDisplayName();
    if (!IsFileName(name)) {
        ce::MessageBox(this, "Please choose a file on the device.", caption, ce::MB_OK);
        return;
    }
    // Any dot counts as an extension: if the filter's is "dat", "game" becomes "game.dat" but
    // "my.game" stays as it is. This comes before the search for an existing file, so that the
    // question names the file that would be replaced.
    if (m_kind == Kind::Save && !m_filter.extension.empty() && !name.Contains("."))
        name += "." + m_filter.extension;
    const std::wstring path = ce::JoinBrowserPath(Folder(), name.ToStdWstring());
    if (m_kind == Kind::Save && ce::GetFileAttributes(path) != ce::INVALID_FILE_ATTRIBUTES &&
        ce::MessageBox(this, name + " already exists.\nDo you want to replace it?", caption,
                       ce::MB_YESNO | ce::MB_ICONEXCLAMATION) != ce::IDYES)
        return;
    m_strPath = path;
    EndModal(wxID_OK);
}
