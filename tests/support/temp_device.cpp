#include "tests/support/temp_device.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempDevice::TempDevice() {
    std::string pattern = (fs::temp_directory_path() / "ce-device-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary device root");
    m_root = pattern;
    if (const char* previous = std::getenv("CE_DEVICE_ROOT")) {
        m_hadPreviousRoot = true;
        m_previousRoot = previous;
    }
    setenv("CE_DEVICE_ROOT", m_root.c_str(), 1);
}

TempDevice::~TempDevice() {
    if (m_hadPreviousRoot)
        setenv("CE_DEVICE_ROOT", m_previousRoot.c_str(), 1);
    else
        unsetenv("CE_DEVICE_ROOT");
    std::error_code ignored;
    // Read-only files and folders would stop remove_all for a user other than root.
    for (auto it = fs::recursive_directory_iterator(m_root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

fs::path TempDevice::Host(const std::wstring& devicePath) const {
    std::wstring relative = devicePath;
    for (auto& c : relative)
        if (c == L'\\')
            c = L'/';
    while (!relative.empty() && relative.front() == L'/')
        relative.erase(0, 1);
    return m_root / fs::path(relative);
}

void TempDevice::WriteFile(const std::wstring& devicePath, const std::string& bytes) const {
    fs::path host = Host(devicePath);
    fs::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + host.string());
}

std::string TempDevice::ReadFile(const std::wstring& devicePath) const {
    std::ifstream in(Host(devicePath), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempDevice::Exists(const std::wstring& devicePath) const {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(Host(devicePath), ignored));
}

void TempDevice::MakeFolder(const std::wstring& devicePath) const {
    fs::create_directories(Host(devicePath));
}

void TempDevice::SetReadOnly(const std::wstring& devicePath, bool readOnly) const {
    fs::permissions(Host(devicePath), fs::perms::owner_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

bool TempDevice::IsReadOnly(const std::wstring& devicePath) const {
    return (fs::status(Host(devicePath)).permissions() & fs::perms::owner_write) == fs::perms::none;
}

void TempDevice::WriteRegistry(const std::string& text) const {
    WriteFile(L"\\registry.reg", text);
}

std::string TempDevice::ReadRegistry() const {
    return ReadFile(L"\\registry.reg");
}
