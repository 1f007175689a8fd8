#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/text.h"
#include "platform/worker_pool.h"
#include "platform/zip/archive_kit.h"
#include "platform/zip/archive_state.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ce {
namespace {

// What deflating files ahead of the archive may hold at once: the compressed data waits in
// memory until its turn. A file is counted at its size while it is deflated and at what its
// deflated bytes hold once done, so that files deflate shrinks leave room for more workers.
// A larger file is deflated when its turn comes, straight into the archive.
constexpr std::uint64_t kAheadBytes = 48 << 20;
// And no more files ahead than keep every worker busy while one of them is slow (another
// program on its core): small files then hold next to nothing.
constexpr std::size_t kAheadFilesPerWorker = 4;

std::string StoredName(const std::wstring& entryName) {
    std::wstring name = entryName;
    for (auto& c : name)
        if (c == L'\\')
            c = L'/';
    return ToUtf8Text(name);
}

bool IsPlainAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Archives inside the archive would not shrink any further.
bool IsStoredUncompressed(const std::string& storedName) {
    static const char* const kCompressedExtensions[] = {".z",   ".zip", ".zoo", ".arc",
                                                        ".lzh", ".arj", ".gz",  ".tgz"};
    const auto dot = storedName.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = storedName.substr(dot);
    for (auto& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (const char* compressed : kCompressedExtensions)
        if (extension == compressed)
            return true;
    return false;
}

uLong DosDateOf(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    if (local.tm_year < 80)
        return (1 << 16) | (1 << 21); // 1980-01-01 00:00, the earliest the format holds
    return uLong(local.tm_sec / 2) | uLong(local.tm_min) << 5 | uLong(local.tm_hour) << 11 |
           uLong(local.tm_mday) << 16 | uLong(local.tm_mon + 1) << 21 |
           uLong(local.tm_year - 80) << 25;
}

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

// What an entry takes from its file's status: a few dozen bytes where the whole status takes
// 256, for each of tens of thousands of files.
struct SourceStatus {
    std::uint64_t size = 0;
    std::int64_t modified = 0, accessed = 0, created = 0; // in seconds
    mode_t mode = 0;
};

SourceStatus SourceStatusOf(const struct statx& status) {
    const std::int64_t modified = status.stx_mtime.tv_sec;
    return {status.stx_size, modified, status.stx_atime.tv_sec,
            (status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : modified, status.stx_mode};
}

std::uint32_t TimestampSeconds(std::int64_t seconds) {
    return std::uint32_t(std::int32_t(std::clamp<std::int64_t>(seconds, 0, INT32_MAX)));
}

// The local header holds all three times; by convention the central directory repeats only
// the modification time, with the same flags.
std::string ExtendedTimestamp(const SourceStatus& status, bool local) {
    std::string field;
    AppendLittleEndian(field, kExtendedTimestampId, 2);
    AppendLittleEndian(field, local ? 13 : 5, 2);
    field += char(0x07);
    AppendLittleEndian(field, TimestampSeconds(status.modified), 4);
    if (local) {
        AppendLittleEndian(field, TimestampSeconds(status.accessed), 4);
        AppendLittleEndian(field, TimestampSeconds(status.created), 4);
    }
    return field;
}

zip_fileinfo FileInfoOf(const SourceStatus& status) {
    zip_fileinfo info{};
    info.dosDate = DosDateOf(status.modified);
    const mode_t mode = S_IFREG | (status.mode & 07777);
    const DWORD dos = (mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY;
    info.external_fa = uLong(mode) << 16 | dos;
    return info;
}

bool FlushFile(const fs::path& host) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    return (fd < 0 || ::close(fd) == 0) && flushed;
}

// One file to add, as found before any of it is read.
struct SourceFile {
    ArchiveResult found = ARCHIVE_OK; // other than ARCHIVE_OK: no entry
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    std::string name; // as stored
    std::string host; // plain text costs a fraction of a parsed path, for each of thousands
    SourceStatus status;
};

DWORD AttributesOf(const SourceStatus& status) {
    DWORD attributes = 0;
    if (S_ISDIR(status.mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(status.mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool StatOf(const std::string& host, int flags, SourceStatus& status) {
    struct statx full {};
    if (::statx(AT_FDCWD, host.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &full) != 0)
        return false;
    status = SourceStatusOf(full);
    return true;
}

// Each folder is resolved and listed once, so a thousand files in another letter case cost
// one listing; a link is left to the layer, which keeps it inside the device.
SourceFile FindSource(ArchiveState& state, const ArchiveSource& source) {
    SourceFile file;
    if (source.entryName.empty() || !IsWholeName(source.entryName)) {
        file.found = ARCHIVE_BAD_ARGUMENT;
        return file;
    }
    file.name = StoredName(source.entryName);
    file.found = ARCHIVE_OPEN_FAILED;
    ResolvedFolder* folder = FolderOf(state, ParentFolderOf(source.path));
    if (!folder)
        return file;
    const auto spelled = folder->names.find(NameKey(FileNameOf(source.path)));
    if (spelled == folder->names.end())
        return file;
    file.host = (folder->host / spelled->second).string();
    if (!StatOf(file.host, AT_SYMLINK_NOFOLLOW, file.status))
        return file;
    if (S_ISLNK(file.status.mode)) {
        auto host = HostPathOf(source.path);
        if (!host || !StatOf(*host, 0, file.status))
            return file;
        file.host = host->string();
    }
    file.attributes = AttributesOf(file.status);
    if (S_ISREG(file.status.mode))
        file.found = ARCHIVE_OK;
    return file;
}

// An entry's bytes as they go into the archive, deflated unless the name says it is an
// archive itself, with the CRC and size of what was read.
class Packer {
public:
    Packer() {
        deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY);
    }
    ~Packer() { deflateEnd(&m_stream); }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    std::uint32_t crc() const { return std::uint32_t(m_crc); }
    std::uint64_t size() const { return m_size; }

    // out(data, size) takes each piece; false from it stops the packing.
    template <class Out> ArchiveResult Pack(const SourceFile& file, bool deflate, Out out) {
        const int fd = OpenRegularFile(file.host, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return ARCHIVE_READ_FAILED;
        deflateReset(&m_stream);
        m_crc = crc32_z(0, nullptr, 0);
        m_size = 0;
        ArchiveResult result = ARCHIVE_OK;
        for (bool end = false; result == ARCHIVE_OK && !end;) {
            const ssize_t got = ::read(fd, m_buffers.in.data(), m_buffers.in.size());
            if (got < 0) {
                result = errno == EINTR ? ARCHIVE_OK : ARCHIVE_READ_FAILED;
                continue;
            }
            end = got == 0;
            m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef*>(m_buffers.in.data()),
                            std::size_t(got));
            m_size += std::uint64_t(got);
            if (!deflate)
                result =
                    out(m_buffers.in.data(), std::size_t(got)) ? ARCHIVE_OK : ARCHIVE_WRITE_FAILED;
            else
                result = Deflate(std::size_t(got), end, out);
        }
        ::close(fd);
        // A file that changed size while it was read is not the file found: its entry would
        // hold a cut-short or torn copy.
        if (result == ARCHIVE_OK && m_size != file.status.size)
            result = ARCHIVE_READ_FAILED;
        return result;
    }

private:
    template <class Out> ArchiveResult Deflate(std::size_t size, bool end, Out out) {
        m_stream.next_in = reinterpret_cast<Bytef*>(m_buffers.in.data());
        m_stream.avail_in = uInt(size);
        int status;
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_buffers.out.data());
            m_stream.avail_out = uInt(m_buffers.out.size());
            status = ::deflate(&m_stream, end ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                return ARCHIVE_WRITE_FAILED;
            if (!out(m_buffers.out.data(), m_buffers.out.size() - m_stream.avail_out))
                return ARCHIVE_WRITE_FAILED;
        } while (m_stream.avail_out == 0 || (end && status != Z_STREAM_END));
        return ARCHIVE_OK;
    }

    z_stream m_stream{};
    Buffers m_buffers;
    uLong m_crc = 0;
    std::uint64_t m_size = 0;
};

// Deflated bytes waiting for their turn, in pages of their own that go back to the system the
// moment they are written: the C library would keep the freed blocks of each worker thread
// for that thread, and with a worker on every core that adds up to many times the bytes
// ahead.
class PackedBytes {
public:
    PackedBytes() = default;
    PackedBytes(PackedBytes&& other) noexcept { *this = std::move(other); }
    PackedBytes& operator=(PackedBytes&& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }
    ~PackedBytes() {
        if (m_data)
            ::munmap(m_data, m_capacity);
    }

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    void Clear() { m_size = 0; }

    bool Append(const char* data, std::size_t size) {
        // An empty file's pack adds nothing, to a buffer that may have no block yet, which
        // memcpy must not be given.
        if (size == 0)
            return true;
        if (m_size + size > m_capacity && !Grow(m_size + size))
            return false;
        std::memcpy(m_data + m_size, data, size);
        m_size += size;
        return true;
    }

private:
    bool Grow(std::size_t needed) {
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        const std::size_t capacity = (std::max(needed * 2, kBlockSize) + page - 1) / page * page;
        void* grown = m_data ? ::mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
                             : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (grown == MAP_FAILED)
            return false;
        m_data = static_cast<char*>(grown);
        m_capacity = capacity;
        return true;
    }

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// The pages of files already written, kept for the next files to deflate into. Giving pages
// back makes every core that runs a worker drop its cached view of the process's memory: at
// a file of a few dozen KiB, that took the writer more time than all its writing. Only a
// few are kept, about one for each worker, so that the memory held stays small.
class SpareBytes {
public:
    PackedBytes Take() {
        std::lock_guard lock(m_mutex);
        if (m_spares.empty())
            return {};
        PackedBytes bytes = std::move(m_spares.back());
        m_spares.pop_back();
        m_capacity -= bytes.capacity();
        return bytes;
    }
    // Pages beyond what is kept go back to the system, once the lock is let go.
    void Give(PackedBytes bytes) {
        bytes.Clear();
        std::lock_guard lock(m_mutex);
        if (bytes.capacity() == 0 || m_capacity + bytes.capacity() > kSpareBytes)
            return;
        m_capacity += bytes.capacity();
        m_spares.push_back(std::move(bytes));
    }

private:
    static constexpr std::size_t kSpareBytes = 2 << 20;
    std::mutex m_mutex;
    std::vector<PackedBytes> m_spares;
    std::size_t m_capacity = 0;
};

// Deflated bytes that wait in an unnamed file beside the archive instead of in memory: large
// files fill the room in memory with only a few of them, and the other cores would wait.
// Nothing of it outlives the process, killed or not.
class SpilledBytes {
public:
    SpilledBytes() = default;
    SpilledBytes(SpilledBytes&& other) noexcept { *this = std::move(other); }
    SpilledBytes& operator=(SpilledBytes&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        std::swap(m_size, other.m_size);
        return *this;
    }
    ~SpilledBytes() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool Open(const fs::path& folder) {
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        return m_fd >= 0;
    }
    bool Append(const char* data, std::size_t size) {
        if (!WriteAll(m_fd, std::string_view(data, size)))
            return false;
        m_size += size;
        return true;
    }
    // The bytes back in order, a buffer at a time, to out(data, size).
    template <class Out> bool CopyTo(std::vector<char>& buffer, Out out) const {
        for (std::uint64_t at = 0; at < m_size;) {
            const auto piece = std::size_t(std::min<std::uint64_t>(buffer.size(), m_size - at));
            if (!ReadAt(m_fd, at, reinterpret_cast<unsigned char*>(buffer.data()), piece) ||
                !out(buffer.data(), piece))
                return false;
            at += piece;
        }
        return true;
    }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// A file deflated ahead of its turn.
struct PackedFile {
    ArchiveResult result = ARCHIVE_OK;
    PackedBytes data;
    SpilledBytes spilled; // where a spilled file's bytes are instead
    bool spill = false;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    bool ready = false;
};

bool WriteRaw(zipFile zip, const char* data, std::size_t size) {
    constexpr std::size_t kPiece = 1u << 30; // the call takes an unsigned int
    for (std::size_t done = 0; done < size; done += kPiece)
        if (zipWriteInFileInZip(zip, data + done, unsigned(std::min(kPiece, size - done))) !=
            ZIP_OK)
            return false;
    return true;
}

// Writes one entry from bytes already packed, or packs them now when pack is given.
class EntryWriter {
public:
    explicit EntryWriter(ArchiveState& state) : m_zip(static_cast<zipFile>(state.file)) {}

    bool Open(const SourceFile& file) {
        const zip_fileinfo info = FileInfoOf(file.status);
        const std::string local = ExtendedTimestamp(file.status, true);
        const std::string central = ExtendedTimestamp(file.status, false);
        const int method = IsStoredUncompressed(file.name) ? 0 : Z_DEFLATED;
        const uLong flags = IsPlainAscii(file.name) ? 0 : kFlagUtf8Name;
        const int zip64 = file.status.size >= 0xFFFFFFFFu ? 1 : 0;
        return zipOpenNewFileInZip4_64(m_zip, file.name.c_str(), &info, local.data(),
                                       uInt(local.size()), central.data(), uInt(central.size()),
                                       nullptr, method, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS,
                                       DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                       kVersionMadeBy, flags, zip64) == ZIP_OK;
    }
    bool Write(const char* data, std::size_t size) { return WriteRaw(m_zip, data, size); }
    bool Close(std::uint64_t size, std::uint32_t crc) {
        return zipCloseFileInZipRaw64(m_zip, size, crc) == ZIP_OK;
    }

private:
    zipFile m_zip;
};

// Deflates the files on worker threads, as far ahead as kAheadBytes lets them, and writes them
// into the archive in their order on the calling thread.
class ArchiveFilling {
public:
    ArchiveFilling(ArchiveState& state, std::vector<SourceFile>& files)
        : m_state(state), m_files(files), m_packed(files.size()) {}

    // An exception, added's included, is a failed write: the archive is then incomplete.
    ArchiveResult Run(const std::function<void(std::size_t, ArchiveResult, DWORD)>& added) {
        const std::size_t threads = std::min<std::size_t>(WorkerThreads(), m_files.size());
        m_threads = threads;
        m_aheadFilesAtMost = kAheadFilesPerWorker * std::max<std::size_t>(threads, 1);
        ArchiveResult overall = ARCHIVE_OK;
        if (RunWorkers(
                threads, [this] { Work(); }, [&] { overall = WriteAll(added); },
                [this] { Stop(); }))
            return ARCHIVE_WRITE_FAILED;
        return overall;
    }

private:
    ArchiveResult WriteAll(const std::function<void(std::size_t, ArchiveResult, DWORD)>& added) {
        ArchiveResult overall = ARCHIVE_OK;
        for (std::size_t k = 0; k < m_files.size() && !Stopped(); ++k) {
            Schedule(k);
            ArchiveResult result = m_files[k].found;
            if (result == ARCHIVE_OK)
                result = Ahead(k) ? WritePacked(k) : WriteNow(k);
            if (result != ARCHIVE_OK && result != ARCHIVE_OPEN_FAILED &&
                result != ARCHIVE_BAD_ARGUMENT && overall == ARCHIVE_OK)
                overall = result;
            added(k, result, m_files[k].attributes);
        }
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_work.notify_all();
        return overall;
    }

    // Ends the workers at once, queued files or not, and the writer's wait for one.
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = m_stopped = true;
        }
        m_work.notify_all();
        m_ready.notify_all();
    }

    bool Stopped() {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

    bool Ahead(std::size_t k) const { return m_files[k].status.size <= kAheadBytes; }

    // Queues files up to kAheadBytes beyond the one written now, which is queued in any case;
    // past that room, a file is deflated into a spill while a worker has nothing to do.
    void Schedule(std::size_t writing) {
        std::lock_guard lock(m_mutex);
        for (; m_scheduled < m_files.size(); ++m_scheduled) {
            const SourceFile& file = m_files[m_scheduled];
            if (file.found != ARCHIVE_OK || !Ahead(m_scheduled))
                continue;
            const bool forced = m_scheduled <= writing;
            const bool roomy = m_aheadBytes + file.status.size <= kAheadBytes;
            if (!forced && m_aheadFiles == m_aheadFilesAtMost)
                break;
            if (!forced && !roomy && m_deflating >= m_threads)
                break;
            const bool spill = !forced && !roomy;
            if (!spill)
                m_aheadBytes += file.status.size;
            ++m_aheadFiles;
            ++m_deflating;
            m_queue.push_back({m_scheduled, spill});
            m_work.notify_one();
        }
    }

    void Work() {
        Packer packer;
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [&] { return m_finished || !m_queue.empty(); });
            if (m_stopped || m_queue.empty())
                return;
            const std::size_t k = m_queue.front().file;
            const bool spill = m_queue.front().spill;
            m_queue.pop_front();
            lock.unlock();
            PackedFile packed;
            packed.spill = spill;
            if (spill && !packed.spilled.Open(m_state.temporary.parent_path()))
                packed.result = ARCHIVE_WRITE_FAILED;
            else if (!spill)
                packed.data = m_spares.Take();
            if (packed.result == ARCHIVE_OK)
                packed.result = packer.Pack(m_files[k], !IsStoredUncompressed(m_files[k].name),
                                            [&](const char* data, std::size_t size) {
                                                return spill ? packed.spilled.Append(data, size)
                                                             : packed.data.Append(data, size);
                                            });
            packed.crc = packer.crc();
            packed.size = packer.size();
            packed.ready = true;
            lock.lock();
            if (!spill)
                m_aheadBytes = m_aheadBytes - m_files[k].status.size + packed.data.size();
            --m_deflating;
            m_packed[k] = std::move(packed);
            const bool awaited = k == m_writing;
            lock.unlock();
            if (awaited)
                m_ready.notify_one();
            Schedule(0); // into the room the deflated file left, none of it forced
        }
    }

    ArchiveResult WritePacked(std::size_t k) {
        PackedFile packed;
        {
            std::unique_lock lock(m_mutex);
            m_writing = k;
            m_ready.wait(lock, [&] { return m_packed[k].ready || m_stopped; });
            if (m_stopped)
                return ARCHIVE_WRITE_FAILED;
            packed = std::move(m_packed[k]);
            m_aheadBytes -= packed.data.size();
            --m_aheadFiles;
        }
        // A spill that storage could not take costs time, not the backup.
        if (packed.spill && packed.result == ARCHIVE_WRITE_FAILED)
            return WriteNow(k);
        ArchiveResult result = packed.result;
        if (result == ARCHIVE_OK) {
            EntryWriter entry(m_state);
            const auto write = [&](const char* data, std::size_t size) {
                return entry.Write(data, size);
            };
            if (!entry.Open(m_files[k]) ||
                !(packed.spill ? packed.spilled.CopyTo(m_spillBuffer, write)
                               : write(packed.data.data(), packed.data.size())) ||
                !entry.Close(packed.size, packed.crc))
                result = ARCHIVE_WRITE_FAILED;
        }
        m_spares.Give(std::move(packed.data));
        return result;
    }

    ArchiveResult WriteNow(std::size_t k) {
        EntryWriter entry(m_state);
        if (!entry.Open(m_files[k]))
            return ARCHIVE_WRITE_FAILED;
        ArchiveResult result = m_packer.Pack(
            m_files[k], !IsStoredUncompressed(m_files[k].name),
            [&](const char* data, std::size_t size) { return entry.Write(data, size); });
        if (!entry.Close(m_packer.size(), m_packer.crc()) && result == ARCHIVE_OK)
            result = ARCHIVE_WRITE_FAILED;
        return result;
    }

    ArchiveState& m_state;
    std::vector<SourceFile>& m_files;
    std::vector<PackedFile> m_packed;
    std::vector<char> m_spillBuffer = std::vector<char>(kBlockSize);
    SpareBytes m_spares;
    Packer m_packer; // for the files too large to deflate ahead
    std::mutex m_mutex;
    // Each wakes only whom it concerns: a worker for each file queued, the writer for the
    // file it waits for. With a worker on every core, waking all of them at every change
    // took most of the writer's own time.
    std::condition_variable m_work;
    std::condition_variable m_ready;
    std::size_t m_writing = SIZE_MAX; // the file the writer waits for
    struct Queued {
        std::size_t file;
        bool spill;
    };
    std::deque<Queued> m_queue;
    std::size_t m_scheduled = 0;
    std::uint64_t m_aheadBytes = 0;
    std::size_t m_aheadFiles = 0;
    std::size_t m_aheadFilesAtMost = 0;
    std::size_t m_threads = 0;
    std::size_t m_deflating = 0; // queued or being deflated
    bool m_finished = false;
    bool m_stopped = false;
};

} // namespace

ArchiveHandle CreateArchive(const std::wstring& archivePath, const char*) {
    const auto host = HostPathOf(archivePath);
    if (!host || RefusesWriting(GetFileAttributes(archivePath)))
        return nullptr;
    // Written beside the archive it replaces, which stays as it was until the close.
    HostTemporary temporary = CreateTemporaryBeside(*host);
    if (temporary.fd < 0)
        return nullptr;
    ::close(temporary.fd);
    zlib_filefunc64_def functions = HostFileFunctions();
    zipFile file = zipOpen2_64(temporary.path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!file) {
        ::unlink(temporary.path.c_str());
        return nullptr;
    }
    auto state = std::make_unique<ArchiveState>();
    state->file = file;
    state->target = *host;
    state->temporary = temporary.path;
    return state.release();
}

ArchiveResult
AddFilesToArchive(ArchiveHandle handle, const std::vector<ArchiveSource>& sources,
                  const std::function<void(std::size_t, ArchiveResult, DWORD)>& added) {
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (handle->reader)
        return ARCHIVE_WRONG_KIND;
    std::vector<SourceFile> files;
    files.reserve(sources.size());
    for (const ArchiveSource& source : sources)
        files.push_back(FindSource(*handle, source));
    const ArchiveResult result = ArchiveFilling(*handle, files).Run(added);
    handle->complete = handle->complete && result == ARCHIVE_OK;
    return result;
}

ArchiveResult AddFileToArchive(ArchiveHandle handle, const std::wstring& entryName,
                               const std::wstring& sourcePath) {
    ArchiveResult result = ARCHIVE_BAD_ARGUMENT;
    const ArchiveResult refused =
        AddFilesToArchive(handle, {{entryName, sourcePath}},
                          [&](std::size_t, ArchiveResult added, DWORD) { result = added; });
    return handle && !handle->reader ? result : refused;
}

ArchiveResult CloseArchiveWriter(ArchiveHandle handle) {
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (handle->reader)
        return ARCHIVE_WRONG_KIND;
    std::unique_ptr<ArchiveState> state(handle);
    const bool closed = zipClose(static_cast<zipFile>(state->file), nullptr) == ZIP_OK;
    if (closed && state->complete && FlushFile(state->temporary) &&
        ::rename(state->temporary.c_str(), state->target.c_str()) == 0)
        return SyncFolder(state->target.parent_path()) ? ARCHIVE_OK : ARCHIVE_WRITE_FAILED;
    ::unlink(state->temporary.c_str());
    return ARCHIVE_WRITE_FAILED;
}

} // namespace ce
