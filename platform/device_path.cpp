#include "platform/device_path.h"

#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace ce {
namespace {

// Empty components (doubled separators) and "." name nothing; ".." above the root ends
// the resolution.
std::optional<std::vector<std::wstring>> DeviceComponents(const std::wstring& devicePath) {
    std::vector<std::wstring> components;
    std::wstring current;
    auto close = [&]() {
        if (current == L"..") {
            if (components.empty())
                return false;
            components.pop_back();
        } else if (!current.empty() && current != L".") {
            components.push_back(current);
        }
        current.clear();
        return true;
    };
    for (wchar_t c : devicePath) {
        if (c == L'\\' || c == L'/') {
            if (!close())
                return std::nullopt;
        } else {
            current += c;
        }
    }
    if (!close())
        return std::nullopt;
    return components;
}

// A folder's names by their lower-case form, as last listed. The listing holds while the
// folder is the same one, unchanged since (same inode and modification time), and is kept
// true across the layer's own changes, so that looking up many names of one folder in
// another letter case lists it once instead of once a name.
struct FolderNames {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified = 0;
    std::unordered_map<std::wstring, std::set<std::string>> byFolded;
};

constexpr std::size_t kListedFolders = 64;
std::mutex g_listingMutex;
std::unordered_map<std::string, FolderNames> g_listings;

bool SameFolder(const FolderNames& names, const struct stat& status) {
    return names.device == status.st_dev && names.inode == status.st_ino &&
           names.modified ==
               std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

void TakeIdentity(FolderNames& names, const struct stat& status) {
    names.device = status.st_dev;
    names.inode = status.st_ino;
    names.modified = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

std::wstring FoldedName(const std::string& name) {
    return FoldCase(FromUtf8Text(name));
}

// The listing of folder, read again when the folder changed; nothing when it is no folder.
// The caller holds g_listingMutex.
const FolderNames* ListingOf(const fs::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return nullptr;
    auto found = g_listings.find(folder.native());
    if (found != g_listings.end() && SameFolder(found->second, status))
        return &found->second;
    if (g_listings.size() >= kListedFolders)
        g_listings.clear();
    // The identity is taken before the listing, so a change while it is read shows next time.
    FolderNames& names = g_listings[folder.native()];
    names = {};
    TakeIdentity(names, status);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        names.byFolded[FoldedName(name)].insert(std::move(name));
    }
    return &names;
}

// The entry of folder named like component, the given spelling first, else the first other
// spelling in name order so the choice does not depend on the host file system.
std::string EntryNamed(const fs::path& folder, const std::wstring& component) {
    std::string exact = ToUtf8Text(component);
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder / exact, error)))
        return exact;
    std::lock_guard lock(g_listingMutex);
    const FolderNames* names = ListingOf(folder);
    if (!names)
        return exact;
    auto match = names->byFolded.find(FoldCase(component));
    return match == names->byFolded.end() ? exact : *match->second.begin();
}

// Follows every symbolic link on the way like realpath, but also through links whose
// target is missing, since writing through such a link would create the target. A relative
// path is taken from resolved, a folder whose own links are already followed.
std::optional<fs::path> RealPathOf(const fs::path& path, fs::path resolved = "/") {
    std::vector<fs::path> pending(path.begin(), path.end());
    std::reverse(pending.begin(), pending.end());
    int linksFollowed = 0;
    while (!pending.empty()) {
        fs::path component = pending.back();
        pending.pop_back();
        if (component == "/" || component.empty() || component == ".")
            continue;
        if (component == "..") {
            resolved = resolved.parent_path();
            continue;
        }
        fs::path next = resolved / component;
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            resolved = next;
            continue;
        }
        if (++linksFollowed > 40)
            return std::nullopt;
        fs::path target = fs::read_symlink(next, error);
        if (error)
            return std::nullopt;
        if (target.is_absolute())
            resolved = "/";
        std::vector<fs::path> parts(target.begin(), target.end());
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    }
    return resolved;
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto [folderEnd, pathIt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

// Resolving the root means a look at every folder above it, for every path; it is done again
// only when the root's text changes, as it does from one test's device to the next.
std::optional<fs::path> RealRoot() {
    struct Resolved {
        fs::path root;
        std::optional<fs::path> real;
    };
    thread_local std::optional<Resolved> last;
    fs::path root = fs::absolute(DeviceRoot());
    if (!last || last->root != root)
        last = Resolved{root, RealPathOf(root)};
    return last->real;
}

} // namespace

fs::path DeviceRoot() {
    if (const char* root = std::getenv("CE_DEVICE_ROOT"); root && *root)
        return root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "ce-device";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local/share/ce-device";
}

std::optional<fs::path> HostPathOf(const std::wstring& devicePath) {
    // A drive or a host volume has no meaning on the device; ':' cannot occur in its names.
    if (devicePath.find(L':') != std::wstring::npos)
        return std::nullopt;
    auto components = DeviceComponents(devicePath);
    if (!components)
        return std::nullopt;
    fs::path host = DeviceRoot();
    fs::path belowRoot;
    for (const auto& component : *components) {
        std::string entry = EntryNamed(host, component);
        host /= entry;
        belowRoot /= entry;
    }
    auto root = RealRoot();
    if (!root)
        return std::nullopt;
    auto real = RealPathOf(belowRoot, *root);
    if (!real || !IsWithin(*real, *root))
        return std::nullopt;
    return host;
}

std::optional<std::wstring> DevicePathOf(const fs::path& hostPath) {
    auto real = RealPathOf(fs::absolute(hostPath));
    auto root = RealRoot();
    if (!real || !root || !IsWithin(*real, *root))
        return std::nullopt;
    std::wstring devicePath;
    for (const auto& component : real->lexically_relative(*root))
        if (component != ".")
            devicePath += L"\\" + FromUtf8Text(component.string());
    return devicePath.empty() ? L"\\" : devicePath;
}

NameChange::NameChange(const fs::path& host) : m_host(host) {
    std::lock_guard lock(g_listingMutex);
    auto found = g_listings.find(host.parent_path().native());
    struct stat status {};
    m_listingCurrent = found != g_listings.end() &&
                       ::stat(host.parent_path().c_str(), &status) == 0 &&
                       SameFolder(found->second, status);
}

namespace {

// The listing follows the change and takes the folder's new modification time as its own,
// unless it was out of date before the change: then another program's change would be lost.
template <typename Change> void FollowChange(const fs::path& host, bool current, Change change) {
    std::lock_guard lock(g_listingMutex);
    auto found = g_listings.find(host.parent_path().native());
    if (found == g_listings.end())
        return;
    struct stat status {};
    if (!current || ::stat(host.parent_path().c_str(), &status) != 0) {
        g_listings.erase(found);
        return;
    }
    change(found->second.byFolded, host.filename().string());
    TakeIdentity(found->second, status);
}

} // namespace

void NameChange::Added() const {
    FollowChange(m_host, m_listingCurrent, [](auto& byFolded, std::string name) {
        byFolded[FoldedName(name)].insert(std::move(name));
    });
}

void NameChange::Removed() const {
    FollowChange(m_host, m_listingCurrent, [](auto& byFolded, const std::string& name) {
        auto found = byFolded.find(FoldedName(name));
        if (found != byFolded.end() && found->second.erase(name) && found->second.empty())
            byFolded.erase(found);
    });
}

} // namespace ce
