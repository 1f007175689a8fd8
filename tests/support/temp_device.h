#pragma once
// A device root of its own in a temporary folder, named by CE_DEVICE_ROOT while the object
// lives, and removed with everything in it afterwards.
#include <filesystem>
#include <string>

class TempDevice {
public:
    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // The host path of a device path, taken literally (no case folding): "\Windows\a" ->
    // root/Windows/a.
    std::filesystem::path Host(const std::wstring& devicePath) const;

    // Creates missing folders on the way.
    void WriteFile(const std::wstring& devicePath, const std::string& bytes) const;
    std::string ReadFile(const std::wstring& devicePath) const;
    bool Exists(const std::wstring& devicePath) const;
    void MakeFolder(const std::wstring& devicePath) const;
    void SetReadOnly(const std::wstring& devicePath, bool readOnly) const;
    bool IsReadOnly(const std::wstring& devicePath) const;

    // registry.reg at the root, as REGEDIT4 text.
    void WriteRegistry(const std::string& text) const;
    std::string ReadRegistry() const;

private:
    std::filesystem::path m_root;
    std::string m_previousRoot;
    bool m_hadPreviousRoot = false;
};
