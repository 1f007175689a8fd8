#pragma once
// A package is a host folder holding the files to install and package.manifest, whose lines
// name the package, its install folder on the device and its setup module:
//   Name=Vorlin2DConfig
//   InstallDir=\Program Files\Vorlin2DConfig
//   SetupModule=Vorlin2DConfigSetup.so
#include <filesystem>
#include <optional>
#include <string>

struct PackageManifest {
    std::wstring name;
    std::wstring installDir;           // device path
    std::filesystem::path setupModule; // file name inside the package; empty for none
};

inline constexpr const char* kManifestFileName = "package.manifest";

// Nothing when the file is missing or lacks Name or InstallDir.
std::optional<PackageManifest> ReadManifest(const std::filesystem::path& manifestFile);
