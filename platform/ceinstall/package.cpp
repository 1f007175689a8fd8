#include "platform/ceinstall/package.h"

#include "platform/ceinstall/install_folder.h"
#include "platform/text.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

bool IsControl(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// One component of a path, as the name of a record folder or of the setup module must be.
bool IsPlainComponent(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           std::none_of(name.begin(), name.end(),
                        [](wchar_t c) { return c == L'\\' || c == L'/' || IsControl(c); });
}

std::string ProblemWithSetupModule(const fs::path& folder, const std::string& module) {
    if (!IsPlainComponent(ce::FromUtf8Text(module)))
        return "SetupModule \"" + module + "\" is not a bare file name";
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(folder / module, error)))
        return "SetupModule \"" + module + "\" is not a file of the package";
    return {};
}

} // namespace

std::string ProblemWithPackageName(const std::wstring& name) {
    if (!IsPlainComponent(name))
        return "the package name \"" + ce::ToUtf8Text(name) +
               "\" is not one plain name (no separators, \".\", \"..\" or control characters)";
    return {};
}

std::optional<PackageManifest> ReadManifest(const fs::path& folder, std::string& problem) {
    std::ifstream in(folder / kManifestFileName);
    if (!in) {
        problem = "no " + std::string(kManifestFileName) + " in " + folder.string();
        return std::nullopt;
    }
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
    if (problem.empty() && !MayHoldPackage(manifest.installDir))
        problem = "InstallDir \"" + ce::ToUtf8Text(manifest.installDir) +
                  "\" is not a folder inside the device apart from its root and the Windows folder";
    if (!problem.empty())
        return std::nullopt;
    manifest.setupModule = module;
    return manifest;
}
