#pragma once
#include <string>

// Empties a device folder and removes it, read-only files included. A symbolic link inside is
// removed itself, never followed. Decides on the folder the text resolves to: refuses anything
// outside the device, its root, the Windows folder and every folder holding it.
// Failures are passed over: what cannot be deleted stays, with the folders above it.
void DeleteFolderTree(std::wstring folder);
