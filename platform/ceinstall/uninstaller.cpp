// The removal of an installed package, around its setup module's uninstall hooks. The record's
// list is the one thing it deletes by, so the list is checked whole before anything goes.
#include "platform/ceinstall/install_folder.h"
#include "platform/ceinstall/install_record.h"
#include "platform/ceinstall/installer.h"
#include "platform/ceinstall/installer_lock.h"
#include "platform/ceinstall/package.h"
#include "platform/ceinstall/setup_module.h"
#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/text.h"

#include <vector>

namespace fs = std::filesystem;

namespace {

// A line of the list as the removal treats it: a folder above the install folder, which the
// install created on the way, goes only as an empty folder.
struct ListedPath {
    std::wstring path;
    bool aboveInstallFolder = false;
};

// The list's lines checked for the removal; nothing, and the reason in problem, when one is not
// an absolute device path in the install folder or a folder above it.
std::optional<std::vector<ListedPath>> CheckedList(const std::vector<std::wstring>& lines,
                                                   const std::wstring& installDir,
                                                   std::string& problem) {
    std::vector<ListedPath> listed;
    for (const auto& line : lines) {
        const std::string shown = "the installer's record lists \"" + PrintablePath(line) + "\"";
        if (!IsAbsoluteDevicePath(line)) {
            problem = shown + ", which is not an absolute device path";
            return std::nullopt;
        }
        // Where the line leads, links and ".." followed: a link in the folder that leads out of
        // it is refused with what it leads to.
        const auto resolved = ResolveDeviceFolder(line);
        if (!resolved || *resolved == L"\\" || IsWithinFolder(*resolved, InstallerFolder())) {
            problem = shown + ", which no package may remove";
            return std::nullopt;
        }
        const bool inside = IsWithinFolder(*resolved, installDir);
        if (!inside && !IsWithinFolder(installDir, *resolved)) {
            problem = shown + ", which lies outside the package's install folder " +
                      PrintablePath(installDir);
            return std::nullopt;
        }
        listed.push_back({line, !inside});
    }
    return listed;
}

bool Exists(const std::wstring& path) {
    return ce::GetFileAttributes(path) != ce::INVALID_FILE_ATTRIBUTES;
}

// False only when a file is still there afterwards; a folder that still holds the user's files
// stays, as it should.
bool Removed(const ListedPath& listed) {
    const ce::DWORD attributes = ce::GetFileAttributes(listed.path);
    if (attributes == ce::INVALID_FILE_ATTRIBUTES)
        return true;
    const bool link = attributes & ce::FILE_ATTRIBUTE_REPARSE_POINT;
    if ((attributes & ce::FILE_ATTRIBUTE_DIRECTORY) && !link) {
        ce::RemoveDirectory(listed.path);
        return true;
    }
    if (listed.aboveInstallFolder)
        return true;
    return RemoveInstalledFile(listed.path) || !Exists(listed.path);
}

void RemoveRecord(const std::wstring& record) {
    // The manifest first: without it the package no longer counts as installed.
    RemoveInstalledFile(RecordFile(record, kManifestFileName));
    for (const auto& file : ce::FindFiles(record + L"\\*"))
        RemoveInstalledFile(record + L"\\" + file.name);
    ce::RemoveDirectory(record);
}

} // namespace

InstallReport UninstallPackage(const std::wstring& packageName) {
    if (std::string problem = ProblemWithPackageName(packageName); !problem.empty())
        return {InstallOutcome::Failed, problem};
    // Nothing was ever installed on a device without the installer's folder.
    InstallerLock lock(InstallerFolder());
    if (lock.held())
        RemoveLeftInstallTemporaries();
    std::wstring record = RecordFolderOf(packageName);
    auto recordHost = ce::HostPathOf(record);
    std::string problem = "no record";
    auto manifest = lock.held() && recordHost ? ReadManifest(*recordHost, problem) : std::nullopt;
    if (!manifest)
        return {InstallOutcome::Failed,
                "the package \"" + PrintablePath(packageName) + "\" is not installed: " + problem};
    const std::wstring list = RecordFile(record, kInstalledListName);
    auto installed = CheckedList(ReadPathList(list), manifest->installDir, problem);
    if (!installed)
        return {InstallOutcome::Failed, problem};

    std::vector<std::wstring> kept;
    std::string notRemoved;
    {
        SetupModule module(manifest->setupModule.empty() ? fs::path()
                                                         : *recordHost / manifest->setupModule);
        if (!module.loaded())
            return {InstallOutcome::Failed, "cannot load the setup module: " + module.error()};
        if (module.UninstallInit(manifest->installDir) != codeUNINSTALL_INIT_CONTINUE)
            return {InstallOutcome::Cancelled, "the setup module cancelled the removal"};

        // Only what was installed goes; a folder the user still keeps files in stays.
        for (auto it = installed->rbegin(); it != installed->rend(); ++it) {
            if (!Removed(*it))
                notRemoved += (notRemoved.empty() ? "" : ", ") + PrintablePath(it->path);
            if (Exists(it->path))
                kept.insert(kept.begin(), it->path);
        }
        module.UninstallExit();
    }
    if (!notRemoved.empty()) {
        // The record stays with what is still there, so that a later removal finishes the work.
        if (!ce::WriteFileDurably(list, PathListText(kept)))
            notRemoved += "; the installer's record could not be brought up to date";
        return {InstallOutcome::Failed, "cannot remove " + notRemoved};
    }
    RemoveRecord(record);
    if (Exists(record))
        return {InstallOutcome::Failed,
                "cannot remove the installer's record " + PrintablePath(record)};
    return {InstallOutcome::Done, {}};
}
