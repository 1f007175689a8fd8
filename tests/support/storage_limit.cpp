#include "tests/support/storage_limit.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int RunWithFileSizeLimit(off_t limit, const std::function<int()>& work) {
    // Output still buffered would otherwise be written twice, by the child as well.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const rlimit size{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
            std::abort();
        _exit(work());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(off_t limit) {
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    m_before = size.rlim_cur;
    m_signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so that it can be raised again.
    size.rlim_cur = rlim_t(limit);
    if (setrlimit(RLIMIT_FSIZE, &size) != 0)
        std::abort();
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = m_before;
    setrlimit(RLIMIT_FSIZE, &size);
    std::signal(SIGXFSZ, m_signalBefore);
}
