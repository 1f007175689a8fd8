/*
 * Folders are compared by the device paths they resolve to, after a trip to the host path and
 * back. A path that does not resolve lies in no folder and may hold no package.
 */
#include "platform/ceinstall/install_folder.h"

#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

// Compared with a separator at the end, so that "\Windows\AppMgrX" is not in "\Windows\AppMgr".
bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
    const std::wstring candidate = ce::FoldCase(path) + L"\\";
    const std::wstring prefix = ce::FoldCase(folder) + L"\\";
    return candidate.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::wstring InstallerFolder() {
    return ce::GetWindowsFolder() + L"\\AppMgr";
}

std::optional<std::wstring> ResolveDeviceFolder(const std::wstring& folder) {
    auto host = ce::HostPathOf(folder);
    if (!host)
        return std::nullopt;
    return ce::DevicePathOf(*host);
}

bool IsWithinFolder(const std::wstring& path, const std::wstring& folder) {
    auto resolvedPath = ResolveDeviceFolder(path);
    auto resolvedFolder = ResolveDeviceFolder(folder);
    return resolvedPath && resolvedFolder && StartsWithFolder(*resolvedPath, *resolvedFolder);
}

bool MayHoldPackage(const std::wstring& folder) {
    auto resolved = ResolveDeviceFolder(folder);
    auto windows = ResolveDeviceFolder(ce::GetWindowsFolder());
    // The root needs its own test: it already is a separator, and with another added it is a
    // prefix of no folder below it.
    if (!resolved || !windows || *resolved == L"\\")
        return false;
    // The first test asks whether Windows lies in the folder, not the reverse: "\Windows" is
    // refused, while "\Windows\Games" passes.
    return !StartsWithFolder(*windows, *resolved) && !IsWithinFolder(*resolved, InstallerFolder());
}
