#pragma once
// The one pool of worker threads of the layer, for work spread over many files.
#include <cstddef>
#include <exception>
#include <functional>

namespace ce {

// The cores this process may run on: workers follow them.
unsigned WorkerThreads();

// Runs work() on `workers` new threads while lead() runs on the calling thread, and returns
// only once every one of them has ended: the threads always join. The first exception any of
// them throws, or a thread that cannot be started, calls stop() once so that the others end
// soon, and is returned to the calling thread; null when all of them ended normally. stop()
// must not throw.
std::exception_ptr RunWorkers(std::size_t workers, const std::function<void()>& work,
                              const std::function<void()>& lead, const std::function<void()>& stop);

} // namespace ce
