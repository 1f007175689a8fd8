#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/text.h"
#include "platform/worker_pool.h"
#include "platform/zip/archive_kit.h"
#include "platform/zip/archive_state.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace fs = std::filesystem;

namespace ce {
namespace {

timespec TimespecOf(FileTime time) {
    timespec stamp{};
    stamp.tv_sec = time_t(std::int64_t(time / kFileTimeTicksPerSecond) - kSecondsFrom1601To1970);
    stamp.tv_nsec = long(time % kFileTimeTicksPerSecond) * 100;
    return stamp;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A name one file of a folder can have. The host counts a name's length in the bytes of its
// spelling, so a name of fewer characters than an entry name holds can still be too long; a
// batch must learn that before its renames, where it could no longer be undone.
bool IsPlainName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find(L':') == std::wstring::npos && ToUtf8Text(name).size() <= NAME_MAX;
}

// The name as the folder spells it, else as given; from now on the folder holds it.
const std::string& SpellingIn(ResolvedFolder& folder, const std::wstring& name) {
    return folder.names.try_emplace(NameKey(name), ToUtf8Text(name)).first->second;
}

// Creates each missing folder of the device path, from the root down, through the layer
// so that nothing outside the device root is ever made.
bool CreateFolders(std::wstring folder) {
    while (!folder.empty() && IsSeparator(folder.back()))
        folder.pop_back();
    const DWORD attributes = GetFileAttributes(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY;
    // "." and ".." name a folder that is there or none: nothing is made on the way to one.
    const std::wstring name = FileNameOf(folder);
    if (name == L"." || name == L"..")
        return false;
    const std::wstring parent = ParentFolderOf(folder);
    if (!parent.empty() && !CreateFolders(parent))
        return false;
    return CreateDirectory(folder);
}

// The stored bytes of one entry, read at their offset so that no shared file position is
// involved, and never past the entry's compressed size.
class StoredBytes {
public:
    StoredBytes(int fd, std::uint64_t offset, std::uint64_t size)
        : m_fd(fd), m_offset(offset), m_left(size) {}
    bool done() const { return m_left == 0; }
    // The next block into buffer; -1 on a read error or an archive shorter than it claims.
    ssize_t Read(std::vector<char>& buffer) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer.size(), m_left));
        ssize_t got;
        do
            got = ::pread(m_fd, buffer.data(), want, off_t(m_offset));
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return -1;
        m_offset += std::uint64_t(got);
        m_left -= std::uint64_t(got);
        return got;
    }

private:
    int m_fd;
    std::uint64_t m_offset;
    std::uint64_t m_left;
};

// Counts and checks what goes out: not a byte past the declared size, which is refused at
// once, and in the end exactly that size with the entry's CRC.
class CheckedOutput {
public:
    CheckedOutput(int fd, const IndexedEntry& entry)
        : m_fd(fd), m_left(std::uint64_t(entry.item.uncompressedSize)), m_crc(entry.crc) {}
    ArchiveResult Write(const char* data, std::size_t size) {
        if (size > m_left)
            return ARCHIVE_DATA_ERROR;
        m_left -= size;
        m_sum = crc32_z(m_sum, reinterpret_cast<const Bytef*>(data), size);
        return WriteAll(m_fd, std::string_view(data, size)) ? ARCHIVE_OK : ARCHIVE_WRITE_FAILED;
    }
    ArchiveResult Finish() const {
        return m_left == 0 && m_sum == m_crc ? ARCHIVE_OK : ARCHIVE_DATA_ERROR;
    }

private:
    int m_fd;
    std::uint64_t m_left;
    std::uint32_t m_crc;
    uLong m_sum = crc32_z(0, nullptr, 0);
};

ArchiveResult CopyStored(StoredBytes& stored, CheckedOutput& output, Buffers& buffers) {
    while (!stored.done()) {
        const ssize_t got = stored.Read(buffers.in);
        if (got < 0)
            return ARCHIVE_READ_FAILED;
        if (ArchiveResult result = output.Write(buffers.in.data(), std::size_t(got)))
            return result;
    }
    return output.Finish();
}

ArchiveResult Inflate(StoredBytes& stored, CheckedOutput& output, Buffers& buffers) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return ARCHIVE_DATA_ERROR;
    ArchiveResult result = ARCHIVE_OK;
    for (int status = Z_OK; result == ARCHIVE_OK && status != Z_STREAM_END;) {
        if (stream.avail_in == 0) {
            if (stored.done()) {
                result = ARCHIVE_DATA_ERROR; // the stream ends before its last block
                break;
            }
            const ssize_t got = stored.Read(buffers.in);
            if (got < 0) {
                result = ARCHIVE_READ_FAILED;
                break;
            }
            stream.next_in = reinterpret_cast<Bytef*>(buffers.in.data());
            stream.avail_in = uInt(got);
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffers.out.data());
        stream.avail_out = uInt(buffers.out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            result = ARCHIVE_DATA_ERROR;
        else
            result = output.Write(buffers.out.data(), buffers.out.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == ARCHIVE_OK ? output.Finish() : result;
}

// Writes the entry's content to out, checked on the way.
ArchiveResult WriteEntryContent(int archive, const IndexedEntry& entry, std::uint64_t offset,
                                int out, Buffers& buffers) {
    StoredBytes stored(archive, offset, std::uint64_t(entry.item.compressedSize));
    CheckedOutput output(out, entry);
    return entry.method == Z_DEFLATED ? Inflate(stored, output, buffers)
                                      : CopyStored(stored, output, buffers);
}

ArchiveResult SetEntryTimes(int fd, const IndexedEntry& entry) {
    const timespec times[2] = {TimespecOf(entry.item.accessTime),
                               TimespecOf(entry.item.modificationTime)};
    return ::futimens(fd, times) == 0 ? ARCHIVE_OK : ARCHIVE_WRITE_FAILED;
}

ArchiveResult ExtractFileEntry(ArchiveState& state, const IndexedEntry& entry, std::uint64_t offset,
                               const fs::path& target) {
    ArchiveResult result = ARCHIVE_WRITE_FAILED;
    const bool replaced = ReplaceHostFile(target, [&](int fd) {
        result = WriteEntryContent(state.fd, entry, offset, fd, state.buffers);
        if (result == ARCHIVE_OK)
            result = SetEntryTimes(fd, entry);
        return result == ARCHIVE_OK;
    });
    return replaced || result != ARCHIVE_OK ? result : ARCHIVE_WRITE_FAILED;
}

// Checks what extracting an entry needs before anything is written: its data where it is.
ArchiveResult DataOffsetFor(const ArchiveState& state, const IndexedEntry& entry,
                            std::uint64_t& offset) {
    if (entry.nameRefused || entry.encrypted)
        return ARCHIVE_DATA_ERROR;
    const auto found = DataOffsetOf(state.fd, entry);
    if (!found)
        return ARCHIVE_DATA_ERROR;
    offset = *found;
    return ARCHIVE_OK;
}

// One extraction of a batch and where it goes, resolved once where the job is made.
// Small, with thousands of images: the folder and the name as it spells it are held once.
struct StagingJob {
    const IndexedEntry* entry = nullptr; // null: nothing to write (a folder, or a later one wins)
    const ResolvedFolder* folder = nullptr;
    const std::string* name = nullptr; // in the folder's names
};

std::string HostTargetOf(const StagingJob& job) {
    return job.folder->host.native() + "/" + *job.name;
}

// The device path of a job's target, for the layer to resolve itself.
std::wstring DeviceTargetOf(const StagingJob& job) {
    return job.folder->device + L"\\" + FromUtf8Text(*job.name);
}

// The job's target is inside its resolved folder: a new file is staged as it is, a regular
// file keeping its mode (mode), read-only included, as the engine sets an installed file to
// normal around an extraction and back. A link, and whatever the look at it cannot tell, is
// left to the layer, which resolves and confines it; a folder or a device is refused as the
// layer refuses it.
int StageKeepingMode(StagedFiles& batch, const StagingJob& job, std::optional<mode_t>& mode) {
    const std::string host = HostTargetOf(job);
    struct stat status {};
    if (::lstat(host.c_str(), &status) != 0)
        return errno == ENOENT ? batch.StageResolved(host, std::nullopt)
                               : batch.Stage(DeviceTargetOf(job));
    if (S_ISLNK(status.st_mode))
        return batch.Stage(DeviceTargetOf(job));
    if (!S_ISREG(status.st_mode))
        return -1;
    mode = status.st_mode & 07777;
    return batch.StageResolved(host, mode);
}

ArchiveResult StageEntry(int archive, const StagingJob& job, std::uint64_t offset,
                         StagedFiles& batch, Buffers& buffers) {
    std::optional<mode_t> existing;
    const int fd = StageKeepingMode(batch, job, existing);
    if (fd < 0)
        return ARCHIVE_WRITE_FAILED;
    ArchiveResult result = WriteEntryContent(archive, *job.entry, offset, fd, buffers);
    if (result == ARCHIVE_OK)
        result = SetEntryTimes(fd, *job.entry);
    struct stat status {};
    if (result == ARCHIVE_OK && !existing &&
        (job.entry->item.attributes & FILE_ATTRIBUTE_READONLY) &&
        (::fstat(fd, &status) != 0 || ::fchmod(fd, status.st_mode & 07555) != 0))
        result = ARCHIVE_WRITE_FAILED;
    // The batch's flush comes only once every entry is written; starting each file's write-back
    // now lets the storage work while the others are still inflated.
    if (result == ARCHIVE_OK)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::close(fd) != 0 && result == ARCHIVE_OK)
        result = ARCHIVE_WRITE_FAILED;
    return result;
}

// Runs the jobs on worker threads and reports each one written to written(k) on this thread,
// in job order. Stops at the first failure; an exception, written's included, is a failed
// write.
class StagingRun {
public:
    StagingRun(ArchiveState& state, const std::vector<StagingJob>& jobs, StagedFiles& batch)
        : m_state(state), m_jobs(jobs), m_batch(batch), m_done(jobs.size(), false) {}

    ArchiveResult Run(const std::function<void(std::size_t)>& written) {
        const std::size_t threads = std::min<std::size_t>(WorkerThreads(), m_jobs.size());
        if (RunWorkers(
                threads, [this] { Work(); }, [&] { Report(written); },
                [this] { Stop(ARCHIVE_WRITE_FAILED); }))
            return ARCHIVE_WRITE_FAILED;
        return m_result;
    }

private:
    void Report(const std::function<void(std::size_t)>& written) {
        std::unique_lock lock(m_mutex);
        for (std::size_t next = 0; next < m_jobs.size() && m_result == ARCHIVE_OK; ++next) {
            m_changed.wait(lock, [&] { return m_done[next] || m_result != ARCHIVE_OK; });
            if (m_result != ARCHIVE_OK)
                break;
            lock.unlock();
            written(next);
            lock.lock();
        }
    }

    void Work() {
        Buffers buffers;
        for (std::size_t k; (k = m_next++) < m_jobs.size();) {
            const ArchiveResult result = m_jobs[k].entry ? Stage(m_jobs[k], buffers) : ARCHIVE_OK;
            if (result != ARCHIVE_OK) {
                Stop(result);
                return;
            }
            std::lock_guard lock(m_mutex);
            m_done[k] = true;
            m_changed.notify_all();
        }
    }

    void Stop(ArchiveResult result) {
        std::lock_guard lock(m_mutex);
        if (m_result == ARCHIVE_OK)
            m_result = result;
        m_next = m_jobs.size();
        m_changed.notify_all();
    }

    ArchiveResult Stage(const StagingJob& job, Buffers& buffers) {
        std::uint64_t offset = 0;
        const ArchiveResult found = DataOffsetFor(m_state, *job.entry, offset);
        return found == ARCHIVE_OK ? StageEntry(m_state.fd, job, offset, m_batch, buffers) : found;
    }

    ArchiveState& m_state;
    const std::vector<StagingJob>& m_jobs;
    StagedFiles& m_batch;
    std::atomic<std::size_t> m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_done;
    ArchiveResult m_result = ARCHIVE_OK;
};

} // namespace

std::string NameKey(const std::wstring& name) {
    return ToUtf8Text(FoldCase(name));
}

ResolvedFolder* FolderOf(ArchiveState& state, const std::wstring& folderPath) {
    const std::wstring key = FoldCase(folderPath);
    if (auto known = state.folderOfPath.find(key); known != state.folderOfPath.end())
        return known->second;
    const auto host = HostPathOf(folderPath);
    const auto device = host ? DevicePathOf(*host) : std::nullopt;
    if (!device)
        return nullptr;
    const std::wstring deviceKey = FoldCase(*device);
    if (auto known = state.folders.find(deviceKey); known != state.folders.end())
        return state.folderOfPath[key] = &known->second;
    ResolvedFolder folder{*host, *device == L"\\" ? std::wstring() : *device, {}};
    std::error_code error;
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // The first spelling in name order, as the layer chooses among several.
        auto [spelled, added] = folder.names.try_emplace(NameKey(FromUtf8Text(name)), name);
        if (!added && name < spelled->second)
            spelled->second = std::move(name);
    }
    return state.folderOfPath[key] =
               &state.folders.emplace(deviceKey, std::move(folder)).first->second;
}

std::wstring ParentFolderOf(const std::wstring& path) {
    const auto cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

std::wstring FileNameOf(const std::wstring& path) {
    const auto cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

bool RefusesWriting(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

ArchiveResult ExtractArchiveItem(ArchiveHandle handle, int index, const std::wstring& targetPath) {
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (!handle->reader)
        return ARCHIVE_WRONG_KIND;
    const IndexedEntry* entry = EntryAt(handle, index);
    if (!entry || targetPath.empty())
        return ARCHIVE_BAD_ARGUMENT;
    if (entry->nameRefused)
        return ARCHIVE_DATA_ERROR;
    if (entry->folder)
        return CreateFolders(targetPath) ? ARCHIVE_OK : ARCHIVE_WRITE_FAILED;
    // "." and ".." name a folder, never a file to write, and no folder is made for them.
    const std::wstring name = FileNameOf(targetPath);
    if (name.empty() || name == L"." || name == L"..")
        return ARCHIVE_BAD_ARGUMENT;
    std::uint64_t offset = 0;
    if (ArchiveResult checked = DataOffsetFor(*handle, *entry, offset))
        return checked;
    if (!CreateFolders(ParentFolderOf(targetPath)))
        return ARCHIVE_WRITE_FAILED;
    ResolvedFolder* folder = FolderOf(*handle, ParentFolderOf(targetPath));
    if (!folder)
        return ARCHIVE_BAD_ARGUMENT;
    // A name new to its folder in every spelling is created there as given; anything else
    // the layer resolves itself, links included.
    const bool known = folder->names.count(NameKey(name)) != 0;
    std::optional<fs::path> target;
    if (!IsPlainName(name) || known)
        target = HostPathOf(targetPath);
    else
        target = folder->host / SpellingIn(*folder, name);
    if (!target)
        return ARCHIVE_BAD_ARGUMENT;
    if (known && RefusesWriting(GetFileAttributes(targetPath)))
        return ARCHIVE_WRITE_FAILED;
    if (ArchiveResult result = ExtractFileEntry(*handle, *entry, offset, *target))
        return result;
    if ((entry->item.attributes & FILE_ATTRIBUTE_READONLY) &&
        !SetFileAttributes(targetPath, FILE_ATTRIBUTE_READONLY))
        return ARCHIVE_WRITE_FAILED;
    return ARCHIVE_OK;
}

ArchiveResult StageArchiveItems(ArchiveHandle handle,
                                const std::vector<ArchiveItemTarget>& extractions,
                                StagedFiles& batch,
                                const std::function<void(std::size_t)>& written) {
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (!handle->reader)
        return ARCHIVE_WRONG_KIND;
    std::vector<StagingJob> jobs(extractions.size());
    // By the target's name in its folder, which each folder holds once for each file.
    std::unordered_map<const std::string*, std::size_t> jobOfTarget;
    std::set<std::wstring> madeFolders;
    for (std::size_t k = 0; k < extractions.size(); ++k) {
        const auto& [index, targetPath] = extractions[k];
        const IndexedEntry* entry = EntryAt(handle, index);
        const std::wstring name = FileNameOf(targetPath);
        if (!entry || !IsPlainName(name))
            return ARCHIVE_BAD_ARGUMENT;
        if (entry->folder) {
            if (!CreateFolders(targetPath))
                return ARCHIVE_WRITE_FAILED;
            continue;
        }
        StagingJob& job = jobs[k];
        const std::wstring folderPath = ParentFolderOf(targetPath);
        if (madeFolders.insert(FoldCase(folderPath)).second) {
            // No storage could make room for a folder outside the device.
            if (!HostPathOf(folderPath))
                return ARCHIVE_BAD_ARGUMENT;
            if (!CreateFolders(folderPath))
                return ARCHIVE_WRITE_FAILED;
        }
        ResolvedFolder* folder = FolderOf(*handle, folderPath);
        if (!folder)
            return ARCHIVE_BAD_ARGUMENT;
        job.entry = entry;
        job.folder = folder;
        job.name = &SpellingIn(*folder, name);
        // Of two extractions to one file the later wins, so the earlier need not be written.
        auto [earlier, first] = jobOfTarget.try_emplace(job.name, k);
        if (!first) {
            jobs[earlier->second].entry = nullptr;
            earlier->second = k;
        }
    }
    return StagingRun(*handle, jobs, batch).Run(written);
}

} // namespace ce
