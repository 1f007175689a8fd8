#include "platform/ceinstall/package.h"

#include "platform/text.h"

#include <fstream>

std::optional<PackageManifest> ReadManifest(const std::filesystem::path& manifestFile) {
    std::ifstream in(manifestFile);
    if (!in)
        return std::nullopt;
    PackageManifest manifest;
    std::string line;
    while (std::getline(in, line)) {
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
            manifest.setupModule = value;
    }
    if (manifest.name.empty() || manifest.installDir.empty())
        return std::nullopt;
    return manifest;
}
