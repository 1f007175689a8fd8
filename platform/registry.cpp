#include "platform/registry.h"

#include "platform/device_path.h"
#include "platform/host_files.h"
#include "platform/registry_document.h"
#include "platform/text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ce {
namespace {

std::wstring HiveName(Hive hive) {
    switch (hive) {
    case Hive::LocalMachine:
        return L"HKEY_LOCAL_MACHINE";
    case Hive::CurrentUser:
        return L"HKEY_CURRENT_USER";
    case Hive::ClassesRoot:
        return L"HKEY_CLASSES_ROOT";
    }
    return {};
}

// Components joined by single backslashes, without one at either end.
std::wstring NormalKeyPath(const std::wstring& path) {
    std::wstring normal;
    for (wchar_t c : path) {
        if (c != L'\\')
            normal += c;
        else if (!normal.empty() && normal.back() != L'\\')
            normal += c;
    }
    if (!normal.empty() && normal.back() == L'\\')
        normal.pop_back();
    return normal;
}

std::wstring FullKeyPath(Hive hive, const std::wstring& path) {
    return path.empty() ? HiveName(hive) : HiveName(hive) + L"\\" + path;
}

fs::path RegistryFile() {
    return DeviceRoot() / "registry.reg";
}

// Neither the registry nor its lock is ever opened through a link: one leading out of the
// device would make the programs read, or create, a file outside it.
void ReportLink(const fs::path& file) {
    std::fprintf(stderr, "%s is a symbolic link; the registry is not used through links\n",
                 file.c_str());
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size,
            std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// The registry as last read or written, kept while the file stays the same one: a change by
// another program replaces the file, which gives it another inode.
struct CachedRegistry {
    fs::path file; // empty: nothing cached
    int fd = -1;   // held open, so that its inode cannot come back as another file's
    std::optional<FileIdentity> identity; // nothing: the file was missing
    RegistryDocument registry;
};

std::mutex g_registryMutex;
// Never destroyed: taking a large registry apart would only slow down the program's exit.
CachedRegistry& g_cache = *new CachedRegistry;

// The document goes with the file's mapping.
void ForgetCache() {
    if (g_cache.fd >= 0)
        ::close(g_cache.fd);
    g_cache.fd = -1;
    g_cache.file.clear();
    g_cache.registry = RegistryDocument();
}

// The whole file, mapped rather than read into memory of its own, which would cost a page fault
// for every 4 KiB of a large registry. The programs replace the file and never write into it,
// so the bytes mapped stay those read. Nothing when it cannot be mapped, or is too large to hold.
std::optional<std::shared_ptr<const void>> MapOpenFile(int fd, off_t size) {
    if (std::uint64_t(size) > kLargestText)
        return std::nullopt;
    if (size == 0)
        return std::shared_ptr<const void>();
    void* bytes = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes == MAP_FAILED)
        return std::nullopt;
    return std::shared_ptr<const void>(bytes, [size](const void* mapped) {
        ::munmap(const_cast<void*>(mapped), std::size_t(size));
    });
}

// Opens the file itself, never a link; -1 with errno ENOENT when it is missing.
int OpenRegistryFile(const fs::path& file, struct stat& status) {
    const int fd = OpenRegularFile(file, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, &status);
    if (fd < 0 && errno == ELOOP)
        ReportLink(file);
    return fd;
}

// Reads the file into the cache; nothing when it is there but cannot be read.
RegistryDocument* ReadRegistryFile(const fs::path& file) {
    ForgetCache();
    struct stat status {};
    const int fd = OpenRegistryFile(file, status);
    if (fd < 0 && errno != ENOENT)
        return nullptr;
    const off_t size = fd >= 0 ? status.st_size : 0;
    auto bytes = MapOpenFile(fd, size);
    if (!bytes) {
        ::close(fd);
        return nullptr;
    }
    g_cache.registry = ParseRegistry(
        std::string_view(static_cast<const char*>(bytes->get()), std::size_t(size)), *bytes);
    g_cache.file = file;
    g_cache.fd = fd;
    g_cache.identity = fd >= 0 ? std::optional(IdentityOf(status)) : std::nullopt;
    return &g_cache.registry;
}

// The text of a replaced file in memory of its own: the file's storage is freed only once
// nothing maps it, and until then a second replace would need room for two more copies.
void HoldTextInMemory(RegistryDocument& registry) {
    auto copy = std::make_shared<const std::string>(registry.text);
    registry.text = *copy;
    registry.bytes = std::move(copy);
}

// Readers see the old or the new file, never a half written one.
bool SaveRegistry() {
    const std::vector<std::string_view> pieces = FormattedRegistry(g_cache.registry);
    const fs::path file = g_cache.file;
    if (!ReplaceHostFile(file, [&](int fd) { return WriteAll(fd, pieces); })) {
        ForgetCache();
        return false;
    }
    HoldTextInMemory(g_cache.registry);
    struct stat status {};
    const int fd = OpenRegistryFile(file, status);
    if (g_cache.fd >= 0)
        ::close(g_cache.fd);
    g_cache.fd = fd;
    g_cache.identity = IdentityOf(status);
    if (fd < 0)
        ForgetCache();
    return true;
}

// The lock lives in a file of its own: registry.reg itself is replaced by every change.
class RegistryLock : public ExclusiveFileLock {
public:
    RegistryLock() : ExclusiveFileLock(OpenLockFile()) {}

private:
    static int OpenLockFile() {
        const fs::path lock = DeviceRoot() / "registry.reg.lock";
        const int fd = OpenRegularFile(lock, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ELOOP)
            ReportLink(lock);
        return fd;
    }
};

// The batch open in this process: it holds the lock, and its changes wait in the cache.
struct OpenBatch {
    int depth = 0;
    std::optional<RegistryLock> lock;
    bool changed = false;
    bool broken = false; // a change failed half made and was dropped, with those before it,
                         // or a batch inside it was abandoned
    bool looked = false; // at the file, since the lock was taken
};

OpenBatch g_batch;

// The registry as the file holds it now, read again only when the file is another than the
// one cached; nothing when the file is there but cannot be read (a link, a folder, an error).
// A missing file is an empty registry.
RegistryDocument* CurrentRegistry() {
    const fs::path file = RegistryFile();
    // Another program changes the file only under the lock, which an open batch holds: once
    // the batch has looked, the file is the one cached, so a batch that reads many values
    // looks at the file once.
    if (g_batch.looked && g_cache.file == file)
        return &g_cache.registry;
    struct stat status {};
    std::optional<FileIdentity> identity;
    if (::lstat(file.c_str(), &status) == 0)
        identity = IdentityOf(status);
    else if (errno != ENOENT)
        return nullptr;
    g_batch.looked = g_batch.depth > 0 && g_batch.lock->held();
    if (g_cache.file == file && g_cache.identity == identity)
        return &g_cache.registry;
    return ReadRegistryFile(file);
}

void EndBatch() {
    g_batch.lock.reset();
    g_batch.changed = g_batch.broken = g_batch.looked = false;
}

// Runs change on the registry as it is now and saves it when change changed it, or leaves the
// saving to the open batch. A change that fails leaves the file as it was.
template <typename Change> bool ChangeRegistry(Change change) {
    std::lock_guard guard(g_registryMutex);
    std::optional<RegistryLock> lock;
    if (g_batch.depth == 0)
        lock.emplace();
    if (lock ? !lock->held() : !g_batch.lock->held() || g_batch.broken)
        return false;
    RegistryDocument* registry = CurrentRegistry();
    if (!registry)
        return false;
    registry->changed = false;
    const bool ok = change(*registry);
    if (!ok && registry->changed) {
        ForgetCache();
        g_batch.broken = g_batch.depth > 0;
    }
    if (!ok || !registry->changed)
        return ok;
    if (g_batch.depth > 0)
        return g_batch.changed = true;
    return SaveRegistry();
}

template <typename Read> auto ReadRegistry(Read read) {
    std::lock_guard guard(g_registryMutex);
    RegistryDocument* registry = CurrentRegistry();
    RegistryDocument empty;
    return read(registry ? *registry : empty);
}

std::wstring WithoutHive(Hive hive, const std::wstring& fullPath) {
    return fullPath.size() > HiveName(hive).size() ? fullPath.substr(HiveName(hive).size() + 1)
                                                   : std::wstring();
}

} // namespace

std::optional<RegKey> RegKey::Open(Hive hive, const std::wstring& subkey) {
    const std::wstring path = NormalKeyPath(subkey);
    if (path.empty())
        return RegKey(hive, path);
    auto spelling = ReadRegistry(
        [&](RegistryDocument& registry) { return SpellingOf(registry, FullKeyPath(hive, path)); });
    if (!spelling)
        return std::nullopt;
    return RegKey(hive, WithoutHive(hive, *spelling));
}

std::optional<RegKey> RegKey::Create(Hive hive, const std::wstring& subkey) {
    // Every key on the way gets a section of its own, as a registry editor exports them.
    return CreateKey(hive, subkey, true);
}

std::optional<RegKey> RegKey::CreateAlone(Hive hive, const std::wstring& subkey) {
    return CreateKey(hive, subkey, false);
}

// Each key on the way is spelled as the registry first spelled it.
std::optional<RegKey> RegKey::CreateKey(Hive hive, const std::wstring& subkey, bool everyLevel) {
    const std::wstring path = NormalKeyPath(subkey);
    std::wstring spelling = HiveName(hive);
    bool saved = path.empty() || ChangeRegistry([&](RegistryDocument& registry) {
                     std::wistringstream components(path);
                     for (std::wstring component; std::getline(components, component, L'\\');) {
                         const std::wstring level = spelling + L"\\" + component;
                         spelling = SpellingOf(registry, level).value_or(level);
                         const bool last = components.eof();
                         if ((everyLevel || last) && !HasSection(registry, level) &&
                             !AddSection(registry, spelling))
                             return false;
                     }
                     return true;
                 });
    if (!saved)
        return std::nullopt;
    return RegKey(hive, WithoutHive(hive, spelling));
}

bool RegKey::Delete(Hive hive, const std::wstring& subkey) {
    const std::wstring path = NormalKeyPath(subkey);
    if (path.empty())
        return false;
    return ChangeRegistry(
        [&](RegistryDocument& registry) { return RemoveKey(registry, FullKeyPath(hive, path)); });
}

std::optional<std::wstring> RegKey::EnumSubKey(DWORD index) const {
    const std::wstring key = FullKeyPath(m_hive, m_path);
    return ReadRegistry(
        [&](RegistryDocument& registry) { return SubKeyName(registry, key, index); });
}

std::optional<RegValue> RegKey::QueryValue(const std::wstring& name) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ReadRegistry([&](RegistryDocument& registry) { return ValueOf(registry, path, name); });
}

std::optional<DWORD> RegKey::QueryDword(const std::wstring& name) const {
    auto value = QueryValue(name);
    return value ? DwordOf(*value) : std::nullopt;
}

std::optional<std::wstring> RegKey::QueryString(const std::wstring& name) const {
    auto value = QueryValue(name);
    if (!value || value->type != REG_SZ)
        return std::nullopt;
    return TextOfStringData(value->data);
}

std::vector<std::pair<std::wstring, RegValue>> RegKey::Values() const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ReadRegistry([&](RegistryDocument& registry) { return ValuesOf(registry, path); });
}

bool RegKey::SetValue(const std::wstring& name, const RegValue& value) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ChangeRegistry([&](RegistryDocument& registry) {
        // A key deleted since it was opened takes no values.
        auto spelling = SpellingOf(registry, path);
        if (!spelling && !m_path.empty())
            return false;
        if (!HasSection(registry, path) && !AddSection(registry, spelling.value_or(path)))
            return false;
        return SetNamedValue(registry, path, name, value);
    });
}

bool RegKey::SetDword(const std::wstring& name, DWORD value) const {
    return SetValue(name, DwordValue(value));
}

bool RegKey::SetString(const std::wstring& name, const std::wstring& value) const {
    return SetValue(name, RegValue{REG_SZ, StringData(value)});
}

bool RegKey::DeleteValue(const std::wstring& name) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ChangeRegistry(
        [&](RegistryDocument& registry) { return RemoveValue(registry, path, name); });
}

bool RegKey::Flush() const {
    return true;
}

RegistryBatch::RegistryBatch() {
    std::lock_guard guard(g_registryMutex);
    if (g_batch.depth++ == 0)
        g_batch.lock.emplace();
}

RegistryBatch::~RegistryBatch() {
    if (m_committed)
        return;
    std::lock_guard guard(g_registryMutex);
    if (--g_batch.depth > 0) {
        // The outer batch would land only part of the work that its caller asked for.
        g_batch.broken = true;
        return;
    }
    if (g_batch.changed)
        ForgetCache();
    EndBatch();
}

bool RegistryBatch::Commit() {
    std::lock_guard guard(g_registryMutex);
    m_committed = true;
    const bool ok = g_batch.lock->held() && !g_batch.broken;
    if (--g_batch.depth > 0)
        return ok;
    const bool saved = ok && (!g_batch.changed || SaveRegistry());
    if (!saved && g_batch.changed)
        ForgetCache();
    EndBatch();
    return saved;
}

} // namespace ce
