#include "platform/files.h"

#include "platform/device_path.h"
#include "platform/host_files.h"
#include "platform/text.h"
#include "platform/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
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

fs::file_status StatusOfMode(mode_t mode) {
    const fs::file_type type = S_ISDIR(mode)   ? fs::file_type::directory
                               : S_ISREG(mode) ? fs::file_type::regular
                                               : fs::file_type::unknown;
    return fs::file_status(type, fs::perms(mode & 07777));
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
    int in = OpenRegularFile(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (ssize_t got; ok && (got = ::read(in, buffer.data(), buffer.size())) != 0;)
        ok = got > 0 && WriteAll(to, std::string_view(buffer.data(), std::size_t(got)));
    ::close(in);
    return ok;
}

// The host path of a file that a rename may replace: inside the device, and a regular file
// when it exists.
std::optional<fs::path> OverwritableFile(const std::wstring& path) {
    auto host = HostPathOf(path);
    if (!host)
        return std::nullopt;
    const fs::file_status existing = StatusOf(*host);
    if (fs::exists(existing) && !fs::is_regular_file(existing))
        return std::nullopt;
    return host;
}

// And one that a write may replace: not read-only either.
std::optional<fs::path> ReplaceableFile(const std::wstring& path) {
    auto host = OverwritableFile(path);
    if (!host || IsReadOnly(StatusOf(*host)))
        return std::nullopt;
    return host;
}

// A replaced file keeps its permissions; a new one has the umask's.
std::optional<mode_t> ModeOf(const fs::path& host) {
    struct stat existing {};
    if (::stat(host.c_str(), &existing) != 0)
        return std::nullopt;
    return existing.st_mode & 07777;
}

// Temporaries are named ".ce-tmp-<pid>-<random>": short enough beside any name, and the pid
// tells a leftover of a killed process from the work of one still running.
constexpr std::string_view kTemporaryPrefix = ".ce-tmp-";

std::string TemporaryName() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%ld-%016llx", int(kTemporaryPrefix.size()),
                  kTemporaryPrefix.data(), long(::getpid()),
                  static_cast<unsigned long long>(random()));
    return name;
}

bool IsLeftByEndedProcess(const std::string& name) {
    if (!name.starts_with(kTemporaryPrefix))
        return false;
    const long pid = std::strtol(name.c_str() + kTemporaryPrefix.size(), nullptr, 10);
    return pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int OpenFolder(const fs::path& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool OpensForWriting(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

// The open(2) flags of an fopen mode.
int OpenFlagsOf(const char* mode) {
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'w':
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | O_CLOEXEC;
    case 'a':
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | O_CLOEXEC;
    default:
        return (update ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    }
}

// Whether an entry of an open listing is a symbolic link, looked at only where the listing
// does not say.
bool IsLinkEntry(DIR* listing, const dirent& entry) {
    struct stat status {};
    return entry.d_type == DT_LNK ||
           (entry.d_type == DT_UNKNOWN &&
            ::fstatat(::dirfd(listing), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(status.st_mode));
}

} // namespace

std::vector<FoundFile> FindFiles(const std::wstring& pattern) {
    const std::size_t separator = LastSeparator(pattern);
    const std::wstring folder =
        separator == std::wstring::npos ? L"" : pattern.substr(0, separator);
    const std::wstring wildcard = FoldCase(pattern.substr(separator + 1));
    auto host = HostPathOf(folder);
    if (!host || wildcard.empty())
        return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(host->c_str()), &::closedir);
    if (!listing)
        return {};
    // Each name's folded form is kept beside it, for the match and the sort alike.
    std::vector<std::pair<std::wstring, FoundFile>> matches;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        std::wstring name = FromUtf8Text(entry->d_name);
        std::wstring folded = FoldCase(name);
        if (!MatchesWildcard(wildcard.c_str(), folded.c_str()))
            continue;
        const bool link = IsLinkEntry(listing.get(), *entry);
        // A link leading out of the device root is not part of the device.
        if (link && !HostPathOf(folder + L"\\" + name))
            continue;
        FoundFile found{std::move(name), INVALID_FILE_ATTRIBUTES, 0};
        struct stat status {};
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, 0) == 0) {
            found.attributes = AttributesOf(StatusOfMode(status.st_mode));
            if (link)
                found.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
            found.size = S_ISREG(status.st_mode) ? std::uint64_t(status.st_size) : 0;
        }
        matches.emplace_back(std::move(folded), std::move(found));
    }
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    std::vector<FoundFile> found;
    found.reserve(matches.size());
    for (auto& match : matches)
        found.push_back(std::move(match.second));
    return found;
}

std::unordered_set<std::wstring> FoldedLinkNamesIn(const std::wstring& folder) {
    std::unordered_set<std::wstring> links;
    auto host = HostPathOf(folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(host ? ::opendir(host->c_str()) : nullptr,
                                                      &::closedir);
    if (!listing)
        return links;
    while (const dirent* entry = ::readdir(listing.get()))
        if (IsLinkEntry(listing.get(), *entry))
            links.insert(FoldCase(FromUtf8Text(entry->d_name)));
    return links;
}

bool WriteFileDurably(const std::wstring& path, std::string_view bytes) {
    auto target = ReplaceableFile(path);
    return target && ReplaceHostFile(*target, [&](int fd) { return WriteAll(fd, bytes); });
}

bool CopyFile(const std::wstring& from, const std::wstring& to, bool failIfExists) {
    auto source = HostPathOf(from);
    auto target = ReplaceableFile(to);
    if (!source || !target || !fs::is_regular_file(StatusOf(*source)) ||
        (failIfExists && fs::exists(StatusOf(*target))))
        return false;
    // The copy keeps the source's permissions, so a read-only file copies to a read-only file
    // as it does on the device.
    auto mode = ModeOf(*source);
    return mode && ReplaceHostFile(
                       *target, [&](int fd) { return CopyBytes(*source, fd); }, mode);
}

bool CopyFileOver(const std::wstring& from, const std::wstring& to) {
    auto source = HostPathOf(from);
    auto target = OverwritableFile(to);
    return source && target && fs::is_regular_file(StatusOf(*source)) &&
           ReplaceHostFile(*target, [&](int fd) { return CopyBytes(*source, fd); });
}

bool MoveFile(const std::wstring& from, const std::wstring& to) {
    auto source = HostPathOf(from);
    auto target = ReplaceableFile(to);
    if (!source || !target || !fs::is_regular_file(StatusOf(*source)) ||
        !RenameHostFile(*source, *target))
        return false;
    const bool oneFolder = source->parent_path() == target->parent_path();
    return SyncFolder(target->parent_path()) && (oneFolder || SyncFolder(source->parent_path()));
}

int StagedFiles::Stage(const std::wstring& target, ReadOnlyTarget readOnly) {
    auto host =
        readOnly == ReadOnlyTarget::Replaced ? OverwritableFile(target) : ReplaceableFile(target);
    return host ? StageResolved(host->native(), ModeOf(*host)) : -1;
}

int StagedFiles::StageResolved(const std::string& target, std::optional<mode_t> mode) {
    HostTemporary temporary = CreateTemporaryBeside(target);
    if (temporary.fd < 0)
        return -1;
    struct stat status {};
    if ((mode && ::fchmod(temporary.fd, *mode) != 0) || ::fstat(temporary.fd, &status) != 0) {
        ::close(temporary.fd);
        RemoveHostFile(temporary.path);
        return -1;
    }
    std::lock_guard lock(m_mutex);
    m_staged.push_back({temporary.path.native(), target, false, status.st_ino});
    return temporary.fd;
}

bool StagedFiles::Stage(const std::wstring& target, std::string_view bytes,
                        ReadOnlyTarget readOnly) {
    const int fd = Stage(target, readOnly);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes);
    return ::close(fd) == 0 && written;
}

bool StagedFiles::StageRemoval(const std::wstring& target) {
    auto host = HostPathOf(target);
    if (!host)
        return false;
    std::lock_guard lock(m_mutex);
    m_staged.push_back({(host->parent_path() / TemporaryName()).native(), host->native(), true});
    return true;
}

std::wstring StagedFiles::StagedPathOf(const std::wstring& target) {
    auto host = HostPathOf(target);
    std::lock_guard lock(m_mutex);
    for (const Staged& staged : m_staged)
        if (host && !staged.removal && staged.target == host->native())
            return target.substr(0, LastSeparator(target) + 1) +
                   FromUtf8Text(fs::path(staged.temporary).filename().string());
    return std::wstring();
}

namespace {

// A record holds, for each staged file, what it is, the inode that tells whether it has
// reached its place, its temporary and its target: "f" for a file and the temporary's inode,
// "r" for a removal and the target's. Fields end in NUL, which no path holds.
constexpr char kFileEntry = 'f', kRemovalEntry = 'r';

struct RecordEntry {
    char kind = kFileEntry;
    ino_t inode = 0;
    std::string temporary, target;
};

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::vector<RecordEntry> ReadRecord(const std::string& record) {
    std::vector<RecordEntry> entries;
    std::istringstream in(record);
    std::string kind, inode, temporary, target;
    while (std::getline(in, kind, '\0') && std::getline(in, inode, '\0') &&
           std::getline(in, temporary, '\0') && std::getline(in, target, '\0'))
        entries.push_back({kind == "r" ? kRemovalEntry : kFileEntry,
                           ino_t(std::strtoull(inode.c_str(), nullptr, 10)), temporary, target});
    return entries;
}

// A record is a file of the device, which any program may write: an entry is followed only
// when it names a temporary beside its target, in a folder inside the device.
bool StaysInItsPlace(const RecordEntry& entry) {
    const fs::path temporary = entry.temporary, target = entry.target;
    const fs::path name = target.filename();
    return temporary.filename().string().starts_with(kTemporaryPrefix) && name != "." &&
           name != ".." && !name.empty() && temporary.parent_path() == target.parent_path() &&
           DevicePathOf(target.parent_path()).has_value();
}

// Where a kill left the entry: a file still under its temporary's name goes to its target, an
// old file exchanged out of its place is removed, and so is a target to remove.
bool Finish(const RecordEntry& entry) {
    const ino_t temporary = InodeOf(entry.temporary);
    if (entry.kind == kRemovalEntry) {
        const bool removed = entry.inode == 0 || InodeOf(entry.target) != entry.inode ||
                             RemoveHostFile(entry.target);
        return (temporary == 0 || RemoveHostFile(entry.temporary)) && removed;
    }
    if (temporary == 0)
        return true;
    return temporary == entry.inode ? RenameHostFile(entry.temporary, entry.target)
                                    : RemoveHostFile(entry.temporary);
}

// An existing target trades places with the temporary where the file system can: its old file
// lives on under the temporary's name and is removed after the folder's flush, so that
// freeing its storage, most of what replacing a file costs, falls outside the renames, the
// one stretch in which a kill leaves old and new files together. The folder keeps its names:
// only its time changes, and a listing of it is read again at its next lookup.
bool Exchanged(const std::string& temporary, const std::string& target) {
    return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
}

// On several threads: the storage of a removed file is freed outside its folder's lock, so
// the removals of one folder overlap. When a thread fails, this one removes what is left.
void RemoveHostFiles(const std::vector<std::string>& paths) {
    constexpr std::size_t kFilesPerThread = 64, kThreadsAtMost = 8;
    const std::size_t threads = std::min(kThreadsAtMost, paths.size() / kFilesPerThread + 1);
    std::atomic<std::size_t> next = 0;
    const auto remove = [&] {
        for (std::size_t i; (i = next++) < paths.size();)
            RemoveHostFile(paths[i]);
    };
    if (RunWorkers(threads - 1, remove, remove, [] {}))
        for (const std::string& path : paths)
            RemoveHostFile(path);
}

} // namespace

bool StagedFiles::WriteRecord() const {
    auto host = HostPathOf(m_recordPath);
    if (!host)
        return false;
    std::string record;
    for (const Staged& staged : m_staged) {
        record += staged.removal ? kRemovalEntry : kFileEntry;
        record += '\0';
        record += std::to_string(staged.removal ? InodeOf(staged.target) : staged.inode);
        record += '\0';
        record += staged.temporary;
        record += '\0';
        record += staged.target;
        record += '\0';
    }
    return ReplaceHostFile(*host, [&](int fd) { return WriteAll(fd, record); });
}

// Moves a file to remove out of its place under its temporary's name; one already gone is
// removed.
bool MovedAside(const std::string& target, const std::string& temporary) {
    return RenameHostFile(target, temporary) || errno == ENOENT;
}

bool StagedFiles::Commit() {
    std::unique_lock lock(m_mutex);
    std::vector<int> folders;
    std::set<std::string_view> seen;
    std::set<dev_t> flushed;
    bool ok = true;
    for (const auto& staged : m_staged) {
        const std::string_view target = staged.target;
        const std::string_view parent = target.substr(0, target.rfind('/'));
        if (!ok || !seen.insert(parent).second)
            continue;
        const int folder = OpenFolder(parent);
        struct stat status {};
        ok = folder >= 0 && ::fstat(folder, &status) == 0;
        if (folder >= 0)
            folders.push_back(folder);
        // One flush of a file system writes every temporary on it.
        if (ok && flushed.insert(status.st_dev).second)
            ok = ::syncfs(folder) == 0;
    }
    const bool recorded = ok && !m_recordPath.empty() && WriteRecord();
    ok = ok && (m_recordPath.empty() || recorded);
    std::vector<std::string> replaced; // the old files, under their temporaries' names
    std::size_t renamed = 0;
    while (ok && renamed < m_staged.size()) {
        Staged& staged = m_staged[renamed];
        if (staged.removal)
            ok = MovedAside(staged.target, staged.temporary);
        else if (!Exchanged(staged.temporary, staged.target))
            ok = RenameHostFile(staged.temporary, staged.target);
        else
            staged.removal = true; // the old file now lies under the temporary's name
        if (ok && staged.removal)
            replaced.push_back(std::move(staged.temporary));
        renamed += ok;
    }
    m_staged.erase(m_staged.begin(), m_staged.begin() + std::ptrdiff_t(renamed));
    for (int folder : folders) {
        ok = ::fsync(folder) == 0 && ok;
        ::close(folder);
    }
    // A recorded commit cut short is the next start's to finish: what it needs stays.
    if (recorded && !ok)
        m_staged.clear();
    else if (recorded)
        ok = RemoveHostFile(*HostPathOf(m_recordPath));
    lock.unlock();
    RemoveHostFiles(replaced);
    Discard();
    return ok;
}

void FinishInterruptedCommit(const std::wstring& recordPath) {
    auto record = HostPathOf(recordPath);
    // A record that does not read, a FIFO among them, is left alone as a refused one is.
    const std::optional<std::string> text = record ? ReadRegularFile(*record) : std::nullopt;
    if (!text)
        return;
    const std::vector<RecordEntry> entries = ReadRecord(*text);
    if (!std::all_of(entries.begin(), entries.end(), StaysInItsPlace))
        return;
    bool finished = true;
    std::set<fs::path> folders;
    for (const RecordEntry& entry : entries) {
        finished = Finish(entry) && finished;
        folders.insert(fs::path(entry.target).parent_path());
    }
    for (const fs::path& folder : folders)
        finished = SyncFolder(folder) && finished;
    // Kept for the next start when a step failed.
    if (finished && RemoveHostFile(*record))
        SyncFolder(record->parent_path());
}

void StagedFiles::Discard() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> temporaries;
    for (auto& staged : m_staged)
        temporaries.push_back(std::move(staged.temporary));
    RemoveHostFiles(temporaries);
    m_staged.clear();
}

void RemoveLeftTemporaryFiles(const std::wstring& folder) {
    if (auto host = HostPathOf(folder))
        RemoveLeftHostTemporaries(*host);
}

bool DeleteFile(const std::wstring& path) {
    auto host = HostPathOf(path);
    if (!host)
        return false;
    if (IsLink(*host))
        return RemoveHostFile(*host);
    const fs::file_status status = StatusOf(*host);
    if (!fs::exists(status) || fs::is_directory(status) || IsReadOnly(status))
        return false;
    return RemoveHostFile(*host);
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
    if (!host)
        return false;
    const NameChange change(*host);
    if (::mkdir(host->c_str(), 0777) != 0)
        return false;
    change.Added();
    return true;
}

bool RemoveDirectory(const std::wstring& path) {
    auto host = HostPathOf(path);
    std::error_code ignored;
    if (!host || !fs::is_directory(fs::symlink_status(*host, ignored)))
        return false;
    const NameChange change(*host);
    if (::rmdir(host->c_str()) != 0)
        return false;
    change.Removed();
    return true;
}

std::FILE* OpenFile(const std::wstring& path, const char* mode) {
    auto host = HostPathOf(path);
    if (!host)
        return nullptr;
    const fs::file_status status = StatusOf(*host);
    if (fs::is_directory(status) ||
        (OpensForWriting(mode) && fs::exists(status) && IsReadOnly(status)))
        return nullptr;
    const NameChange change(*host);
    const int fd = OpenRegularFile(*host, OpenFlagsOf(mode));
    if (fd < 0)
        return nullptr;
    if (OpensForWriting(mode))
        change.Added();
    std::FILE* file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

std::optional<std::string> ReadDeviceFile(const std::wstring& path) {
    auto host = HostPathOf(path);
    return host ? ReadRegularFile(*host) : std::nullopt;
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

int OpenRegularFile(const fs::path& host, int flags, struct stat* status) {
    const int fd = ::open(host.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    struct stat found {};
    const bool regular = ::fstat(fd, &found) == 0 && S_ISREG(found.st_mode);
    if (!regular || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = S_ISDIR(found.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    if (status)
        *status = found;
    return fd;
}

std::optional<std::string> ReadRegularFile(const fs::path& host) {
    const int fd = OpenRegularFile(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) != 0)
        if (count > 0)
            bytes.append(buffer, std::size_t(count));
        else if (errno != EINTR)
            break;
    ::close(fd);
    return count == 0 ? std::optional(std::move(bytes)) : std::nullopt;
}

HostTemporary CreateTemporaryBeside(const fs::path& target) {
    HostTemporary temporary;
    for (int attempt = 0; attempt < 100 && temporary.fd < 0; ++attempt) {
        temporary.path = target.parent_path() / TemporaryName();
        const NameChange change(temporary.path);
        temporary.fd =
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temporary.fd >= 0)
            change.Added();
        else if (errno != EEXIST)
            break;
    }
    return temporary;
}

namespace {

// An unnamed file in target's folder, of which a killed process leaves nothing behind; it gets
// a temporary's name only once written and flushed, just before its rename. Where the file
// system has no unnamed files, a named temporary from the start.
HostTemporary CreateUnnamedBeside(const fs::path& target) {
    const fs::path folder = target.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return fd >= 0 ? HostTemporary{fd, {}} : CreateTemporaryBeside(target);
}

bool NameTemporary(HostTemporary& temporary, const fs::path& target) {
    if (!temporary.path.empty())
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.path = target.parent_path() / TemporaryName();
        const NameChange change(temporary.path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.path.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            change.Added();
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    temporary.path.clear();
    return false;
}

} // namespace

void RemoveLeftHostTemporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsLeftByEndedProcess(it->path().filename().string()) && it->is_regular_file(error))
            RemoveHostFile(it->path());
}

bool ReplaceHostFile(const fs::path& target, const std::function<bool(int fd)>& write,
                     std::optional<mode_t> mode) {
    // A kill between naming the new file and its rename leaves it; the next replace in the
    // folder takes it away.
    RemoveLeftHostTemporaries(target.parent_path());
    if (!mode)
        mode = ModeOf(target);
    HostTemporary temporary = CreateUnnamedBeside(target);
    if (temporary.fd < 0)
        return false;
    bool ok = write(temporary.fd) && (!mode || ::fchmod(temporary.fd, *mode) == 0) &&
              ::fsync(temporary.fd) == 0 && NameTemporary(temporary, target);
    ok = ::close(temporary.fd) == 0 && ok;
    if (!ok || !RenameHostFile(temporary.path, target)) {
        if (!temporary.path.empty())
            RemoveHostFile(temporary.path);
        return false;
    }
    return SyncFolder(target.parent_path());
}

bool RenameHostFile(const fs::path& from, const fs::path& to) {
    const NameChange source(from), target(to);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    source.Removed();
    target.Added();
    return true;
}

bool RemoveHostFile(const fs::path& path) {
    const NameChange change(path);
    if (::unlink(path.c_str()) != 0)
        return false;
    change.Removed();
    return true;
}

ExclusiveFileLock::ExclusiveFileLock(int fd) : m_fd(fd) {
    while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
        }
}

ExclusiveFileLock::~ExclusiveFileLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WriteAll(int fd, std::string_view bytes) {
    return WriteAll(fd, std::span(&bytes, 1));
}

bool WriteAll(int fd, std::span<const std::string_view> pieces) {
    std::vector<iovec> left;
    for (std::string_view piece : pieces)
        if (!piece.empty())
            left.push_back({const_cast<char*>(piece.data()), piece.size()});
    for (std::size_t next = 0; next < left.size();) {
        const int count = int(std::min<std::size_t>(left.size() - next, IOV_MAX));
        ssize_t written = ::writev(fd, left.data() + next, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A short write stops inside a piece: the rest of it goes first next time.
        for (; next < left.size() && std::size_t(written) >= left[next].iov_len; ++next)
            written -= ssize_t(left[next].iov_len);
        if (written > 0) {
            left[next].iov_base = static_cast<char*>(left[next].iov_base) + written;
            left[next].iov_len -= std::size_t(written);
        }
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = OpenFolder(folder);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace ce
