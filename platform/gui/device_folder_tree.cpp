/*
 * Fills a tree control one folder level at a time: the constructor lists the root, and expanding
 * an item lists that folder beneath it. Items store no path; it is rebuilt from their labels,
 * which must therefore stay the bare entry names. Filled folders are remembered by path, so
 * expanding one again adds no duplicates.
 */
#include "platform/gui/device_folder_tree.h"

#include "platform/device_folder.h"
#include "platform/user_interface.h"

#include <wx/artprov.h>

#include <algorithm>

namespace ce {
namespace {

// Indexes into m_images, in the order the constructor adds the bitmaps.
enum { ImageDevice, ImageFolder, ImageFile };

} // namespace

DeviceFolderTree::DeviceFolderTree(wxTreeCtrl* tree, std::vector<std::wstring> extensions)
    : m_tree(tree), m_extensions(std::move(extensions)), m_images(16, 16) {
    for (const char* art : {wxART_HARDDISK, wxART_FOLDER, wxART_NORMAL_FILE})
        m_images.Add(wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(16, 16)));
    // The tree does not take ownership, so m_images must outlive its use there.
    m_tree->SetImageList(&m_images);
    const wxTreeItemId root = m_tree->AddRoot("My Device", ImageDevice, ImageDevice);
    Fill(root, L"\\");
    m_tree->Expand(root);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &DeviceFolderTree::OnExpanding, this);
}

std::wstring DeviceFolderTree::PathOf(const wxTreeItemId& item) const {
    const wxTreeItemId parent = item.IsOk() ? m_tree->GetItemParent(item) : wxTreeItemId();
    // The root has no parent, so its label never enters a path.
    if (!parent.IsOk())
        return L"\\";
    return JoinBrowserPath(PathOf(parent), m_tree->GetItemText(item).ToStdWstring());
}

void DeviceFolderTree::Fill(const wxTreeItemId& parent, const std::wstring& folder) {
    WaitCursor wait;
    const std::vector<BrowserEntry> entries = ListBrowserFolder(folder, m_extensions);
    for (const BrowserEntry& entry : entries) {
        const int image = entry.folder ? ImageFolder : ImageFile;
        const wxTreeItemId item = m_tree->AppendItem(parent, entry.name, image, image);
        // Gives a folder its expander before it has child items; without one it could not be
        // opened and filled.
        m_tree->SetItemHasChildren(item, entry.folder);
    }
    m_filledFolders.push_back(folder);
    if (entries.empty())
        m_tree->SetItemHasChildren(parent, false);
}

bool DeviceFolderTree::IsFilled(const std::wstring& folder) const {
    return std::find(m_filledFolders.begin(), m_filledFolders.end(), folder) !=
           m_filledFolders.end();
}

void DeviceFolderTree::OnExpanding(wxTreeEvent& event) {
    event.Skip();
    const std::wstring path = PathOf(event.GetItem());
    if (IsFolderPath(path) && !IsFilled(path))
        Fill(event.GetItem(), path);
}

} // namespace ce
