// The least a backup's work needs, for theme_bench to measure the backup against: every file of
// a folder deflated at level 6 on all cores and written in name order as one ZIP, then one
// fsync. No temporary and no rename: only the reading, the deflating and the writing.
//   deflate_limit FOLDER ARCHIVE
#include "raw_limit.h"
#include <dirent.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Files deflated ahead of the writer, at most: enough to keep every core busy.
constexpr std::size_t kAheadBytes = 64 << 20;

// One file's slot. A worker fills data, crc, size and ok without the lock and then sets ready
// under it. The writer reads the others only after it has seen ready, so the two never touch a
// slot at the same time.
struct Packed {
    std::vector<unsigned char> data;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    bool ready = false;
    bool ok = false;
};

// Appends the low bytes of value, least significant first, the order of ZIP fields: value
// 0x04034B50 with 4 bytes gives 50 4B 03 04. Higher bytes are dropped.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
}

bool ReadWhole(int folder, const std::string& name, std::vector<unsigned char>& bytes) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return false;
    bytes.resize(std::size_t(status.st_size));
    // A read may return less than was asked, so the loop goes on from have. End of file or an
    // error stops it early, and the comparison at the end then reports failure.
    std::size_t have = 0;
    for (ssize_t got;
         have < bytes.size() && (got = ::read(fd, bytes.data() + have, bytes.size() - have)) > 0;)
        have += std::size_t(got);
    ::close(fd);
    return have == bytes.size();
}

// Any failure leaves ok false. The caller sets ready all the same, so the writer learns of the
// failure instead of waiting for ever.
void Pack(int folder, const std::string& name, Packed& packed) {
    std::vector<unsigned char> bytes;
    if (!ReadWhole(folder, name, bytes))
        return;
    z_stream stream{};
    // Negative window bits give a raw deflate stream without zlib's header and checksum, as a ZIP
    // entry holds it. That is why the CRC is computed separately below, over the uncompressed
    // bytes.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // Room for the worst case, so that the single Z_FINISH call below can reach the end of the
    // stream.
    packed.data.resize(deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = bytes.data();
    stream.avail_in = uInt(bytes.size());
    stream.next_out = packed.data.data();
    stream.avail_out = uInt(packed.data.size());
    packed.ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.data.resize(stream.total_out);
    deflateEnd(&stream);
    packed.crc = std::uint32_t(crc32_z(crc32(0, nullptr, 0), bytes.data(), bytes.size()));
    packed.size = bytes.size();
}

std::vector<std::string> FileNames(const char* folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder);
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing))
        if (entry->d_type == DT_REG)
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    // A directory is listed in no fixed order; sorting gives the same folder the same archive
    // layout.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER ARCHIVE\n", argv[0]);
        return 2;
    }
    const int folder = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (folder < 0 || out < 0)
        return 1;
    const std::vector<std::string> names = FileNames(argv[1]);
    // Sized before the threads start and never resized, so references to its elements stay valid
    // while workers and writer use different ones.
    std::vector<Packed> packed(names.size());
    std::mutex mutex;
    std::condition_variable changed;
    // All three are guarded by mutex: the next index to hand out, the number of files written, and
    // the deflated bytes finished but not yet written.
    std::size_t next = 0, written = 0, aheadBytes = 0;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < Cores(); ++t)
        workers.emplace_back([&] {
            for (;;) {
                std::unique_lock lock(mutex);
                // Only finished files count, so the total can pass the limit by what the workers
                // still hold: with 60 MiB waiting, eight workers may each add 5 MiB and reach 100.
                // Indices are handed out in order, so the file the writer waits for is either with
                // a worker already or free to take.
                changed.wait(lock, [&] {
                    return next == names.size() || next == written || aheadBytes < kAheadBytes;
                });
                if (next == names.size())
                    return;
                const std::size_t k = next++;
                // The lock covers only taking the index; holding it through Pack would leave one
                // core working at a time.
                lock.unlock();
                Pack(folder, names[k], packed[k]);
                lock.lock();
                packed[k].ready = true;
                aheadBytes += packed[k].data.size();
                // Workers and writer wait on the same condition, so waking just one thread could
                // miss the writer.
                changed.notify_all();
            }
        });
    std::string central;
    std::uint64_t offset = 0;
    bool ok = true;
    // The main thread writes in name order, whatever order the workers finish in. After a failure
    // it still visits every file, because the workers need aheadBytes to fall before they can run
    // out of names and be joined.
    for (std::size_t k = 0; k < names.size(); ++k) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return packed[k].ready; });
        }
        const Packed& file = packed[k];
        std::string header;
        Put(header, 0x04034B50, 4);
        Put(header, 20, 2);
        Put(header, 0, 2);
        Put(header, Z_DEFLATED, 2);
        Put(header, 0, 4); // DOS time and date
        Put(header, file.crc, 4);
        Put(header, std::uint32_t(file.data.size()), 4);
        Put(header, std::uint32_t(file.size), 4);
        Put(header, std::uint32_t(names[k].size()), 2);
        Put(header, 0, 2);
        header += names[k];
        Put(central, 0x02014B50, 4);
        Put(central, 20, 2);
        // Bytes 4 to 29 of the local header, from version to extra length, stand in the same order
        // in the central record.
        central.append(header, 4, 26);
        Put(central, 0, 4); // comment size, disk
        Put(central, 0, 2); // internal attributes
        Put(central, 0, 4); // external attributes
        // Still the start of this file's local header, as offset moves on only below. A 5-letter
        // name with 100 deflated bytes moves it by 30 + 5 + 100 = 135.
        Put(central, std::uint32_t(offset), 4);
        central += names[k];
        ok = ok && file.ok && WriteAll(out, header.data(), header.size()) &&
             WriteAll(out, file.data.data(), file.data.size());
        offset += header.size() + file.data.size();
        std::lock_guard lock(mutex);
        // file refers to this very slot, so its size must be subtracted before data is emptied.
        aheadBytes -= file.data.size();
        packed[k].data = {};
        written = k + 1;
        changed.notify_all();
    }
    std::string end;
    Put(end, 0x06054B50, 4);
    Put(end, 0, 4);
    Put(end, std::uint32_t(names.size()), 2);
    Put(end, std::uint32_t(names.size()), 2);
    Put(end, std::uint32_t(central.size()), 4);
    // After the last file, offset is where the central directory begins. There are no zip64
    // records, so the count has 16 bits and the offset 32.
    Put(end, std::uint32_t(offset), 4);
    Put(end, 0, 2);
    for (auto& worker : workers)
        worker.join();
    ok = ok && WriteAll(out, central.data(), central.size()) &&
         WriteAll(out, end.data(), end.size());
    return ok && ::fsync(out) == 0 && ::close(out) == 0 ? 0 : 1;
}
