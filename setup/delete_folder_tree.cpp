/*
 * Deletes depth first, since a folder can be removed only once it is empty. The given text is
 * checked before anything is touched, and the walk then runs on the resolved path.
 */
#include "setup/delete_folder_tree.h"

#include "platform/ceinstall/install_folder.h"
#include "platform/files.h"

namespace {

void DeleteContentsAndFolder(std::wstring folder) {
    if (folder.back() != L'\\')
        folder += L'\\';
    for (const auto& entry : ce::FindFiles(folder + L"*.*")) {
        std::wstring full = folder + entry.name;
        // Tested before the directory attribute, or a link that also counts as a directory would
        // be descended into.
        if (entry.attributes & ce::FILE_ATTRIBUTE_REPARSE_POINT) {
            ce::DeleteFile(full);
            continue;
        }
        ce::DWORD attributes = ce::GetFileAttributes(full);
        if (attributes != ce::INVALID_FILE_ATTRIBUTES && (attributes & ce::FILE_ATTRIBUTE_READONLY))
            ce::SetFileAttributes(full, attributes & ~ce::FILE_ATTRIBUTE_READONLY);
        if (entry.attributes & ce::FILE_ATTRIBUTE_DIRECTORY)
            DeleteContentsAndFolder(full);
        else
            ce::DeleteFile(full);
    }
    ce::RemoveDirectory(folder);
}

} // namespace

void DeleteFolderTree(std::wstring folder) {
    if (!MayHoldPackage(folder))
        return;
    DeleteContentsAndFolder(*ResolveDeviceFolder(folder));
}
