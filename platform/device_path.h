#pragma once
// The device root stands for the phone's file system. Programs speak device paths
// (wide, rooted at a backslash); only this layer turns one into a host path.
#include <filesystem>
#include <optional>
#include <string>

namespace ce {

// CE_DEVICE_ROOT, else $XDG_DATA_HOME/ce-device, else ~/.local/share/ce-device.
std::filesystem::path DeviceRoot();

// The host path a device path stands for, or nothing when it would leave the device root
// (".." above the root, an absolute host path, a drive, a symbolic link pointing outside).
// "/" separates like "\", and a path without a leading separator starts at the root too.
// Existing components are matched ignoring letter case; missing ones keep the given spelling.
std::optional<std::filesystem::path> HostPathOf(const std::wstring& devicePath);

// The device path of a host path inside the device root, or nothing when it lies outside.
std::optional<std::wstring> DevicePathOf(const std::filesystem::path& hostPath);

// The layer's own change of one name in a folder, on host paths: a file or folder created,
// removed, or renamed (a change for each end). Lookups ignoring letter case keep a listing of
// each folder they read; made before the change and told of it after, this keeps the listing
// true without reading the folder again.
class NameChange {
public:
    explicit NameChange(const std::filesystem::path& host);
    void Added() const;   // host exists now
    void Removed() const; // host exists no longer

private:
    std::filesystem::path m_host;
    bool m_listingCurrent;
};

} // namespace ce
