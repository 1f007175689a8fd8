#pragma once
// Host-path file work shared by the platform layer's own parts (files, registry, archive kit);
// the programs use the device paths of files.h.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace ce {

// A new empty file beside target, open for writing, under a name that marks it as a temporary
// of this process (see RemoveLeftTemporaryFiles). Created with mode 0666 so the umask decides,
// as for any file the programs create.
struct HostTemporary {
    int fd = -1; // -1 when it could not be created
    std::filesystem::path path;
};
HostTemporary CreateTemporaryBeside(const std::filesystem::path& target);

// open(2) for a device file, which may only be a regular file: opened without waiting (a FIFO
// with no writer, a device node), then refused with -1 and errno EINVAL when it is a FIFO,
// socket or device node, or EISDIR when it is a folder. The descriptor given blocks as usual.
// status, when given, receives the file's.
int OpenRegularFile(const std::filesystem::path& host, int flags, struct stat* status = nullptr);

// Every byte of a regular file, opened as OpenRegularFile opens it; nothing when it is no
// regular file or cannot be read to its end.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& host);

// Removes what a durable replace or a batch of a process no longer running left in folder.
void RemoveLeftHostTemporaries(const std::filesystem::path& folder);

// Writes a temporary file beside target through write (handed its open descriptor), flushes
// it to storage, renames it over target and flushes the folder. The new file takes mode when
// given, else the permissions of the file it replaces (a new file: the umask's). When write or
// any step fails the result is false, target is as it was and the temporary is gone; only a
// failed flush of the folder comes after the rename and leaves the new file in place.
bool ReplaceHostFile(const std::filesystem::path& target, const std::function<bool(int fd)>& write,
                     std::optional<mode_t> mode = std::nullopt);

// rename and unlink for the layer's own files, with its folder listings kept true.
bool RenameHostFile(const std::filesystem::path& from, const std::filesystem::path& to);
bool RemoveHostFile(const std::filesystem::path& path);

// Every byte, retrying short writes; false on the first error (full storage, file too large).
bool WriteAll(int fd, std::string_view bytes);
// The pieces one after the other, handed to the kernel together.
bool WriteAll(int fd, std::span<const std::string_view> pieces);

// An exclusive lock on the open file fd, which it owns: waited for, held for the object's
// lifetime, and let go however the process ends. Not held when fd is -1 or the lock fails.
class ExclusiveFileLock {
public:
    explicit ExclusiveFileLock(int fd);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A rename or removal in folder reaches storage only once the folder itself is flushed.
bool SyncFolder(const std::filesystem::path& folder);

} // namespace ce
