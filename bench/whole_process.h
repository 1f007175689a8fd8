#pragma once
// A benchmark's driver timed as a whole process on a device root, start and exit included.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Run {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs the driver with one argument on the device; nothing when it fails.
inline std::optional<Run> RunDriver(const std::filesystem::path& driver,
                                    const std::filesystem::path& root, const char* argument) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("CE_DEVICE_ROOT", root.c_str(), 1);
        execl(driver.c_str(), driver.c_str(), argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return Run{elapsed.count(), usage.ru_maxrss};
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
