#pragma once
// Which folders a package may be installed into, and so which folders removing a package may
// delete. Decided on the folder a path resolves to, links and ".." followed, never on its
// spelling: "/", "\Program Files\.." and a link to the root all name the root.
#include <optional>
#include <string>

// The device path the folder resolves to, or nothing when it leaves the device.
std::optional<std::wstring> ResolveDeviceFolder(const std::wstring& folder);

// False for anything outside the device, for the device root, for the Windows folder and for
// every folder that holds it.
bool MayHoldPackage(const std::wstring& folder);
