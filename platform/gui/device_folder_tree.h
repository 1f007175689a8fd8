#pragma once
// The device's folders in a tree control, as the phone's file dialogs show them: "My Device"
// (the device root) at the top, each folder filled the first time it is expanded, with the
// files whose extension is one of those given (none: folders only). Only device paths go in
// or out; the host's folders never show.
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

namespace ce {

class DeviceFolderTree {
public:
    // Fills tree, which it then keeps filling as its folders are expanded.
    DeviceFolderTree(wxTreeCtrl* tree, std::vector<std::wstring> extensions);
    DeviceFolderTree(const DeviceFolderTree&) = delete;
    DeviceFolderTree& operator=(const DeviceFolderTree&) = delete;

    // The device path of an item: "\" for My Device, and for no item.
    std::wstring PathOf(const wxTreeItemId& item) const;
    std::wstring SelectedPath() const { return PathOf(m_tree->GetSelection()); }

private:
    void Fill(const wxTreeItemId& parent, const std::wstring& folder);
    bool IsFilled(const std::wstring& folder) const;
    void OnExpanding(wxTreeEvent& event);

    wxTreeCtrl* m_tree;
    std::vector<std::wstring> m_extensions;
    std::vector<std::wstring> m_filledFolders;
    wxImageList m_images;
};

} // namespace ce
