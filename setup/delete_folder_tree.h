#pragma once
#include <string>

// Empties a device folder and removes it, read-only files included. A symbolic link inside is
// removed itself, never followed. Refuses an empty folder text and the device root.
// Failures are passed over: what cannot be deleted stays, with the folders above it.
void DeleteFolderTree(std::wstring folder);
