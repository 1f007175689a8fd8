#pragma once
// What the device's file dialogs show of a device folder: its sub-folders and the files whose
// extension passes the filter, in the order their folder tree lists them.
#include <string>
#include <vector>

namespace ce {

// "v2dct|zip" -> {"v2dct", "zip"}. Two bars in a row give an empty extension, a trailing bar
// adds none, and an empty filter gives no extension at all.
std::vector<std::wstring> SplitExtensionFilter(const std::wstring& filter);

// folder + "\" + name, without doubling the backslash of a folder that ends with one ("\").
std::wstring JoinBrowserPath(const std::wstring& folder, const std::wstring& name);

struct BrowserEntry {
    std::wstring name;
    bool folder = false;
};

// Every sub-folder, whatever its name, and every file whose extension (the text after the
// last dot, or the whole name without one) equals one of the extensions exactly, case
// included. Folders come first, then files, each in code-unit order of their names.
std::vector<BrowserEntry> ListBrowserFolder(const std::wstring& folder,
                                            const std::vector<std::wstring>& extensions);

// True when the path names an existing folder.
bool IsFolderPath(const std::wstring& path);

} // namespace ce
