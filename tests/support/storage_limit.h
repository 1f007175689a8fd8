#pragma once
// Full storage without root: a child process whose files cannot grow past a limit.
#include <functional>
#include <sys/resource.h>
#include <sys/types.h>

// Runs work in a child process in which no file can grow past limit bytes: a write beyond it
// fails part-way with EFBIG (SIGXFSZ is ignored), as on a full storage card. Gives the value
// work returned as the child's exit code (a bool: 1 for true, 0 for false), or -1 when the
// child did not exit normally.
int RunWithFileSizeLimit(off_t limit, const std::function<int()>& work);

// Full storage in this process while it lives: no file can grow past limit bytes, and a
// write beyond it fails with EFBIG. For code that must run here, such as windows under test.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(off_t limit);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlim_t m_before;
    void (*m_signalBefore)(int);
};

// A card too full for any settings file: every write of one fails part-way.
constexpr off_t kFullCard = 16;
