#include "platform/ceinstall/installer.h"

#include "platform/ceinstall/package.h"
#include "platform/ceinstall/setup_module.h"
#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledListName = "installed.list";

std::wstring RecordFolderOf(const std::wstring& packageName) {
    return ce::GetWindowsFolder() + L"\\AppMgr\\" + packageName;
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

bool CopyHostFileToDevice(const fs::path& source, const std::wstring& target) {
    auto host = ce::HostPathOf(target);
    if (!host)
        return false;
    std::error_code error;
    fs::copy_file(source, *host, fs::copy_options::overwrite_existing, error);
    return !error;
}

bool WriteInstalledList(const std::wstring& recordFolder, const std::vector<std::wstring>& paths) {
    std::FILE* file =
        ce::OpenFile(recordFolder + L"\\" + ce::FromUtf8Text(kInstalledListName), "wb");
    if (!file)
        return false;
    for (const auto& path : paths) {
        std::string line = ce::ToUtf8Text(path) + "\n";
        std::fwrite(line.data(), 1, line.size(), file);
    }
    return std::fclose(file) == 0;
}

std::vector<std::wstring> ReadInstalledList(const std::wstring& recordFolder) {
    std::vector<std::wstring> paths;
    auto host = ce::HostPathOf(recordFolder + L"\\" + ce::FromUtf8Text(kInstalledListName));
    if (!host)
        return paths;
    std::ifstream in(*host);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            paths.push_back(ce::FromUtf8Text(line));
    return paths;
}

void RemoveFile(const std::wstring& path) {
    ce::SetFileAttributes(path, ce::FILE_ATTRIBUTE_NORMAL);
    ce::DeleteFile(path);
}

} // namespace

InstallReport InstallPackage(const fs::path& packageFolder) {
    std::string problem;
    auto manifest = ReadManifest(packageFolder, problem);
    if (!manifest)
        return {InstallOutcome::Failed, problem};
    fs::path moduleFile =
        manifest->setupModule.empty() ? fs::path() : packageFolder / manifest->setupModule;
    SetupModule module(moduleFile);
    if (!module.loaded())
        return {InstallOutcome::Failed, "cannot load the setup module: " + module.error()};

    bool previouslyInstalled = IsFolder(manifest->installDir);
    if (module.InstallInit(previouslyInstalled, manifest->installDir) != codeINSTALL_INIT_CONTINUE)
        return {InstallOutcome::Cancelled, "the setup module cancelled the installation"};

    std::vector<std::wstring> folders = CreateFolderChain(manifest->installDir);
    std::vector<std::wstring> files;
    InstallCount failedFolders = 0, failedFiles = 0;
    for (auto it = fs::recursive_directory_iterator(packageFolder);
         it != fs::recursive_directory_iterator(); ++it) {
        fs::path relative = fs::relative(it->path(), packageFolder);
        if (relative == kManifestFileName || relative == manifest->setupModule)
            continue;
        std::wstring target = DevicePathBelow(manifest->installDir, relative);
        if (it->is_directory()) {
            if (IsFolder(target) || ce::CreateDirectory(target))
                folders.push_back(target);
            else
                ++failedFolders;
        } else if (CopyHostFileToDevice(it->path(), target)) {
            files.push_back(target);
        } else {
            ++failedFiles;
        }
    }
    if (std::find(folders.begin(), folders.end(), manifest->installDir) == folders.end())
        folders.insert(folders.begin(), manifest->installDir);

    std::wstring record = RecordFolderOf(manifest->name);
    CreateFolderChain(record);
    // Folders first, each after its parent, then the files: removal walks the list backwards.
    std::vector<std::wstring> installed = folders;
    installed.insert(installed.end(), files.begin(), files.end());
    bool recorded =
        WriteInstalledList(record, installed) &&
        CopyHostFileToDevice(packageFolder / kManifestFileName,
                             record + L"\\" + ce::FromUtf8Text(kManifestFileName)) &&
        (moduleFile.empty() ||
         CopyHostFileToDevice(moduleFile, record + L"\\" + moduleFile.filename().wstring()));
    module.InstallExit(manifest->installDir, failedFolders, failedFiles);
    if (!recorded)
        return {InstallOutcome::Failed, "cannot keep the removal record in the device"};
    if (failedFolders || failedFiles)
        return {InstallOutcome::Failed, "some files could not be installed"};
    return {InstallOutcome::Done, {}};
}

InstallReport UninstallPackage(const std::wstring& packageName) {
    if (std::string problem = ProblemWithPackageName(packageName); !problem.empty())
        return {InstallOutcome::Failed, problem};
    std::wstring record = RecordFolderOf(packageName);
    auto recordHost = ce::HostPathOf(record);
    std::string problem;
    auto manifest = recordHost ? ReadManifest(*recordHost, problem) : std::nullopt;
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
    for (const auto& file : ce::FindFiles(record + L"\\*"))
        RemoveFile(record + L"\\" + file.name);
    ce::RemoveDirectory(record);
    return {InstallOutcome::Done, {}};
}
