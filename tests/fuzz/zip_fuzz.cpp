// ZIP reading and extraction: every entry of the archive is read and extracted into the
// device under its own name. Nothing may land outside the device, a failed extraction leaves
// its target as it was, and an extracted file holds the size its entry declares.
#include "platform/device_path.h"
#include "platform/zip/archive_kit.h"
#include "tests/fuzz/fuzz_support.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

FuzzDevice& Device() {
    static FuzzDevice device;
    return device;
}

struct Target {
    bool exists = false;
    bool folder = false;
    std::string bytes;

    bool operator==(const Target&) const = default;
};

Target TargetAt(const std::wstring& devicePath) {
    std::optional<fs::path> host = ce::HostPathOf(devicePath);
    std::error_code error;
    const fs::file_status status = host ? fs::symlink_status(*host, error) : fs::file_status();
    Target target{fs::exists(status), fs::is_directory(status), {}};
    if (fs::is_regular_file(status)) {
        std::ifstream in(*host, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        target.bytes = bytes.str();
    }
    return target;
}

void ExtractEntry(ce::ArchiveHandle archive, int index) {
    ce::ArchiveItem item;
    ce::GetArchiveItem(archive, index, item);
    const std::wstring target = L"\\out\\" + (item.name.empty() ? L"unnamed" : item.name);
    const Target before = TargetAt(target);
    const ce::ArchiveResult result = ce::ExtractArchiveItem(archive, index, target);
    const Target after = TargetAt(target);
    if (result != ce::ARCHIVE_OK) {
        Require(after == before, "a failed extraction leaves its target as it was");
        return;
    }
    Require(after.exists, "an extracted entry is there");
    if (!after.folder)
        Require(static_cast<std::int64_t>(after.bytes.size()) == item.uncompressedSize,
                "an extracted file holds the size its entry declares");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzDevice& device = Device();
    device.Clear();
    device.WriteFile(L"\\in.zip", {data, size});
    if (ce::ArchiveHandle archive = ce::OpenArchiveForReading(L"\\in.zip")) {
        ce::ArchiveItem count;
        ce::GetArchiveItem(archive, -1, count);
        for (int i = 0; i < count.index; ++i)
            ExtractEntry(archive, i);
        ce::CloseArchiveReader(archive);
    }
    device.RequireNothingOutside();
    return 0;
}
