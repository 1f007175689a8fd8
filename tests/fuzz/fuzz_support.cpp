/*
 * Builds a device root inside a temporary folder and detects changes around it by comparing
 * snapshots. Device paths get kRootInBase put in front before m_base maps them to the host. A
 * target calls KeepOutside after its last own change outside the root, and RequireNothingOutside
 * once the code under test has run.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void Require(bool condition, const char* promise) {
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

namespace {

std::string ContentOf(const fs::directory_entry& entry) {
    // Links are tested first because the other two tests follow them.
    if (entry.is_symlink())
        return "<link> " + fs::read_symlink(entry.path()).string();
    if (entry.is_directory())
        return "<folder>";
    // A FIFO would block the read.
    if (!entry.is_regular_file())
        return "<not a file>";
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

FolderSnapshot SnapshotOf(const fs::path& folder, const fs::path& except) {
    FolderSnapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == except) {
            snapshot[except.lexically_relative(folder).string()] = "<not looked into>";
            // Skips only the folder just reached; its entry stays in the snapshot.
            it.disable_recursion_pending();
            continue;
        }
        snapshot[it->path().lexically_relative(folder).string()] = ContentOf(*it);
    }
    return snapshot;
}

FuzzDevice::FuzzDevice() {
    fs::create_directories(root());
    // A marker on each level above the root shows an overwrite or removal there. They must exist
    // before KeepOutside takes its snapshot.
    for (const wchar_t* level : {L"\\host", L"\\host\\home", L"\\host\\home\\user"})
        m_base.WriteFile(level + std::wstring(L"\\keep.txt"), "must stay as it is\n");
    setenv("CE_DEVICE_ROOT", root().c_str(), 1);
    KeepOutside();
}

fs::path FuzzDevice::root() const {
    return m_base.Host(kRootInBase);
}

fs::path FuzzDevice::outside() const {
    return m_base.Host(L"\\host");
}

// The path must start with a backslash: "x" would give a sibling named "devicex".
fs::path FuzzDevice::Host(const std::wstring& devicePath) const {
    return m_base.Host(kRootInBase + devicePath);
}

// A read-only folder would stop the removal for a user other than root.
void FuzzDevice::Clear() const {
    // Permissions follow links, so links are left out.
    for (const auto& entry : fs::recursive_directory_iterator(root()))
        if (entry.is_directory() && !entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(root()))
        fs::remove_all(entry.path());
}

void FuzzDevice::WriteFile(const std::wstring& devicePath,
                           std::span<const std::uint8_t> bytes) const {
    WriteFile(devicePath, std::string(bytes.begin(), bytes.end()));
}

void FuzzDevice::WriteFile(const std::wstring& devicePath, const std::string& bytes) const {
    m_base.WriteFile(kRootInBase + devicePath, bytes);
}

std::string FuzzDevice::ReadFile(const std::wstring& devicePath) const {
    return m_base.ReadFile(kRootInBase + devicePath);
}

void FuzzDevice::KeepOutside() {
    m_kept = SnapshotOf(m_base.root(), root());
}

void FuzzDevice::RequireNothingOutside() const {
    // The snapshot holds the same fixed text for the root whatever stands there, so a file or link
    // in its place shows only here.
    Require(fs::is_directory(fs::symlink_status(root())), "the device root is still there");
    Require(SnapshotOf(m_base.root(), root()) == m_kept, "nothing outside the device changes");
}
