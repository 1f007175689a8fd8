#include "setup/delete_folder_tree.h"

#include "platform/files.h"

#include <vector>

namespace {

// True when the path names the root of the device, however it is spelled ("\", "\a\..").
bool NamesDeviceRoot(const std::wstring& folder) {
    int depth = 0;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos)
            end = folder.size();
        std::wstring part = folder.substr(start, end - start);
        if (part == L"..")
            depth = depth > 0 ? depth - 1 : 0;
        else if (!part.empty() && part != L".")
            ++depth;
        start = end + 1;
    }
    return depth == 0;
}

} // namespace

void DeleteFolderTree(std::wstring folder) {
    if (NamesDeviceRoot(folder))
        return;
    if (folder.back() != L'\\')
        folder += L'\\';
    for (const auto& entry : ce::FindFiles(folder + L"*.*")) {
        if (entry.name == L"." || entry.name == L"..")
            continue;
        std::wstring full = folder + entry.name;
        if (entry.attributes & ce::FILE_ATTRIBUTE_REPARSE_POINT) {
            ce::DeleteFile(full);
            continue;
        }
        ce::DWORD attributes = ce::GetFileAttributes(full);
        if (attributes != ce::INVALID_FILE_ATTRIBUTES && (attributes & ce::FILE_ATTRIBUTE_READONLY))
            ce::SetFileAttributes(full, attributes & ~ce::FILE_ATTRIBUTE_READONLY);
        if (entry.attributes & ce::FILE_ATTRIBUTE_DIRECTORY)
            DeleteFolderTree(full + L"\\");
        else
            ce::DeleteFile(full);
    }
    ce::RemoveDirectory(folder);
}
