/*
 * Paths of a package's record are built here, its path lists are turned into text and back, and
 * leftovers of earlier installs are cleared. The cleanup relies on those lists to learn which
 * folders beyond the installer's own may hold temporaries.
 */
#include "platform/ceinstall/install_record.h"

#include "platform/ceinstall/install_folder.h"
#include "platform/files.h"
#include "platform/text.h"

#include <set>
#include <sstream>

std::wstring RecordFolderOf(const std::wstring& packageName) {
    return InstallerFolder() + L"\\" + packageName;
}

std::wstring RecordFile(const std::wstring& recordFolder, const std::string& name) {
    return recordFolder + L"\\" + ce::FromUtf8Text(name);
}

std::string PathListText(const std::vector<std::wstring>& paths) {
    std::string text;
    for (const auto& path : paths)
        text += ce::ToUtf8Text(path) + "\n";
    return text;
}

std::vector<std::wstring> ReadPathList(const std::wstring& file) {
    std::vector<std::wstring> paths;
    const std::optional<std::string> text = ce::ReadDeviceFile(file);
    // A missing list reads as an empty one, so the cleanup can ask for both lists of a record
    // without knowing which exist.
    if (!text)
        return paths;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            paths.push_back(ce::FromUtf8Text(line));
    return paths;
}

bool RemoveInstalledFile(const std::wstring& path) {
    // The read-only mark is cleared first so that it cannot stop the deletion; a link skips this
    // step.
    if (!(ce::GetFileAttributes(path) & ce::FILE_ATTRIBUTE_REPARSE_POINT))
        ce::SetFileAttributes(path, ce::FILE_ATTRIBUTE_NORMAL);
    return ce::DeleteFile(path);
}

namespace {

std::wstring FolderOf(const std::wstring& path) {
    // "\Games\a.exe" gives "\Games". A path without a separator comes back whole.
    return path.substr(0, path.rfind(L'\\'));
}

} // namespace

void RemoveLeftInstallTemporaries() {
    const std::wstring installer = InstallerFolder();
    // Many lines share a folder, so a set is gathered first and each folder is cleared once.
    std::set<std::wstring> folders = {installer};
    for (const auto& entry : ce::FindFiles(installer + L"\\*")) {
        // A record is a real folder; plain files and links are passed over, so no list is read
        // through a link here.
        if (!(entry.attributes & ce::FILE_ATTRIBUTE_DIRECTORY) ||
            (entry.attributes & ce::FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::wstring record = installer + L"\\" + entry.name;
        folders.insert(record);
        // A line names a folder or a file; either way the temporaries lie in one of the two.
        for (const char* list : {kStagingListName, kInstalledListName})
            for (const auto& path : ReadPathList(RecordFile(record, list))) {
                folders.insert(path);
                folders.insert(FolderOf(path));
            }
    }
    for (const auto& folder : folders)
        ce::RemoveLeftTemporaryFiles(folder);
}
