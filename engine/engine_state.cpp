/*
 * Holds the engine's global state, settles its defaults at the first read of a setting, and
 * implements the device lock with flock on a descriptor of its own.
 */
#include "engine/engine_state.h"

#include "platform/files.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

EngineState g_engine;

namespace {

const EngineState& Started() {
    if (g_engine.start == EngineStart::NotYet)
        g_engine.start = EngineStart::AsTheCustomizer;
    return g_engine;
}

} // namespace

const std::wstring& EngineInstallDirectory() {
    return Started().installDirectory;
}

bool EngineShowsProgressDialog() {
    return Started().showProgressDialog;
}

bool DeviceLock::TryTake(const std::wstring& lockFile) {
    if (m_fd >= 0)
        return true;
    std::FILE* file = ce::OpenFile(lockFile, "a");
    if (!file)
        return false;
    // The descriptor outlives the stream, which only opened the device file for it.
    int fd = ::fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
    }
    m_fd = fd;
    return m_fd >= 0;
}

// Closing the descriptor drops the lock; the lock file itself stays.
void DeviceLock::Release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
