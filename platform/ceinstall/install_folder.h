#pragma once
// Which folders a package may be installed into, and so which folders removing a package may
// delete. Decided on the folder a path resolves to, links and ".." followed, never on its
// spelling: "/", "\Program Files\.." and a link to the root all name the root.
#include <optional>
#include <string>

// The installer's own folder, which holds a record folder for each installed package.
std::wstring InstallerFolder();

// The device path the folder resolves to, or nothing when it leaves the device.
std::optional<std::wstring> ResolveDeviceFolder(const std::wstring& folder);

// Whether path, resolved, is folder or lies in it, letter case ignored as the device does.
bool IsWithinFolder(const std::wstring& path, const std::wstring& folder);

// False for anything outside the device, for the device root, for the Windows folder and for
// every folder that holds it, and for the installer's folder and everything in it.
bool MayHoldPackage(const std::wstring& folder);
