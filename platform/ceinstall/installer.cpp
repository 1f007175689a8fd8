#include "platform/ceinstall/installer.h"

#include "platform/ceinstall/install_folder.h"
#include "platform/ceinstall/install_record.h"
#include "platform/ceinstall/installer_lock.h"
#include "platform/ceinstall/package.h"
#include "platform/ceinstall/setup_module.h"
#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/text.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::wstring& devicePath) {
    ce::DWORD attributes = ce::GetFileAttributes(devicePath);
    return attributes != ce::INVALID_FILE_ATTRIBUTES && (attributes & ce::FILE_ATTRIBUTE_DIRECTORY);
}

// The folders of a device path from the top down, the path itself last.
std::vector<std::wstring> FolderChain(const std::wstring& folder) {
    std::vector<std::wstring> chain;
    std::wstring path;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos)
            end = folder.size();
        if (end > start) {
            path += L"\\" + folder.substr(start, end - start);
            chain.push_back(path);
        }
        start = end + 1;
    }
    return chain;
}

// Creates the missing folders, in order, each after its parent, adding those made to created;
// the errno of the first that could not be made, else 0.
int CreateFolders(const std::vector<std::wstring>& folders, std::vector<std::wstring>& created) {
    for (const auto& folder : folders) {
        if (IsFolder(folder))
            continue;
        if (!ce::CreateDirectory(folder))
            return errno;
        created.push_back(folder);
    }
    return 0;
}

// Deepest first, so that each folder is empty when its turn comes.
void RemoveFolders(const std::vector<std::wstring>& folders) {
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        ce::RemoveDirectory(*it);
}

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

// Why a file or folder of the package cannot be read, or nothing: opened without blocking, so
// that a FIFO among the files cannot stop the install.
std::string ProblemReading(const fs::path& source) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return {};
}

// Why an entry of the package cannot be installed, or nothing; folder tells what it is. A link
// installs as the file it leads to, as a copy does; a link to a folder is refused, since it may
// lead back into the package.
std::string ProblemWithEntry(const fs::directory_entry& entry, bool& folder) {
    std::error_code error;
    const bool link = entry.is_symlink(error);
    const fs::file_status status = entry.status(error);
    if (error)
        return error.message();
    folder = fs::is_directory(status);
    if (folder && link)
        return "it is a link to a folder";
    if (!folder && !fs::is_regular_file(status))
        return "it is not a file or a folder";
    return ProblemReading(entry.path());
}

// The package's entries with their places on the device, walked before anything is written;
// nothing, and the reason in problem, when an entry cannot be read or its name cannot be a
// device name.
std::optional<InstallPlan> PlanInstall(const fs::path& packageFolder,
                                       const PackageManifest& manifest, std::string& problem) {
    InstallPlan plan;
    std::error_code error;
    fs::recursive_directory_iterator it(packageFolder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(packageFolder);
        if (relative == kManifestFileName || relative == manifest.setupModule)
            continue;
        const std::string shown = "the package's \"" + PrintableName(relative.native()) + "\"";
        std::wstring target = manifest.installDir;
        for (const auto& part : relative) {
            if (problem = ProblemWithFileName(part.native()); !problem.empty()) {
                problem = shown + " cannot be installed: " + problem;
                return std::nullopt;
            }
            target += L"\\" + ce::FromUtf8Text(part.native());
        }
        bool folder = false;
        if (problem = ProblemWithEntry(*it, folder); !problem.empty()) {
            problem = "cannot read " + shown + ": " + problem;
            return std::nullopt;
        }
        if (folder)
            plan.folders.push_back(target);
        else
            plan.files.push_back({it->path(), target});
    }
    if (error) {
        problem = "cannot read the package folder " + PrintableName(packageFolder.native()) + ": " +
                  error.message();
        return std::nullopt;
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
    int fd = ::open(host->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return errno == ETXTBSY ? "is a program that is running" : "cannot be written";
}

// A file is written through a temporary beside it, whose name takes up to this many bytes.
constexpr std::size_t kTemporaryNameRoom = 64;

// Why a path of the plan cannot be written where it belongs, or nothing.
std::string WhyNotPlaceable(const std::wstring& path, const std::wstring& installDir) {
    auto host = ce::HostPathOf(path);
    if (!host)
        return "is outside the device";
    for (const auto& part : *host)
        if (part.native().size() > NAME_MAX)
            return "has a name too long for the device";
    if (host->native().size() + kTemporaryNameRoom >= PATH_MAX)
        return "has a path too long for the device";
    if (!installDir.empty() &&
        (!IsWithinFolder(path, installDir) || IsWithinFolder(path, InstallerFolder())))
        return "leads out of the install folder " + PrintablePath(installDir);
    return {};
}

std::string ProblemWithTargets(const InstallPlan& plan, const std::wstring& installDir,
                               const std::wstring& record) {
    std::vector<std::wstring> folders = FolderChain(installDir);
    folders.insert(folders.end(), plan.folders.begin(), plan.folders.end());
    std::vector<std::wstring> recordFolders = FolderChain(record);
    folders.insert(folders.end(), recordFolders.begin(), recordFolders.end());
    for (const auto& folder : folders) {
        // The folders above the install folder and the record's lie outside it by design.
        const bool inPackage = folder == installDir || folder.starts_with(installDir + L"\\");
        if (std::string why = WhyNotPlaceable(folder, inPackage ? installDir : L""); !why.empty())
            return PrintablePath(folder) + " cannot be created: it " + why;
        ce::DWORD attributes = ce::GetFileAttributes(folder);
        if (attributes != ce::INVALID_FILE_ATTRIBUTES &&
            !(attributes & ce::FILE_ATTRIBUTE_DIRECTORY))
            return PrintablePath(folder) + " cannot become a folder: it is a file";
    }
    for (const auto& file : plan.files) {
        std::string why = WhyNotPlaceable(file.target, installDir);
        if (why.empty())
            why = WhyNotReplaceable(file.target);
        if (!why.empty())
            return PrintablePath(file.target) + " cannot be replaced: it " + why;
    }
    return {};
}

// The reason for a change of the device that failed with error: only a full device is called
// full.
std::string WhyFailed(const std::string& what, int error) {
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return "cannot copy the package into the device (is it full?)";
    return what + ": " + std::strerror(error);
}

std::string WhyNotWritten(const std::wstring& target, int error) {
    return WhyFailed("cannot write " + PrintablePath(target), error);
}

// The copy keeps the source's permissions: a read-only file of the package installs read-only.
// Empty when it worked, else why not.
std::string StageCopy(ce::StagedFiles& staged, const fs::path& source, const std::wstring& target) {
    struct stat status {};
    const int in = ce::OpenRegularFile(source, O_RDONLY | O_CLOEXEC, &status);
    if (in < 0) {
        const bool special = errno == EINVAL || errno == EISDIR;
        return "cannot read " + PrintableName(source.native()) + ": " +
               (special ? "it is not a file" : std::strerror(errno));
    }
    std::string problem;
    const int out = staged.Stage(target);
    if (out < 0)
        problem = WhyNotWritten(target, errno);
    std::vector<char> block(1 << 16);
    while (problem.empty()) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            problem = "cannot read " + PrintableName(source.native()) + ": " + std::strerror(errno);
        else if (got == 0)
            break;
        else if (!ce::WriteAll(out, std::string_view(block.data(), std::size_t(got))))
            problem = WhyNotWritten(target, errno);
    }
    if (problem.empty() && ::fchmod(out, status.st_mode & 07777) != 0)
        problem = WhyNotWritten(target, errno);
    if (out >= 0 && ::close(out) != 0 && problem.empty())
        problem = WhyNotWritten(target, errno);
    ::close(in);
    return problem;
}

// The package's files and the record go in one batch, the manifest in a second one after it,
// since the manifest is what marks the package as installed. Until the first batch commits the
// device holds only new empty folders and the list of staging folders, which a failure removes
// again.
InstallReport CopyAndRecord(const fs::path& packageFolder, const PackageManifest& manifest,
                            const InstallPlan& plan) {
    std::wstring record = RecordFolderOf(manifest.name);
    std::vector<std::wstring> created;
    int error = CreateFolders(FolderChain(manifest.installDir), created);
    // Folders first, each after its parent, then the files: removal walks the list backwards.
    std::vector<std::wstring> installed = created;
    if (installed.empty() || installed.back() != manifest.installDir)
        installed.push_back(manifest.installDir);
    installed.insert(installed.end(), plan.folders.begin(), plan.folders.end());
    if (error == 0)
        error = CreateFolders(plan.folders, created);
    if (error == 0)
        error = CreateFolders(FolderChain(record), created);

    std::vector<PackageFile> copies = plan.files;
    if (!manifest.setupModule.empty())
        copies.push_back({packageFolder / manifest.setupModule,
                          RecordFile(record, manifest.setupModule.native())});
    for (const auto& file : plan.files)
        installed.push_back(file.target);
    std::vector<std::wstring> targets = {RecordFile(record, kInstalledListName),
                                         RecordFile(record, kManifestFileName)};
    for (const auto& file : copies)
        targets.push_back(file.target);
    std::vector<std::wstring> newFiles;
    std::set<std::wstring> folderSet;
    for (const auto& target : targets) {
        if (ce::GetFileAttributes(target) == ce::INVALID_FILE_ATTRIBUTES)
            newFiles.push_back(target);
        folderSet.insert(target.substr(0, target.rfind(L'\\')));
    }
    const std::vector<std::wstring> stagingFolders(folderSet.begin(), folderSet.end());
    const std::wstring stagingList = RecordFile(record, kStagingListName);
    const auto undo = [&](const std::string& why) {
        // A commit cut short may have put some of the files in place already.
        for (const auto& file : newFiles)
            RemoveInstalledFile(file);
        RemoveInstalledFile(stagingList);
        RemoveFolders(created);
        return InstallReport{InstallOutcome::Failed, why};
    };
    if (error != 0)
        return undo(WhyFailed("cannot create the package's folders", error));
    if (!ce::WriteFileDurably(stagingList, PathListText(stagingFolders)))
        return undo(WhyNotWritten(stagingList, errno));

    ce::StagedFiles staged;
    std::string problem;
    for (const auto& file : copies)
        if (problem.empty())
            problem = StageCopy(staged, file.source, file.target);
    if (problem.empty() && !staged.Stage(targets[0], PathListText(installed)))
        problem = WhyNotWritten(targets[0], errno);
    if (problem.empty() && !staged.Commit())
        problem = WhyNotWritten(record, errno);
    // The list of staging folders goes before the manifest comes: a kill in between leaves the
    // package not installed, to be installed again, and the manifest's temporary in the record
    // folder, which every run clears.
    if (problem.empty())
        RemoveInstalledFile(stagingList);
    if (problem.empty())
        problem = StageCopy(staged, packageFolder / kManifestFileName, targets[1]);
    if (problem.empty() && !staged.Commit())
        problem = WhyNotWritten(record, errno);
    if (!problem.empty()) {
        staged.Discard();
        return undo(problem);
    }
    return {InstallOutcome::Done, {}};
}

} // namespace

InstallReport InstallPackage(const fs::path& packageFolder) {
    std::string problem;
    auto manifest = ReadManifest(packageFolder, problem);
    if (!manifest)
        return {InstallOutcome::Failed, problem};
    auto plan = PlanInstall(packageFolder, *manifest, problem);
    if (!plan)
        return {InstallOutcome::Failed, problem};
    std::vector<std::wstring> ignored; // an installer's folder stays, as on the device
    CreateFolders(FolderChain(InstallerFolder()), ignored);
    InstallerLock lock(InstallerFolder());
    if (!lock.held())
        return {InstallOutcome::Failed, "cannot take the device's installer lock"};
    RemoveLeftInstallTemporaries();
    if (problem = ProblemWithTargets(*plan, manifest->installDir, RecordFolderOf(manifest->name));
        !problem.empty())
        return {InstallOutcome::Failed, problem};

    fs::path moduleFile =
        manifest->setupModule.empty() ? fs::path() : packageFolder / manifest->setupModule;
    SetupModule module(moduleFile);
    if (!module.loaded())
        return {InstallOutcome::Failed, "cannot load the setup module: " + module.error()};
    bool previouslyInstalled = IsFolder(manifest->installDir);
    if (module.InstallInit(previouslyInstalled, manifest->installDir) != codeINSTALL_INIT_CONTINUE)
        return {InstallOutcome::Cancelled, "the setup module cancelled the installation"};
    InstallReport report = CopyAndRecord(packageFolder, *manifest, *plan);
    if (report.outcome == InstallOutcome::Done)
        module.InstallExit(manifest->installDir);
    return report;
}
