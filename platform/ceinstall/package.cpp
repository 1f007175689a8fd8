#include "platform/ceinstall/package.h"

#include "platform/ceinstall/install_folder.h"
#include "platform/host_files.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

bool IsControl(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// One component of a device path. A control character would break the record's lines, and the
// device resolves a name with ':' as a drive, which it is not.
bool IsPlainComponent(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           std::none_of(name.begin(), name.end(), [](wchar_t c) {
               return c == L'\\' || c == L'/' || c == L':' || IsControl(c);
           });
}

// A "." or ".." step: the folders the install makes on the way to such a folder would lie
// outside it, where its removal may not reach.
bool HasDotStep(const std::wstring& path) {
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
        const std::wstring_view step(path.data() + start, end - start);
        if (step == L"." || step == L"..")
            return true;
        start = end + 1;
    }
    return false;
}

std::string ProblemWithSetupModule(const fs::path& folder, const std::string& module) {
    if (!ce::IsValidUtf8(module) || !IsPlainComponent(ce::FromUtf8Text(module)))
        return "SetupModule \"" + PrintableName(module) + "\" is not a bare file name";
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(folder / module, error)))
        return "SetupModule \"" + module + "\" is not a file of the package";
    return {};
}

} // namespace

std::string PrintableName(const std::string& bytes) {
    const bool utf8 = ce::IsValidUtf8(bytes);
    std::string shown;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += char(c);
        }
    }
    return shown;
}

bool IsAbsoluteDevicePath(const std::wstring& path) {
    return path.starts_with(L"\\") || path.starts_with(L"/");
}

std::string PrintablePath(const std::wstring& devicePath) {
    return PrintableName(ce::ToUtf8Text(devicePath));
}

std::string ProblemWithFileName(const std::string& bytes) {
    if (!ce::IsValidUtf8(bytes))
        return "the name \"" + PrintableName(bytes) +
               "\" is not UTF-8 text, which the device's names are";
    if (!IsPlainComponent(ce::FromUtf8Text(bytes)))
        return "the name \"" + PrintableName(bytes) +
               "\" holds a character no device name may hold (a control character, \\ or :)";
    return {};
}

std::string ProblemWithPackageName(const std::wstring& name) {
    if (!IsPlainComponent(name))
        return "the package name \"" + PrintablePath(name) +
               "\" is not one plain name (no separators, \".\", \"..\", \":\" or control "
               "characters)";
    return {};
}

std::optional<PackageManifest> ReadManifest(const fs::path& folder, std::string& problem) {
    // A FIFO in its place would hold the install for good.
    const std::optional<std::string> text = ce::ReadRegularFile(folder / kManifestFileName);
    if (!text) {
        problem = "no " + std::string(kManifestFileName) + " in " + PrintableName(folder.string());
        return std::nullopt;
    }
    std::istringstream in(*text);
    PackageManifest manifest;
    std::string module;
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        if (first && line.starts_with(kByteOrderMark))
            line.erase(0, 3);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if ((key == "Name" || key == "InstallDir") && !ce::IsValidUtf8(value)) {
            problem = key + " \"" + PrintableName(value) + "\" is not UTF-8 text";
            return std::nullopt;
        }
        if (key == "Name")
            manifest.name = ce::FromUtf8Text(value);
        else if (key == "InstallDir")
            manifest.installDir = ce::FromUtf8Text(value);
        else if (key == "SetupModule")
            module = value;
    }
    problem = ProblemWithPackageName(manifest.name);
    if (problem.empty() && !module.empty())
        problem = ProblemWithSetupModule(folder, module);
    // The record lists what the install puts on the device by paths from this folder, and a
    // removal takes only absolute ones.
    if (problem.empty() && !IsAbsoluteDevicePath(manifest.installDir))
        problem = "InstallDir \"" + PrintablePath(manifest.installDir) +
                  "\" is not an absolute device path (one that starts with \\)";
    if (problem.empty() && HasDotStep(manifest.installDir))
        problem = "InstallDir \"" + PrintablePath(manifest.installDir) +
                  "\" takes a . or .. step, so the folders made on the way would lie outside it";
    if (problem.empty() && !MayHoldPackage(manifest.installDir))
        problem =
            "InstallDir \"" + PrintablePath(manifest.installDir) +
            "\" is not a folder inside the device apart from its root, the Windows folder and "
            "the installer's folder " +
            ce::ToUtf8Text(InstallerFolder());
    if (!problem.empty())
        return std::nullopt;
    manifest.setupModule = module;
    return manifest;
}
