#pragma once
// One installer at a time on a device: an exclusive lock on the installer's folder, held for a
// whole install or removal with its hooks, and let go however the process ends.
#include "platform/device_path.h"
#include "platform/host_files.h"

#include <fcntl.h>
#include <string>

class InstallerLock : public ce::ExclusiveFileLock {
public:
    explicit InstallerLock(const std::wstring& folder) : ExclusiveFileLock(OpenFolder(folder)) {}

private:
    static int OpenFolder(const std::wstring& folder) {
        auto host = ce::HostPathOf(folder);
        return host ? ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    }
};
