// A whole package through install and uninstall, on a device where another package is already
// installed. The input describes the package folder, as fields that a NUL byte ends, each led
// by a letter:
//   M<line>               a line of package.manifest
//   D<path>               a folder
//   F<path> <bytes>       a file, its bytes in the next field; R for a read-only one
//   L<path> <target>      a symbolic link, its target in the next field
//   P<path>               a FIFO
// A path's '/' separates folders; every other byte is part of a name. Whatever the package
// holds, nothing outside the device changes, the registry, a file outside every install folder
// and the other package's record survive both the install and the uninstall, an install that
// fails leaves the device as it was, and one that succeeds is removed again without leftovers.
#include "platform/ceinstall/install_folder.h"
#include "platform/ceinstall/install_record.h"
#include "platform/ceinstall/installer.h"
#include "platform/ceinstall/package.h"
#include "platform/device_path.h"
#include "platform/text.h"
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Files of the device that no package may reach: the registry at the root, and a file of the
// Windows folder, which holds no install folder.
const std::pair<const wchar_t*, const char*> kDeviceFiles[] = {
    {L"\\registry.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"Kept\"=dword:00000001\n\n"},
    {L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>\n"},
    {L"\\Windows\\canary.txt", "must stay"},
};

const std::wstring kOtherRecord = L"\\Windows\\AppMgr\\Other";

// libFuzzer's timer can interrupt a copy of the harness's own, which is then made again.
void Copy(const fs::path& from, const fs::path& to, fs::copy_options options) {
    std::error_code error;
    do
        fs::copy(from, to, options | fs::copy_options::overwrite_existing, error);
    while (error == std::errc::interrupted);
    Require(!error, "the harness copies its own files");
}

struct Setup {
    FuzzDevice device;
    fs::path package = device.outside() / "package";
    fs::path installed = device.outside() / "installed-device"; // the device to start from

    Setup() {
        const fs::path other = device.outside() / "other-package";
        fs::create_directories(other / "data");
        std::ofstream(other / "package.manifest")
            << "Name=Other\nInstallDir=\\Program Files\\Other\nSetupModule=stub.so\n";
        std::ofstream(other / "other.txt") << "the other package's";
        std::ofstream(other / "data" / "table.txt") << "its table";
        Copy(SETUP_STUB_MODULE, other / "stub.so", fs::copy_options::none);
        for (const auto& [path, bytes] : kDeviceFiles)
            device.WriteFile(path, bytes);
        Require(InstallPackage(other).outcome == InstallOutcome::Done,
                "the other package installs");
        Copy(device.root(), installed, fs::copy_options::recursive);
    }
};

Setup& Fixture() {
    static Setup setup;
    return setup;
}

std::vector<std::string_view> Fields(std::string_view input) {
    std::vector<std::string_view> fields;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        fields.push_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return fields;
}

// The host path of a package path, or nothing when it names nothing or would pass through a
// link: the harness itself must never write outside the package.
std::optional<fs::path> PackagePath(const fs::path& package, std::string_view path) {
    fs::path host = package;
    bool named = false;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        const std::string part(path.substr(0, end));
        path.remove_prefix(std::min(end + 1, path.size()));
        if (part.empty() || part == "." || part == "..")
            continue;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(host, error)))
            return std::nullopt;
        host /= part;
        named = true;
    }
    std::error_code error;
    if (!named || fs::is_symlink(fs::symlink_status(host, error)))
        return std::nullopt;
    fs::create_directories(host.parent_path(), error);
    return error ? std::nullopt : std::optional(host);
}

void WritePackageFile(const fs::path& file, std::string_view bytes, bool readOnly) {
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
               readOnly ? 0444 : 0644);
    if (fd < 0)
        return;
    if (::write(fd, bytes.data(), bytes.size()) < 0)
        Require(false, "the harness writes the package");
    ::close(fd);
}

void BuildPackage(const fs::path& package, std::string_view input) {
    std::error_code error;
    fs::remove_all(package, error);
    fs::create_directories(package);
    Copy(SETUP_STUB_MODULE, package / "stub.so", fs::copy_options::none);
    std::string manifest;
    const std::vector<std::string_view> fields = Fields(input);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const char kind = fields[i].empty() ? ' ' : fields[i][0];
        const std::string_view rest = fields[i].substr(std::min<std::size_t>(1, fields[i].size()));
        const bool takesNext = kind == 'F' || kind == 'R' || kind == 'L';
        const std::string_view next = takesNext && i + 1 < fields.size() ? fields[++i] : "";
        if (kind == 'M') {
            manifest.append(rest).append("\n");
            continue;
        }
        const auto path = PackagePath(package, rest);
        if (!path)
            continue;
        if (kind == 'D')
            fs::create_directory(*path, error);
        else if (kind == 'F' || kind == 'R')
            WritePackageFile(*path, next, kind == 'R');
        else if (kind == 'L')
            fs::create_symlink(std::string(next), *path, error);
        else if (kind == 'P')
            ::mkfifo(path->c_str(), 0644);
    }
    // A FIFO the input put in the manifest's place stays one.
    WritePackageFile(package / kManifestFileName, manifest, false);
}

// The snapshot of the device root without what lies in the folders, host paths below the root.
FolderSnapshot Without(FolderSnapshot snapshot, const fs::path& root,
                       const std::vector<fs::path>& folders) {
    for (const auto& folder : folders) {
        const std::string inside = folder.lexically_relative(root).string();
        std::erase_if(snapshot, [&](const auto& entry) {
            return entry.first == inside || entry.first.starts_with(inside + "/");
        });
    }
    return snapshot;
}

void RequireKept(const Setup& setup, const FolderSnapshot& otherRecord, bool otherPackage) {
    setup.device.RequireNothingOutside();
    for (const auto& [path, bytes] : kDeviceFiles)
        Require(setup.device.ReadFile(path) == bytes, "the device's own files stay as they were");
    if (!otherPackage)
        Require(SnapshotOf(setup.device.Host(kOtherRecord)) == otherRecord,
                "the other package's record stays as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Fixture();
    BuildPackage(setup.package, std::string_view(reinterpret_cast<const char*>(data), size));
    setup.device.KeepOutside();
    setup.device.Clear();
    Copy(setup.installed, setup.device.root(), fs::copy_options::recursive);
    const FolderSnapshot before = SnapshotOf(setup.device.root());
    const FolderSnapshot otherRecord = SnapshotOf(setup.device.Host(kOtherRecord));
    // The package's install folder and record, taken before the install, while each has the
    // spelling the install will give it.
    std::vector<fs::path> packageFolders;

    std::string problem;
    const std::optional<PackageManifest> manifest = ReadManifest(setup.package, problem);
    // A package of the same name is the other package installed again: its record may change.
    const bool otherPackage = manifest && ce::FoldCase(manifest->name) == L"other";
    for (const auto& folder :
         manifest ? std::vector{manifest->installDir, RecordFolderOf(manifest->name)}
                  : std::vector<std::wstring>{})
        if (auto host = ce::HostPathOf(folder))
            packageFolders.push_back(*host);
    const InstallReport installed = InstallPackage(setup.package);
    RequireKept(setup, otherRecord, otherPackage);
    if (installed.outcome != InstallOutcome::Done) {
        Require(SnapshotOf(setup.device.root()) == before, "a refused install writes nothing");
        return 0;
    }
    Require(manifest.has_value(), "only a manifest that reads installs");

    const InstallReport removed = UninstallPackage(manifest->name);
    RequireKept(setup, otherRecord, otherPackage);
    Require(removed.outcome == InstallOutcome::Done, "an installed package can be removed");
    // What the package shares with the other package's folder may go with it, and the record
    // of a package of the same name with its own; nothing else changes, and nothing is left.
    const fs::path& root = setup.device.root();
    Require(Without(SnapshotOf(root), root, packageFolders) ==
                Without(before, root, packageFolders),
            "removal leaves what lies outside the install folder as it was");
    for (const auto& entry : SnapshotOf(setup.device.root()))
        Require(before.contains(entry.first), "removal leaves nothing behind");
    if (!otherPackage)
        Require(UninstallPackage(L"Other").outcome == InstallOutcome::Done,
                "the other package can still be removed");
    return 0;
}
