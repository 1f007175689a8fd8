/*
 * Sizes a pool by the cores the process may use, and runs work beside a lead, gathering failures
 * from both into one result.
 */
#include "platform/worker_pool.h"

#include <algorithm>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace ce {

unsigned WorkerThreads() {
    cpu_set_t cores;
    // This also fails where the kernel's core mask is larger than cpu_set_t; one worker is then
    // the fallback.
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return unsigned(std::max(1, CPU_COUNT(&cores)));
}

std::exception_ptr RunWorkers(std::size_t workers, const std::function<void()>& work,
                              const std::function<void()>& lead,
                              const std::function<void()>& stop) {
    std::mutex mutex;
    std::exception_ptr first;
    const auto fail = [&](std::exception_ptr error) {
        // Held through stop() as well, so of two simultaneous failures one is kept and the other
        // returns without a second stop().
        std::lock_guard lock(mutex);
        if (first)
            return;
        first = error;
        stop();
    };
    const auto guarded = [&](const std::function<void()>& part) {
        // An exception leaving a std::thread's function would terminate the process.
        try {
            part();
        } catch (...) {
            fail(std::current_exception());
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(workers);
        for (std::size_t i = 0; i < workers; ++i)
            threads.emplace_back(guarded, std::cref(work));
    } catch (...) {
        fail(std::current_exception());
    }
    // Also after a failed start: the threads started must be joined, and stop() has told the
    // lead to end.
    guarded(lead);
    for (auto& thread : threads)
        thread.join();
    // Needs no lock: after the joins no other thread can write it.
    return first;
}

} // namespace ce
