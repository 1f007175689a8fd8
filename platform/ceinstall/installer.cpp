#include "platform/ceinstall/installer.h"

#include "platform/ceinstall/package.h"
#include "platform/ceinstall/setup_module.h"
#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledListName = "installed.list";

std::wstring InstallerFolder() {
    return ce::GetWindowsFolder() + L"\\AppMgr";
}

std::wstring RecordFolderOf(const std::wstring& packageName) {
    return InstallerFolder() + L"\\" + packageName;
}

std::wstring RecordFile(const std::wstring& recordFolder, const fs::path& name) {
    return recordFolder + L"\\" + name.wstring();
}

std::wstring DevicePathBelow(const std::wstring& folder, const fs::path& relative) {
    std::wstring path = folder;
    for (const auto& part : relative)
        path += L"\\" + part.wstring();
    return path;
}

bool IsFolder(const std::wstring& devicePath) {
    ce::DWORD attributes = ce::GetFileAttributes(devicePath);
    return attributes != ce::INVALID_FILE_ATTRIBUTES && (attributes & ce::FILE_ATTRIBUTE_DIRECTORY);
}

// Creates every missing folder of a device path, one level at a time; returns those created.
std::vector<std::wstring> CreateFolderChain(const std::wstring& folder) {
    std::vector<std::wstring> created;
    std::wstring path;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos)
            end = folder.size();
        if (end > start) {
            path += L"\\" + folder.substr(start, end - start);
            if (!IsFolder(path) && ce::CreateDirectory(path))
                created.push_back(path);
        }
        start = end + 1;
    }
    return created;
}

void RemoveFile(const std::wstring& path) {
    ce::SetFileAttributes(path, ce::FILE_ATTRIBUTE_NORMAL);
    ce::DeleteFile(path);
}

// Deepest first, so that each folder is empty when its turn comes.
void RemoveFolders(const std::vector<std::wstring>& folders) {
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        ce::RemoveDirectory(*it);
}

// One installer at a time on a device: an exclusive lock on the installer's folder, held for a
// whole install or removal with its hooks, and let go however the process ends.
class InstallerLock : public ce::ExclusiveFileLock {
public:
    explicit InstallerLock(const std::wstring& folder) : ExclusiveFileLock(OpenFolder(folder)) {}

private:
    static int OpenFolder(const std::wstring& folder) {
        auto host = ce::HostPathOf(folder);
        return host ? ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    }
};

struct PackageFile {
    fs::path source;
    std::wstring target;
};

// What a package puts on the device: its folders, each after its parent, and its files; the
// manifest and the setup module stay with the installer's record.
struct InstallPlan {
    std::vector<std::wstring> folders;
    std::vector<PackageFile> files;
};

InstallPlan PlanInstall(const fs::path& packageFolder, const PackageManifest& manifest) {
    InstallPlan plan;
    for (auto it = fs::recursive_directory_iterator(packageFolder);
         it != fs::recursive_directory_iterator(); ++it) {
        fs::path relative = fs::relative(it->path(), packageFolder);
        if (relative == kManifestFileName || relative == manifest.setupModule)
            continue;
        std::wstring target = DevicePathBelow(manifest.installDir, relative);
        if (it->is_directory())
            plan.folders.push_back(target);
        else
            plan.files.push_back({it->path(), target});
    }
    return plan;
}

// Why the install cannot put a file at target, or nothing. A program cannot be written while
// it runs (the kernel answers ETXTBSY), so one that runs is found before anything is copied.
std::string WhyNotReplaceable(const std::wstring& target) {
    auto host = ce::HostPathOf(target);
    if (!host)
        return "is outside the device";
    ce::DWORD attributes = ce::GetFileAttributes(target);
    if (attributes == ce::INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & ce::FILE_ATTRIBUTE_DIRECTORY)
        return "is a folder";
    if (attributes & ce::FILE_ATTRIBUTE_READONLY)
        return "is read-only";
    int fd = ::open(host->c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return errno == ETXTBSY ? "is a program that is running" : "cannot be written";
}

std::string ProblemWithTargets(const InstallPlan& plan) {
    for (const auto& folder : plan.folders) {
        ce::DWORD attributes = ce::GetFileAttributes(folder);
        if (attributes != ce::INVALID_FILE_ATTRIBUTES &&
            !(attributes & ce::FILE_ATTRIBUTE_DIRECTORY))
            return ce::ToUtf8Text(folder) + " cannot become a folder: it is a file";
    }
    for (const auto& file : plan.files) {
        if (std::string why = WhyNotReplaceable(file.target); !why.empty())
            return ce::ToUtf8Text(file.target) + " cannot be replaced: it " + why;
    }
    return {};
}

// The copy keeps the source's permissions: a read-only file of the package installs read-only.
bool StageCopy(ce::StagedFiles& staged, const fs::path& source, const std::wstring& target) {
    std::ifstream in(source, std::ios::binary);
    struct stat status {};
    int fd = in && ::stat(source.c_str(), &status) == 0 ? staged.Stage(target) : -1;
    if (fd < 0)
        return false;
    bool ok = true;
    std::vector<char> block(1 << 16);
    while (ok && in) {
        in.read(block.data(), std::streamsize(block.size()));
        ok = ce::WriteAll(fd, std::string_view(block.data(), std::size_t(in.gcount())));
    }
    ok = ok && in.eof() && ::fchmod(fd, status.st_mode & 07777) == 0;
    return ::close(fd) == 0 && ok;
}

std::string InstalledListText(const std::vector<std::wstring>& paths) {
    std::string text;
    for (const auto& path : paths)
        text += ce::ToUtf8Text(path) + "\n";
    return text;
}

std::vector<std::wstring> ReadInstalledList(const std::wstring& recordFolder) {
    std::vector<std::wstring> paths;
    auto host = ce::HostPathOf(RecordFile(recordFolder, kInstalledListName));
    if (!host)
        return paths;
    std::ifstream in(*host);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            paths.push_back(ce::FromUtf8Text(line));
    return paths;
}

// Everything goes in one batch: the package's files, then the record with its manifest last,
// since the manifest is what marks the package as installed. Until the batch commits the device
// holds only new empty folders, which a failure removes again.
InstallReport CopyAndRecord(const fs::path& packageFolder, const PackageManifest& manifest,
                            const InstallPlan& plan) {
    std::wstring record = RecordFolderOf(manifest.name);
    std::vector<std::wstring> created = CreateFolderChain(manifest.installDir);
    // Folders first, each after its parent, then the files: removal walks the list backwards.
    std::vector<std::wstring> installed = created;
    if (installed.empty() || installed.back() != manifest.installDir)
        installed.push_back(manifest.installDir);
    installed.insert(installed.end(), plan.folders.begin(), plan.folders.end());
    for (const auto& folder : plan.folders)
        if (!IsFolder(folder) && ce::CreateDirectory(folder))
            created.push_back(folder);
    for (const auto& folder : CreateFolderChain(record))
        created.push_back(folder);

    std::vector<PackageFile> copies = plan.files;
    if (!manifest.setupModule.empty())
        copies.push_back(
            {packageFolder / manifest.setupModule, RecordFile(record, manifest.setupModule)});
    for (const auto& file : plan.files)
        installed.push_back(file.target);
    std::vector<std::wstring> targets = {RecordFile(record, kInstalledListName),
                                         RecordFile(record, kManifestFileName)};
    for (const auto& file : copies)
        targets.push_back(file.target);
    std::vector<std::wstring> newFiles;
    std::copy_if(targets.begin(), targets.end(), std::back_inserter(newFiles),
                 [](const std::wstring& target) {
                     return ce::GetFileAttributes(target) == ce::INVALID_FILE_ATTRIBUTES;
                 });

    // What an install killed before its end left staged goes first.
    std::set<std::wstring> folders;
    for (const auto& target : targets)
        folders.insert(target.substr(0, target.rfind(L'\\')));
    for (const auto& folder : folders)
        ce::RemoveLeftTemporaryFiles(folder);

    ce::StagedFiles staged;
    bool ok = std::all_of(copies.begin(), copies.end(), [&](const PackageFile& file) {
        return StageCopy(staged, file.source, file.target);
    });
    ok = ok && staged.Stage(targets[0], InstalledListText(installed)) &&
         StageCopy(staged, packageFolder / kManifestFileName, targets[1]) && staged.Commit();
    if (ok)
        return {InstallOutcome::Done, {}};
    staged.Discard();
    // A commit cut short may have put some of the files in place already.
    for (const auto& file : newFiles)
        RemoveFile(file);
    RemoveFolders(created);
    return {InstallOutcome::Failed, "cannot copy the package into the device (is it full?)"};
}

} // namespace

InstallReport InstallPackage(const fs::path& packageFolder) {
    std::string problem;
    auto manifest = ReadManifest(packageFolder, problem);
    if (!manifest)
        return {InstallOutcome::Failed, problem};
    CreateFolderChain(InstallerFolder());
    InstallerLock lock(InstallerFolder());
    if (!lock.held())
        return {InstallOutcome::Failed, "cannot take the device's installer lock"};

    fs::path moduleFile =
        manifest->setupModule.empty() ? fs::path() : packageFolder / manifest->setupModule;
    SetupModule module(moduleFile);
    if (!module.loaded())
        return {InstallOutcome::Failed, "cannot load the setup module: " + module.error()};
    InstallPlan plan = PlanInstall(packageFolder, *manifest);
    if (problem = ProblemWithTargets(plan); !problem.empty())
        return {InstallOutcome::Failed, problem};

    bool previouslyInstalled = IsFolder(manifest->installDir);
    if (module.InstallInit(previouslyInstalled, manifest->installDir) != codeINSTALL_INIT_CONTINUE)
        return {InstallOutcome::Cancelled, "the setup module cancelled the installation"};
    InstallReport report = CopyAndRecord(packageFolder, *manifest, plan);
    if (report.outcome == InstallOutcome::Done)
        module.InstallExit(manifest->installDir);
    return report;
}

InstallReport UninstallPackage(const std::wstring& packageName) {
    if (std::string problem = ProblemWithPackageName(packageName); !problem.empty())
        return {InstallOutcome::Failed, problem};
    // Nothing was ever installed on a device without the installer's folder.
    InstallerLock lock(InstallerFolder());
    std::wstring record = RecordFolderOf(packageName);
    auto recordHost = ce::HostPathOf(record);
    std::string problem = "no record";
    auto manifest = lock.held() && recordHost ? ReadManifest(*recordHost, problem) : std::nullopt;
    if (!manifest)
        return {InstallOutcome::Failed,
                "the package \"" + ce::ToUtf8Text(packageName) + "\" is not installed: " + problem};

    std::vector<std::wstring> installed = ReadInstalledList(record);
    {
        SetupModule module(manifest->setupModule.empty() ? fs::path()
                                                         : *recordHost / manifest->setupModule);
        if (!module.loaded())
            return {InstallOutcome::Failed, "cannot load the setup module: " + module.error()};
        if (module.UninstallInit(manifest->installDir) != codeUNINSTALL_INIT_CONTINUE)
            return {InstallOutcome::Cancelled, "the setup module cancelled the removal"};

        // Only what was installed goes; a folder the user still keeps files in stays.
        for (auto it = installed.rbegin(); it != installed.rend(); ++it) {
            if (IsFolder(*it))
                ce::RemoveDirectory(*it);
            else
                RemoveFile(*it);
        }
        module.UninstallExit();
    }
    // The manifest first: without it the package no longer counts as installed.
    RemoveFile(RecordFile(record, kManifestFileName));
    for (const auto& file : ce::FindFiles(record + L"\\*"))
        RemoveFile(record + L"\\" + file.name);
    ce::RemoveDirectory(record);
    return {InstallOutcome::Done, {}};
}
