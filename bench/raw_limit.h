/*
 * Counts the cores the process may run on and writes a buffer out in full, going on after partial
 * writes.
 */
#pragma once
// What the two raw-limit programs share.
#include <sched.h>
#include <unistd.h>

#include <cstddef>

// Follows the affinity mask, so a run under taskset counts only the cores it was given.
inline unsigned Cores() {
    cpu_set_t cores;
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? unsigned(CPU_COUNT(&cores)) : 1;
}

inline bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t wrote = ::write(fd, at, size);
        if (wrote <= 0)
            return false;
        at += wrote;
        size -= std::size_t(wrote);
    }
    return true;
}
