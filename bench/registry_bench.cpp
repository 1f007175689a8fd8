// The registry's cost as the size of registry.reg grows: the game's start and a switch of the
// Today items on a device whose registry holds 10 keys and one holding 20,000, each run as a
// whole process (registry_bench_driver), in turns. Prints figures only.
#include "bench/whole_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 15;
constexpr int kTodayItems = 8;
// The highest ratio of the median at 20,000 keys to the median at 10 that still counts as met.
constexpr double kTarget = 1.5;
constexpr const char* kWorkloads[] = {"game-start", "today-switch"};

// Keys of one value each, as a device's registry grows them, then the Today items the
// customizer switches.
std::string RegistryOf(int keys) {
    std::string text = "REGEDIT4\n\n";
    for (int i = 0; i < keys; ++i)
        text +=
            "[HKEY_LOCAL_MACHINE\\Software\\K" + std::to_string(i) + "]\n\"V\"=dword:00000001\n\n";
    // The Today keys stand behind all the filler keys in the file.
    text += "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n\"Date\"=dword:00000001\n\n";
    for (int i = 0; i < kTodayItems; ++i)
        text += "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Item" + std::to_string(i) +
                "]\n\"Enabled\"=dword:00000001\n\n";
    return text;
}

std::optional<fs::path> MakeDevice(int keys) {
    std::string pattern = (fs::temp_directory_path() / "registry-bench-XXXXXX").string();
    // mkdtemp writes the name it chose into pattern itself, which is the device's path from here
    // on.
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    fs::create_directories(fs::path(pattern) / "Windows");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before a driver starts.
    std::ofstream(fs::path(pattern) / "Windows/HTCHomeSettings.xml") << "<HTCHome/>\n";
    std::ofstream(fs::path(pattern) / "registry.reg", std::ios::binary) << RegistryOf(keys);
    return fs::path(pattern);
}

struct Figures {
    std::vector<double> seconds;
    long peakKilobytes = 0;
};

// baseline is the median of the same workload at 10 keys, in seconds, so the row for 10 keys
// itself shows 1.00x.
void PrintRow(int keys, const char* workload, const Figures& figures, double baseline) {
    // These are iterators into seconds, which must not be empty; main prints rows only when no run
    // has failed.
    const auto [low, high] = std::minmax_element(figures.seconds.begin(), figures.seconds.end());
    const double median = Median(figures.seconds);
    std::printf("%7d keys  %-13s median %7.2f ms  (min %7.2f, max %7.2f)  peak %6ld KiB  "
                "%5.2fx of 10 keys\n",
                keys, workload, median * 1e3, *low * 1e3, *high * 1e3, figures.peakKilobytes,
                median / baseline);
}

} // namespace

int main(int, char** argv) {
    // The driver is looked for in the folder of this program's own path.
    const fs::path driver = fs::path(argv[0]).parent_path() / "registry_bench_driver";
    const int sizes[] = {10, 20000};
    std::vector<fs::path> devices;
    for (int keys : sizes) {
        auto device = MakeDevice(keys);
        if (!device) {
            std::fprintf(stderr, "cannot make a device of %d keys\n", keys);
            return 1;
        }
        devices.push_back(*device);
    }
    // The first start of the game registers its file type; the rounds time later starts.
    Figures figures[2][2];
    bool failed = false;
    // Round -1 runs everything once without recording it, so each pair of size and workload runs
    // 16 times and keeps 15 figures. Both sizes run within every round, so a slow drift of the
    // machine touches both. A failure ends the rounds only after the current one is through.
    for (int round = -1; round < kRounds && !failed; ++round)
        for (int size = 0; size < 2; ++size)
            for (int workload = 0; workload < 2; ++workload) {
                // The devices are kept from round to round, so a run meets the registry as the
                // runs before it left it.
                auto run = RunDriver(driver, devices[size], kWorkloads[workload]);
                if (!run) {
                    std::fprintf(stderr, "%s failed on %d keys\n", kWorkloads[workload],
                                 sizes[size]);
                    failed = true;
                } else if (round >= 0) {
                    figures[size][workload].seconds.push_back(run->seconds);
                    figures[size][workload].peakKilobytes =
                        std::max(figures[size][workload].peakKilobytes, run->peakKilobytes);
                }
            }
    // Comes before the test of failed, so the temporary devices are removed after a failed run
    // too.
    for (const auto& device : devices)
        fs::remove_all(device);
    if (failed)
        return 1;
    std::printf("registry.reg of 10 and 20,000 keys, %d rounds in turns, whole processes\n",
                kRounds);
    bool met = true;
    for (int workload = 0; workload < 2; ++workload) {
        // Index 0 is the device of 10 keys, in the order of sizes.
        const double baseline = Median(figures[0][workload].seconds);
        for (int size = 0; size < 2; ++size)
            PrintRow(sizes[size], kWorkloads[workload], figures[size][workload], baseline);
        // Both workloads have to keep the target: with a baseline of 10 ms, the median at 20,000
        // keys may be up to 15 ms.
        met = met && Median(figures[1][workload].seconds) <= kTarget * baseline;
    }
    std::printf("20,000 keys within %.1fx of 10 keys: %s\n", kTarget, met ? "yes" : "no");
    // A missed target is only printed and still exits 0; the exit status 1 is for devices that
    // could not be made and runs that failed.
    return 0;
}
