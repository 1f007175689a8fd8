#pragma once
// What the fuzz targets share: the check that stops a run on a broken promise, and a device
// root of its own nested in host folders that stand for the rest of the host, so that a
// target sees anything written outside the device.
#include "tests/support/temp_device.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

// Prints what broke and aborts, so that the fuzzer keeps the input and a replay fails.
void Require(bool condition, const char* promise);

// Every file, folder and link below a folder by relative path: a file's bytes, "<folder>"
// or "<link> target". The folder except is listed but not looked into.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot SnapshotOf(const std::filesystem::path& folder,
                          const std::filesystem::path& except = {});

class FuzzDevice {
public:
    // CE_DEVICE_ROOT names root() for the rest of the process.
    FuzzDevice();

    std::filesystem::path root() const;
    // A host folder that holds the device root three levels down, for what a target keeps
    // outside the device: a path climbing out of the device lands in a folder watched.
    std::filesystem::path outside() const;
    // The host path of a device path, taken literally.
    std::filesystem::path Host(const std::wstring& devicePath) const;

    // Empties the device root.
    void Clear() const;
    // Creates missing folders on the way.
    void WriteFile(const std::wstring& devicePath, std::span<const std::uint8_t> bytes) const;
    void WriteFile(const std::wstring& devicePath, const std::string& bytes) const;
    std::string ReadFile(const std::wstring& devicePath) const;

    // Takes what lies outside the device now as what must stay.
    void KeepOutside();
    // Aborts when anything outside the device root changed since KeepOutside.
    void RequireNothingOutside() const;

private:
    static constexpr const wchar_t* kRootInBase = L"\\host\\home\\user\\device";

    TempDevice m_base; // removed with everything in it when the process ends
    FolderSnapshot m_kept;
};
