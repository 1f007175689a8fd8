#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

// Work that runs until it is stopped: a thrower that ended the others without stop() would
// leave them waiting, and the test would hang instead of passing.
struct StoppableWork {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    std::atomic<int> stops = 0, ended = 0;

    void WaitForStop() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped; });
        ++ended;
    }
    void Stop() {
        ++stops;
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
};

TEST(WorkerPool, TheFirstExceptionStopsTheOthersAndReachesTheCaller) {
    for (bool leadThrows : {false, true}) {
        SCOPED_TRACE(leadThrows);
        StoppableWork state;
        std::atomic<int> started = 0;
        const auto work = [&] {
            if (!leadThrows && started++ == 3)
                throw std::runtime_error("worker");
            state.WaitForStop();
        };
        const auto lead = [&] {
            if (leadThrows)
                throw std::runtime_error("lead");
            state.WaitForStop();
        };
        std::exception_ptr error = ce::RunWorkers(8, work, lead, [&] { state.Stop(); });
        ASSERT_TRUE(error);
        try {
            std::rethrow_exception(error);
        } catch (const std::runtime_error& thrown) {
            EXPECT_STREQ(thrown.what(), leadThrows ? "lead" : "worker");
        }
        EXPECT_EQ(state.stops, 1);
        // Every part that did not throw ran to its end before the call returned.
        EXPECT_EQ(state.ended, 8);
    }
}

TEST(WorkerPool, WorkThatEndsNormallyGivesNoError) {
    std::atomic<int> ran = 0;
    EXPECT_FALSE(ce::RunWorkers(
        4, [&] { ++ran; }, [&] { ++ran; }, [] { FAIL() << "stopped"; }));
    EXPECT_EQ(ran, 5);
}

} // namespace
