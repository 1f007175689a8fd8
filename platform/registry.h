#pragma once
// The device registry: registry.reg at the device root, in REGEDIT4 text. Each change is a
// read, modify and durable replace of the whole file under an advisory lock. Key and value
// names ignore letter case; a missing file is an empty registry. Every line the change does
// not touch is written back byte for byte, whether or not it is understood, in the encoding
// the file came in: UTF-8 when it is valid UTF-8 (a byte-order mark is kept), else
// Windows-1252. Neither the file nor its lock is opened through a symbolic link.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ce {

using DWORD = std::uint32_t;

enum class Hive { LocalMachine, CurrentUser, ClassesRoot };

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

struct RegValue {
    DWORD type = REG_BINARY;
    std::vector<std::uint8_t> data; // REG_SZ: UTF-16LE with its terminating zero
};

// The number a REG_DWORD (or any value of exactly 4 bytes) holds, else nothing.
std::optional<DWORD> DwordOf(const RegValue& value);

// A key of the registry, named by hive and subkey path ("Software\Microsoft\Today"; a
// leading backslash is allowed). Every call sees the file as it is now (it is read again
// whenever another program has replaced it), so two programs writing at once lose nothing.
class RegKey {
public:
    // Nothing when the key does not exist.
    static std::optional<RegKey> Open(Hive hive, const std::wstring& subkey);
    // Creates the key and its missing parents.
    static std::optional<RegKey> Create(Hive hive, const std::wstring& subkey);
    // Creates the key with a section of its own only: a key above it that has none gets none,
    // so the file keeps its sections as they were once the key is deleted again.
    static std::optional<RegKey> CreateAlone(Hive hive, const std::wstring& subkey);
    static bool Delete(Hive hive, const std::wstring& subkey); // with its subkeys

    // The index-th direct subkey name in a stable order, or nothing past the end.
    std::optional<std::wstring> EnumSubKey(DWORD index) const;
    // The value named (empty name: the key's default value), or nothing when missing.
    std::optional<RegValue> QueryValue(const std::wstring& name) const;
    // A REG_DWORD (or any value of exactly 4 bytes), else nothing.
    std::optional<DWORD> QueryDword(const std::wstring& name) const;
    // A REG_SZ, else nothing.
    std::optional<std::wstring> QueryString(const std::wstring& name) const;
    // Every value QueryValue reads, by name as spelled, in the order the file holds them.
    std::vector<std::pair<std::wstring, RegValue>> Values() const;

    bool SetValue(const std::wstring& name, const RegValue& value) const;
    bool SetDword(const std::wstring& name, DWORD value) const;
    bool SetString(const std::wstring& name, const std::wstring& value) const;
    bool DeleteValue(const std::wstring& name) const;
    // Changes are on disk when each setter returns; kept for the callers' order of calls.
    bool Flush() const;

    Hive hive() const { return m_hive; }
    const std::wstring& path() const { return m_path; }

private:
    RegKey(Hive hive, std::wstring path) : m_hive(hive), m_path(std::move(path)) {}
    static std::optional<RegKey> CreateKey(Hive hive, const std::wstring& subkey, bool everyLevel);
    Hive m_hive;
    std::wstring m_path; // without leading backslash, as first spelled
};

// Changes made in this process while a batch is open reach the file together, in one durable
// replace when it commits, and other programs wait for the registry until then: work that
// changes many values costs one write and lands whole or not at all, and the values it reads
// come from one look at the file. A batch destroyed without Commit changes nothing; one opened
// inside another joins it, and when abandoned there it fails the outer one, whose Commit then
// writes nothing.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    // False, and none of the changes in the file, when they could not be written.
    bool Commit();

private:
    bool m_committed = false;
};

} // namespace ce
