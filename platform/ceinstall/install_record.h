#pragma once
// What the installer keeps of each package in its own folder, \Windows\AppMgr\<package name>:
// the manifest (whose presence marks the package as installed), the setup module, and
// installed.list, the device paths the install put on the device, one UTF-8 line each.
#include <string>
#include <vector>

inline constexpr const char* kInstalledListName = "installed.list";
// Written for the length of an install: the folders it stages files in, so that what a killed
// install left there can be found again when no manifest names the install folder yet.
inline constexpr const char* kStagingListName = "staging.list";

std::wstring RecordFolderOf(const std::wstring& packageName);
// name is the file's UTF-8 name.
std::wstring RecordFile(const std::wstring& recordFolder, const std::string& name);

// Every name the installer accepts reads back as written: no name holds a control character.
std::string PathListText(const std::vector<std::wstring>& paths);
std::vector<std::wstring> ReadPathList(const std::wstring& file);

// Removes a file the installer put, read-only or not; a link goes itself, what it leads to
// stays as it was.
bool RemoveInstalledFile(const std::wstring& path);

// Removes the temporaries that installs no longer running left staged: in the installer's
// folder, in every record folder and in the folders each record's lists name. Safe while
// another install runs, whose own temporaries stay.
void RemoveLeftInstallTemporaries();
