// The least an apply's work needs, for theme_bench to measure the apply against: every entry of
// a ZIP inflated on all cores and written over its file in a folder, then one syncfs. No
// temporary, no check beyond the CRC, no confinement: only the inflating and the writing.
//   inflate_limit ARCHIVE FOLDER
#include "raw_limit.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts at the highest byte and shifts down to the first: 50 4B 05 06 becomes 0x06054B50. At most
// 4 bytes fit the result.
std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Filled from the central directory alone. The uncompressed size is not kept, as inflating runs to
// the end of the stream.
struct Entry {
    std::string name;
    unsigned method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t localHeader = 0;
};

// The central directory of an archive without zip64 records, as zip -6 writes the bench's.
bool ReadEntries(const unsigned char* archive, std::size_t size, std::vector<Entry>& entries) {
    // The end record is 22 bytes with an optional comment after it, so the search runs backwards
    // from the last place it can start: 78 in an archive of 100 bytes. Below 22 bytes the loop is
    // skipped and the size test after it refuses the archive before anything is read.
    std::size_t end = size >= 22 ? size - 22 : 0;
    while (end > 0 && LittleEndian(archive + end, 4) != 0x06054B50)
        --end;
    if (size < 22 || LittleEndian(archive + end, 4) != 0x06054B50)
        return false;
    const std::size_t count = LittleEndian(archive + end + 10, 2);
    std::size_t at = LittleEndian(archive + end + 16, 4);
    for (std::size_t i = 0; i < count; ++i) {
        if (at + 46 > size || LittleEndian(archive + at, 4) != 0x02014B50)
            return false;
        const unsigned char* record = archive + at;
        const std::size_t nameSize = LittleEndian(record + 28, 2);
        Entry entry;
        entry.method = LittleEndian(record + 10, 2);
        entry.crc = LittleEndian(record + 16, 4);
        entry.compressedSize = LittleEndian(record + 20, 4);
        entry.localHeader = LittleEndian(record + 42, 4);
        entry.name.assign(reinterpret_cast<const char*>(record + 46), nameSize);
        entries.push_back(std::move(entry));
        // A record is 46 fixed bytes, then name, extra field and comment. A 9-letter name without
        // the other two moves on by 55.
        at += 46 + nameSize + LittleEndian(record + 30, 2) + LittleEndian(record + 32, 2);
    }
    return true;
}

bool Extract(const unsigned char* archive, const Entry& entry, int folder,
             std::vector<unsigned char>& buffer) {
    if (entry.name.ends_with('/'))
        return ::mkdirat(folder, entry.name.c_str(), 0777) == 0 || errno == EEXIST;
    // The local header has name and extra lengths of its own, and its extra field may differ from
    // the central one, so the start of the data has to be worked out from here.
    const unsigned char* local = archive + entry.localHeader;
    const unsigned char* data =
        local + 30 + LittleEndian(local + 26, 2) + LittleEndian(local + 28, 2);
    const int fd =
        ::openat(folder, entry.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    uLong crc = crc32(0, nullptr, 0);
    // Method 0 is stored data, written straight from the mapping. Every other method is taken for
    // deflate.
    if (entry.method == 0) {
        crc = crc32_z(crc, data, entry.compressedSize);
        ok = WriteAll(fd, data, entry.compressedSize);
    } else {
        z_stream stream{};
        ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
        stream.next_in = const_cast<unsigned char*>(data);
        stream.avail_in = uInt(entry.compressedSize);
        // All input is given at once and the output comes a buffer at a time: 300 KiB through 128
        // KiB takes rounds of 128, 128 and 44. Input that ends too soon makes inflate return an
        // error status, which ends the loop with ok false.
        for (int status = Z_OK; ok && status != Z_STREAM_END;) {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            status = inflate(&stream, Z_NO_FLUSH);
            const std::size_t got = buffer.size() - stream.avail_out;
            ok = (status == Z_OK || status == Z_STREAM_END) && WriteAll(fd, buffer.data(), got);
            crc = crc32_z(crc, buffer.data(), got);
        }
        inflateEnd(&stream);
    }
    // close comes first so that it runs whatever ok holds. The CRC is known only after the
    // writing, so a mismatch reports failure with the file already replaced.
    return ::close(fd) == 0 && ok && crc == entry.crc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE FOLDER\n", argv[0]);
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const int folder = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (in < 0 || folder < 0 || ::fstat(in, &status) != 0)
        return 1;
    const std::size_t size = std::size_t(status.st_size);
    // The workers share this read-only view and need no lock for it. An empty archive fails here,
    // as a mapping cannot have length 0.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, in, 0);
    if (mapped == MAP_FAILED)
        return 1;
    const auto* archive = static_cast<const unsigned char*>(mapped);
    std::vector<Entry> entries;
    if (!ReadEntries(archive, size, entries))
        return 1;
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < Cores(); ++t)
        workers.emplace_back([&] {
            std::vector<unsigned char> buffer(128 * 1024);
            // The atomic increment gives each index to exactly one worker. A failed entry is only
            // recorded, and the remaining ones are still extracted.
            for (std::size_t i; (i = next++) < entries.size();)
                if (!Extract(archive, entries[i], folder, buffer))
                    failed = true;
        });
    // Every write must be done before syncfs, which flushes the folder's whole file system in one
    // call instead of one fsync for each file.
    for (auto& worker : workers)
        worker.join();
    return !failed && ::syncfs(folder) == 0 ? 0 : 1;
}
