#include "platform/files.h"

#include "platform/device_path.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ce {
namespace {

bool IsReadOnly(const fs::file_status& status) {
    return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

DWORD AttributesOf(const fs::file_status& status) {
    if (!fs::exists(status))
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (fs::is_directory(status))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (IsReadOnly(status))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

fs::file_status StatusOf(const fs::path& host) {
    std::error_code ignored;
    return fs::status(host, ignored);
}

bool IsLink(const fs::path& host) {
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(host, ignored));
}

DWORD AttributesWithLinkOf(const fs::path& host) {
    DWORD attributes = AttributesOf(StatusOf(host));
    if (attributes != INVALID_FILE_ATTRIBUTES && IsLink(host))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

// "*" and "?" ignoring case. As on the device, a final ".*" also matches a name without an
// extension, so "*.*" lists every entry.
bool MatchesWildcard(const wchar_t* pattern, const wchar_t* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == L'*') {
            for (const wchar_t* rest = name;; ++rest) {
                if (MatchesWildcard(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name)
            return std::wcscmp(pattern, L".*") == 0;
        if (*pattern != L'?' && *pattern != *name)
            return false;
    }
    return !*name;
}

std::size_t LastSeparator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

// Copies every byte of from into the open descriptor; false on any read or write error.
bool CopyBytes(const fs::path& from, int to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (ssize_t got; ok && (got = ::read(in, buffer.data(), buffer.size())) != 0;) {
        ok = got > 0;
        for (ssize_t written = 0; ok && written < got;) {
            ssize_t now = ::write(to, buffer.data() + written, got - written);
            ok = now > 0;
            written += now;
        }
    }
    ::close(in);
    return ok;
}

// The copy keeps the source's permissions, so a read-only file copies to a read-only file
// as it does on the device.
bool CopyThroughTemporary(const fs::path& from, const fs::path& to) {
    std::string temporary =
        (to.parent_path() / ("." + to.filename().string() + ".XXXXXX")).string();
    int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0)
        return false;
    struct stat source {};
    bool ok = ::stat(from.c_str(), &source) == 0 && CopyBytes(from, out) &&
              ::fchmod(out, source.st_mode & 07777) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), to.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool OpensForWriting(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

} // namespace

std::vector<FoundFile> FindFiles(const std::wstring& pattern) {
    const std::size_t separator = LastSeparator(pattern);
    const std::wstring folder =
        separator == std::wstring::npos ? L"" : pattern.substr(0, separator);
    const std::wstring wildcard = FoldCase(pattern.substr(separator + 1));
    std::vector<FoundFile> found;
    auto host = HostPathOf(folder);
    if (!host || wildcard.empty())
        return found;
    std::error_code error;
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        std::wstring name = FromUtf8Text(it->path().filename().string());
        if (!MatchesWildcard(wildcard.c_str(), FoldCase(name).c_str()))
            continue;
        // A link leading out of the device root is not part of the device.
        if (it->is_symlink() && !HostPathOf(folder + L"\\" + name))
            continue;
        const fs::file_status status = StatusOf(it->path());
        std::uint64_t size = fs::is_regular_file(status) ? it->file_size(error) : 0;
        found.push_back({std::move(name), AttributesWithLinkOf(it->path()), size});
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        const std::wstring foldedA = FoldCase(a.name), foldedB = FoldCase(b.name);
        return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
    });
    return found;
}

bool CopyFile(const std::wstring& from, const std::wstring& to, bool failIfExists) {
    auto source = HostPathOf(from);
    auto target = HostPathOf(to);
    if (!source || !target || !fs::is_regular_file(StatusOf(*source)))
        return false;
    const fs::file_status existing = StatusOf(*target);
    if (fs::exists(existing) &&
        (failIfExists || !fs::is_regular_file(existing) || IsReadOnly(existing)))
        return false;
    return CopyThroughTemporary(*source, *target);
}

bool MoveFile(const std::wstring& from, const std::wstring& to) {
    auto source = HostPathOf(from);
    auto target = HostPathOf(to);
    if (!source || !target || !fs::is_regular_file(StatusOf(*source)))
        return false;
    const fs::file_status existing = StatusOf(*target);
    if (fs::exists(existing) && (!fs::is_regular_file(existing) || IsReadOnly(existing)))
        return false;
    return ::rename(source->c_str(), target->c_str()) == 0;
}

bool DeleteFile(const std::wstring& path) {
    auto host = HostPathOf(path);
    if (!host)
        return false;
    if (IsLink(*host))
        return ::unlink(host->c_str()) == 0;
    const fs::file_status status = StatusOf(*host);
    if (!fs::exists(status) || fs::is_directory(status) || IsReadOnly(status))
        return false;
    return ::unlink(host->c_str()) == 0;
}

DWORD GetFileAttributes(const std::wstring& path) {
    auto host = HostPathOf(path);
    return host ? AttributesWithLinkOf(*host) : INVALID_FILE_ATTRIBUTES;
}

bool SetFileAttributes(const std::wstring& path, DWORD attributes) {
    auto host = HostPathOf(path);
    if (!host || !fs::exists(StatusOf(*host)))
        return false;
    std::error_code error;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        fs::permissions(*host,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, error);
    else
        fs::permissions(*host, fs::perms::owner_write, fs::perm_options::add, error);
    return !error;
}

bool CreateDirectory(const std::wstring& path) {
    auto host = HostPathOf(path);
    return host && ::mkdir(host->c_str(), 0777) == 0;
}

bool RemoveDirectory(const std::wstring& path) {
    auto host = HostPathOf(path);
    std::error_code ignored;
    return host && fs::is_directory(fs::symlink_status(*host, ignored)) &&
           ::rmdir(host->c_str()) == 0;
}

std::FILE* OpenFile(const std::wstring& path, const char* mode) {
    auto host = HostPathOf(path);
    if (!host)
        return nullptr;
    const fs::file_status status = StatusOf(*host);
    if (fs::is_directory(status) ||
        (OpensForWriting(mode) && fs::exists(status) && IsReadOnly(status)))
        return nullptr;
    return std::fopen(host->c_str(), mode);
}

std::wstring GetModuleFileName() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (auto devicePath = DevicePathOf(program))
        return *devicePath;
    const std::wstring name = FromUtf8Text(program.filename().string());
    return L"\\Program Files\\" + name + L"\\" + name;
}

std::wstring GetWindowsFolder() {
    return L"\\Windows";
}

} // namespace ce
