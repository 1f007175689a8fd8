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
    std::wstring name;       // one plain path component
    std::wstring installDir; // device path
    std::filesystem::path
        setupModule; // bare UTF-8 file name of a file beside the manifest; may be empty
};

inline constexpr const char* kManifestFileName = "package.manifest";

// The manifest in folder, checked before anything is done with it; nothing, and the reason
// in problem, when it is missing or names something a package may not: a name that is not one
// plain component, a setup module that is not a file of the folder, an install folder that
// MayHoldPackage refuses.
std::optional<PackageManifest> ReadManifest(const std::filesystem::path& folder,
                                            std::string& problem);

// Empty when name can name a package: it becomes a folder of the installer's records.
std::string ProblemWithPackageName(const std::wstring& name);

// Empty when a host file name of the package, as its bytes, can become a device name that reads
// back as written: UTF-8 text, no control character, no separator and no ':'.
std::string ProblemWithFileName(const std::string& bytes);

// Whether path starts at the device's root, as the installer's record must name every path.
bool IsAbsoluteDevicePath(const std::wstring& path);

// A device path for a message, as PrintableName shows a name.
std::string PrintablePath(const std::wstring& devicePath);

// A host name for a message: control bytes, and every byte of a name that is not UTF-8, as \xNN.
std::string PrintableName(const std::string& bytes);
