// The Themes page's fill as the number of themes grows: a Themes folder of 10, 1,000 and
// 10,000 archives, all of them listed, each fill run as a whole process
// (themes_fill_bench_driver), in turns. The first fill, which registers every archive, is
// timed once. Prints figures only.
#include "bench/whole_process.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Odd, so the middle value Median picks, values[7 / 2], has three times on either side of it.
constexpr int kRounds = 7;
constexpr int kSizes[] = {10, 1000, 10000};
constexpr double kTargetSeconds = 2.0;

// Low byte first, as ZIP stores its numbers.
void Put16(std::string& out, std::uint16_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}
// Low half first as well: 0x04034B50 goes out as the bytes 50 4B 03 04.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A theme archive of one stored image: local header, data, central directory, end record.
std::string ThemeArchive() {
    const std::string name = "hh_clock.png", data = "clock";
    const std::uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    // The run of fields that the local header and the directory entry share, in the same order.
    // The two differ in what stands before and after it.
    auto common = [&](std::string& out) {
        Put16(out, 10); // version needed
        Put16(out, 0);  // flags
        Put16(out, 0);  // stored
        Put32(out, 0);  // time and date
        Put32(out, crc);
        // Compressed size, then the full size: equal, because the data is stored as it is.
        Put32(out, std::uint32_t(data.size()));
        Put32(out, std::uint32_t(data.size()));
        Put16(out, std::uint16_t(name.size()));
        Put16(out, 0); // extra
    };
    std::string zip;
    Put32(zip, 0x04034B50);
    common(zip);
    zip += name + data;
    // The directory starts after the 30-byte header, the 12-byte name and the 5 bytes of data, at
    // 47.
    const std::uint32_t directoryAt = std::uint32_t(zip.size());
    Put32(zip, 0x02014B50);
    Put16(zip, 20); // made by
    common(zip);
    Put16(zip, 0); // comment
    Put16(zip, 0); // disk
    Put16(zip, 0); // internal attributes
    Put32(zip, 0); // external attributes
    Put32(zip, 0); // local header at
    zip += name;
    // Taken before the end record is appended, so it covers the one entry: 46 bytes and the name,
    // 58.
    const std::uint32_t directorySize = std::uint32_t(zip.size()) - directoryAt;
    Put32(zip, 0x06054B50);
    // Two 16-bit fields in one write: this disk's number and the directory's disk.
    Put32(zip, 0);
    // Entries on this disk, then entries in all.
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, directorySize);
    Put32(zip, directoryAt);
    Put16(zip, 0);
    return zip;
}

std::optional<fs::path> MakeDevice(int themes) {
    // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable string
    // and holds the path afterwards.
    std::string pattern = (fs::temp_directory_path() / "themes-fill-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    const fs::path folder = fs::path(pattern) / "Program Files/V2DC/Themes";
    fs::create_directories(folder);
    const std::string archive = ThemeArchive();
    for (int i = 0; i < themes; ++i)
        std::ofstream(folder / ("Theme " + std::to_string(i) + ".v2dct"), std::ios::binary)
            << archive;
    return fs::path(pattern);
}

} // namespace

int main(int, char** argv) {
    // The driver is looked for in the folder this program was started from.
    const fs::path driver = fs::path(argv[0]).parent_path() / "themes_fill_bench_driver";
    constexpr int kCount = sizeof kSizes / sizeof kSizes[0];
    std::vector<fs::path> devices;
    std::vector<Run> firstFills;
    std::vector<std::vector<double>> seconds(kCount);
    std::vector<long> peaks(kCount, 0);
    bool failed = false;
    // Devices and first fills are added in the order of kSizes, so one index serves all the arrays
    // below. The folders stay in place, and the rounds then time fills after the first.
    for (int themes : kSizes) {
        auto device = MakeDevice(themes);
        auto first =
            device ? RunDriver(driver, *device, std::to_string(themes).c_str()) : std::nullopt;
        if (!first) {
            std::fprintf(stderr, "the first fill of %d themes failed\n", themes);
            failed = true;
            break;
        }
        devices.push_back(*device);
        firstFills.push_back(*first);
    }
    // A round runs each size once before any size repeats, so a slow spell of the machine is
    // shared among the sizes.
    for (int round = 0; round < kRounds && !failed; ++round)
        for (int size = 0; size < kCount && !failed; ++size) {
            auto run = RunDriver(driver, devices[size], std::to_string(kSizes[size]).c_str());
            if (!run) {
                std::fprintf(stderr, "a fill of %d themes failed\n", kSizes[size]);
                failed = true;
            } else {
                seconds[size].push_back(run->seconds);
                // The highest peak of the rounds; the first fill's is not counted in.
                peaks[size] = std::max(peaks[size], run->peakKilobytes);
            }
        }
    // Ahead of the failure check, so the collected devices go whether or not a fill failed.
    for (const auto& device : devices)
        fs::remove_all(device);
    if (failed)
        return 1;
    std::printf("Themes page fill, every archive listed, %d rounds in turns, whole processes\n",
                kRounds);
    for (int size = 0; size < kCount; ++size) {
        // These iterators point into the vector itself. Median sorts a copy, so they still hold
        // when printed.
        const auto [low, high] = std::minmax_element(seconds[size].begin(), seconds[size].end());
        const double median = Median(seconds[size]);
        std::printf("%6d themes  median %8.2f ms  (min %8.2f, max %8.2f)  peak %6ld KiB  "
                    "%7.1f us a theme  first fill %8.2f ms\n",
                    kSizes[size], median * 1e3, *low * 1e3, *high * 1e3, peaks[size],
                    median / kSizes[size] * 1e6, firstFills[size].seconds * 1e3);
    }
    // The target only decides the printed word; a "no" still exits 0.
    const double largest = Median(seconds[kCount - 1]);
    std::printf("10,000 themes within %.1f s: %s\n", kTargetSeconds,
                largest <= kTargetSeconds ? "yes" : "no");
    return 0;
}
