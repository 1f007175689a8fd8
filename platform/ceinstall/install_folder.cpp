#include "platform/ceinstall/install_folder.h"

#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/text.h"

std::optional<std::wstring> ResolveDeviceFolder(const std::wstring& folder) {
    auto host = ce::HostPathOf(folder);
    if (!host)
        return std::nullopt;
    return ce::DevicePathOf(*host);
}

bool MayHoldPackage(const std::wstring& folder) {
    auto resolved = ResolveDeviceFolder(folder);
    auto windows = ResolveDeviceFolder(ce::GetWindowsFolder());
    if (!resolved || !windows || *resolved == L"\\")
        return false;
    // Letter case as the device compares names: "\WINDOWS" is the Windows folder too.
    std::wstring candidate = ce::FoldCase(*resolved) + L"\\";
    std::wstring system = ce::FoldCase(*windows) + L"\\";
    return system.compare(0, candidate.size(), candidate) != 0;
}
