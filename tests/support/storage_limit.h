#pragma once
// Full storage without root: a child process whose files cannot grow past a limit.
#include <filesystem>
#include <functional>
#include <string>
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

// Sections of REGEDIT4 text, about bytes long, under HKEY_LOCAL_MACHINE\Software\Filler: they
// make a registry large beside the other files of a device.
std::string FillerSections(std::size_t bytes);

// Storage of its own under folder while the object lives, holding what the folder held: a
// tmpfs mounted over it, which needs root. A test then leaves as much room on it as it wants.
class ScopedStorage {
public:
    explicit ScopedStorage(std::filesystem::path folder);
    ~ScopedStorage();
    ScopedStorage(const ScopedStorage&) = delete;
    ScopedStorage& operator=(const ScopedStorage&) = delete;

    // False when the storage could not be mounted: the test cannot run here.
    bool mounted() const { return m_mounted; }
    // Room for room bytes more than the files hold now, to the page.
    void LeaveRoom(off_t room) const;

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};
