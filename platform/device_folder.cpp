/*
 * Splits a bar-separated filter into extensions, then lists a folder through FindFiles and keeps
 * what passes them; no state is held between calls.
 */
#include "platform/device_folder.h"

#include "platform/files.h"

#include <algorithm>

namespace ce {

std::vector<std::wstring> SplitExtensionFilter(const std::wstring& filter) {
    std::vector<std::wstring> extensions;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t bar = filter.find(L'|', start);
        if (bar == std::wstring::npos)
            bar = filter.size();
        extensions.push_back(filter.substr(start, bar - start));
        // For "a|b" start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
        start = bar + 1;
    }
    return extensions;
}

std::wstring JoinBrowserPath(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L'\\' + name;
}

// The extension is the text after the last dot, or the whole name without one.
static bool HasOneOf(const std::wstring& name, const std::vector<std::wstring>& extensions) {
    std::size_t dot = name.rfind(L'.');
    // "a.tar.zip" gives "zip"; "a." gives an empty extension, which passes only if the filter
    // holds an empty one.
    std::wstring extension = dot == std::wstring::npos ? name : name.substr(dot + 1);
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::vector<BrowserEntry> ListBrowserFolder(const std::wstring& folder,
                                            const std::vector<std::wstring>& extensions) {
    std::vector<BrowserEntry> entries;
    // The "*" takes in every name, as FindFiles matches ignoring case while the extension test
    // must not.
    for (const FoundFile& found : FindFiles(JoinBrowserPath(folder, L"*"))) {
        bool isFolder = (found.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder || HasOneOf(found.name, extensions))
            entries.push_back({found.name, isFolder});
    }
    // FindFiles sorts by case-folded name, so its order is replaced here: file "B" now precedes
    // "a".
    std::sort(entries.begin(), entries.end(), [](const BrowserEntry& a, const BrowserEntry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return a.name < b.name;
    });
    return entries;
}

bool IsFolderPath(const std::wstring& path) {
    // The path's last component serves as the search pattern within its parent folder.
    std::vector<FoundFile> found = FindFiles(path);
    return !found.empty() && (found.front().attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace ce
