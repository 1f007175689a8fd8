#include "tests/support/storage_limit.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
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

std::string FillerSections(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "\n[HKEY_LOCAL_MACHINE\\Software\\Filler\\K" + std::to_string(i) +
                "]\n\"Value\"=dword:00000001\n";
    return text;
}

namespace {

// Large enough for any device a test copies in before it leaves its room.
constexpr const char* kRoomToCopyIn = "size=256m";

} // namespace

ScopedStorage::ScopedStorage(std::filesystem::path folder) : m_folder(std::move(folder)) {
    const std::filesystem::path held = m_folder.string() + ".held";
    std::filesystem::rename(m_folder, held);
    std::filesystem::create_directory(m_folder);
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, kRoomToCopyIn) == 0;
    std::filesystem::copy(held, m_folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::copy_symlinks);
    std::filesystem::remove_all(held);
}

ScopedStorage::~ScopedStorage() {
    // Detached, as a file the registry still holds open would keep the storage busy.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

void ScopedStorage::LeaveRoom(off_t room) const {
    struct statvfs storage {};
    if (::statvfs(m_folder.c_str(), &storage) != 0)
        std::abort();
    const std::uint64_t used = std::uint64_t(storage.f_blocks - storage.f_bfree) * storage.f_frsize;
    const std::string size = "size=" + std::to_string(used + std::uint64_t(room));
    if (::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT, size.c_str()) != 0)
        std::abort();
}
