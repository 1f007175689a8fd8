#include "platform/registry.h"

#include "platform/device_path.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ce {
namespace {

struct NamedValue {
    std::wstring name;
    RegValue value;
};

struct KeySection {
    std::wstring path; // with its hive, as first spelled
    std::vector<NamedValue> values;
};

using Registry = std::vector<KeySection>;

std::wstring HiveName(Hive hive) {
    switch (hive) {
    case Hive::LocalMachine:
        return L"HKEY_LOCAL_MACHINE";
    case Hive::CurrentUser:
        return L"HKEY_CURRENT_USER";
    case Hive::ClassesRoot:
        return L"HKEY_CLASSES_ROOT";
    }
    return {};
}

// Components joined by single backslashes, without one at either end.
std::wstring NormalKeyPath(const std::wstring& path) {
    std::wstring normal;
    for (wchar_t c : path) {
        if (c != L'\\')
            normal += c;
        else if (!normal.empty() && normal.back() != L'\\')
            normal += c;
    }
    if (!normal.empty() && normal.back() == L'\\')
        normal.pop_back();
    return normal;
}

std::wstring FullKeyPath(Hive hive, const std::wstring& path) {
    return path.empty() ? HiveName(hive) : HiveName(hive) + L"\\" + path;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return FoldCase(a) == FoldCase(b);
}

bool IsWithinKey(const std::wstring& path, const std::wstring& key) {
    return path.size() > key.size() && path[key.size()] == L'\\' &&
           SameName(path.substr(0, key.size()), key);
}

KeySection* SectionOf(Registry& registry, const std::wstring& path) {
    auto it = std::find_if(registry.begin(), registry.end(),
                           [&](const KeySection& key) { return SameName(key.path, path); });
    return it == registry.end() ? nullptr : &*it;
}

// A key exists when it has a section or lies above one; its spelling is the first seen.
std::optional<std::wstring> SpellingOf(const Registry& registry, const std::wstring& path) {
    for (const auto& key : registry)
        if (SameName(key.path, path) || IsWithinKey(key.path, path))
            return key.path.substr(0, path.size());
    return std::nullopt;
}

std::vector<std::uint8_t> Utf16Of(const std::wstring& text) {
    std::vector<std::uint8_t> bytes;
    auto unit = [&](std::uint32_t u) {
        bytes.push_back(u & 0xFF);
        bytes.push_back(u >> 8);
    };
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    unit(0);
    return bytes;
}

// The text of UTF-16LE data ending in its one zero; nothing for anything else.
std::optional<std::wstring> TextOfUtf16(const std::vector<std::uint8_t>& data) {
    if (data.size() < 2 || data.size() % 2)
        return std::nullopt;
    std::vector<std::uint32_t> units;
    for (std::size_t i = 0; i < data.size(); i += 2)
        units.push_back(data[i] | (data[i + 1] << 8));
    if (units.back() != 0)
        return std::nullopt;
    units.pop_back();
    std::wstring text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t u = units[i];
        if (u == 0 || (u >= 0xDC00 && u <= 0xDFFF))
            return std::nullopt;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return std::nullopt;
            u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        text += static_cast<wchar_t>(u);
    }
    return text;
}

RegValue DwordValue(DWORD value) {
    return {REG_DWORD,
            {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
             std::uint8_t(value >> 24)}};
}

// Reads a quoted text at line[pos] ('\' escapes the next character), leaving pos after it.
std::optional<std::wstring> QuotedText(const std::wstring& line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != L'"')
        return std::nullopt;
    std::wstring text;
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] == L'"') {
            ++pos;
            return text;
        }
        if (line[pos] == L'\\' && pos + 1 < line.size())
            ++pos;
        text += line[pos];
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> HexBytes(const std::wstring& list) {
    std::vector<std::uint8_t> bytes;
    std::wistringstream in(list);
    for (std::wstring item; std::getline(in, item, L',');) {
        std::size_t used = 0;
        unsigned long byte = 0;
        try {
            byte = std::stoul(item, &used, 16);
        } catch (const std::logic_error&) {
            return std::nullopt;
        }
        if (byte > 0xFF || item.find_first_not_of(L" \t", used) != std::wstring::npos)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix) {
    return SameName(text.substr(0, prefix.size()), prefix);
}

// dword:, hex:, hex(type): or a quoted text; nothing for what this registry cannot read.
std::optional<RegValue> ValueOfData(const std::wstring& data) {
    std::size_t pos = 0;
    if (auto text = QuotedText(data, pos))
        return RegValue{REG_SZ, Utf16Of(*text)};
    if (StartsWithFolded(data, L"dword:")) {
        try {
            return DwordValue(static_cast<DWORD>(std::stoul(data.substr(6), nullptr, 16)));
        } catch (const std::logic_error&) {
            return std::nullopt;
        }
    }
    DWORD type = REG_BINARY;
    std::size_t colon = data.find(L':');
    if (StartsWithFolded(data, L"hex(") && colon != std::wstring::npos) {
        try {
            type = static_cast<DWORD>(std::stoul(data.substr(4), nullptr, 16));
        } catch (const std::logic_error&) {
            return std::nullopt;
        }
    } else if (!StartsWithFolded(data, L"hex:")) {
        return std::nullopt;
    }
    auto bytes = HexBytes(data.substr(colon + 1));
    if (!bytes)
        return std::nullopt;
    return RegValue{type, std::move(*bytes)};
}

void SetNamedValue(KeySection& key, const std::wstring& name, const RegValue& value) {
    for (auto& existing : key.values)
        if (SameName(existing.name, name)) {
            existing.value = value;
            return;
        }
    key.values.push_back({name, value});
}

// "Name"=data or @=data into the section; other lines are left out.
void ReadValueLine(const std::wstring& line, KeySection& key) {
    std::size_t pos = 0;
    std::wstring name;
    if (line[0] == L'@') {
        pos = 1;
    } else if (auto quoted = QuotedText(line, pos)) {
        name = *quoted;
    } else {
        return;
    }
    const std::size_t equals = line.find_first_not_of(L" \t", pos);
    if (equals == std::wstring::npos || line[equals] != L'=')
        return;
    const std::size_t data = line.find_first_not_of(L" \t", equals + 1);
    if (data == std::wstring::npos)
        return;
    if (auto value = ValueOfData(line.substr(data)))
        SetNamedValue(key, name, *value);
}

std::wstring Trimmed(const std::wstring& line) {
    const std::size_t first = line.find_first_not_of(L" \t\r");
    if (first == std::wstring::npos)
        return {};
    return line.substr(first, line.find_last_not_of(L" \t\r") - first + 1);
}

// Joins a value's continued lines: long hex lists end each line but the last with '\'. A
// section or a comment that happens to end in '\' continues nothing, or the value on the
// next line would be lost.
std::vector<std::wstring> LogicalLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wistringstream in(text);
    bool continued = false;
    for (std::wstring raw; std::getline(in, raw);) {
        std::wstring line = Trimmed(raw);
        if (continued)
            lines.back() += line;
        else
            lines.push_back(line);
        const std::wstring& logical = lines.back();
        continued = !logical.empty() && logical.back() == L'\\' && logical.front() != L'[' &&
                    logical.front() != L';';
        if (continued)
            lines.back().pop_back();
    }
    return lines;
}

Registry ParseRegistry(const std::string& text) {
    Registry registry;
    KeySection* current = nullptr;
    for (const auto& line : LogicalLines(FromUtf8Text(text))) {
        if (line.empty() || line[0] == L';')
            continue;
        if (line[0] == L'[') {
            std::wstring path = NormalKeyPath(line.substr(1, line.rfind(L']') - 1));
            // "[-key]" asks an importer to delete the key; there is nothing to keep.
            if (path.empty() || path[0] == L'-') {
                current = nullptr;
                continue;
            }
            current = SectionOf(registry, path);
            if (!current)
                current = &registry.emplace_back(KeySection{path, {}});
        } else if (current) {
            ReadValueLine(line, *current);
        }
    }
    return registry;
}

std::wstring Escaped(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"')
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

// Text that a line can hold in quotes: no line breaks.
std::optional<std::wstring> QuotableText(const RegValue& value) {
    if (value.type != REG_SZ)
        return std::nullopt;
    auto text = TextOfUtf16(value.data);
    if (!text || text->find_first_of(L"\r\n") != std::wstring::npos)
        return std::nullopt;
    return text;
}

std::wstring DataText(const RegValue& value) {
    wchar_t buffer[32];
    if (value.type == REG_DWORD && value.data.size() == 4) {
        const DWORD dword = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                            (DWORD(value.data[3]) << 24);
        std::swprintf(buffer, 32, L"dword:%08x", dword);
        return buffer;
    }
    if (auto text = QuotableText(value))
        return L"\"" + Escaped(*text) + L"\"";
    std::wstring data = L"hex:";
    if (value.type != REG_BINARY) {
        std::swprintf(buffer, 32, L"hex(%x):", value.type);
        data = buffer;
    }
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        std::swprintf(buffer, 32, i ? L",%02x" : L"%02x", value.data[i]);
        data += buffer;
    }
    return data;
}

std::string FormattedRegistry(const Registry& registry) {
    std::wstring text = L"REGEDIT4\n\n";
    for (const auto& key : registry) {
        text += L"[" + key.path + L"]\n";
        for (const auto& [name, value] : key.values)
            text += (name.empty() ? L"@" : L"\"" + Escaped(name) + L"\"") + L"=" + DataText(value) +
                    L"\n";
        text += L"\n";
    }
    return ToUtf8Text(text);
}

fs::path RegistryFile() {
    return DeviceRoot() / "registry.reg";
}

// A missing file is an empty registry; nothing when the file is there but unreadable.
std::optional<Registry> LoadRegistry() {
    std::error_code error;
    if (!fs::exists(RegistryFile(), error))
        return Registry{};
    std::ifstream in(RegistryFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return std::nullopt;
    return ParseRegistry(text.str());
}

// Readers see the old or the new file, never a half written one.
bool SaveRegistry(const Registry& registry) {
    std::string temporary = RegistryFile().string() + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = FormattedRegistry(registry);
    bool ok = ::fchmod(fd, 0644) == 0 &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), RegistryFile().c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

// The lock lives in a file of its own: registry.reg itself is replaced by every change.
class RegistryLock {
public:
    RegistryLock() {
        const fs::path lock = DeviceRoot() / "registry.reg.lock";
        m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
            }
    }
    ~RegistryLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Runs change on the registry as it is now and saves it when change reports a change.
template <typename Change> bool ChangeRegistry(Change change) {
    RegistryLock lock;
    if (!lock.held())
        return false;
    auto registry = LoadRegistry();
    if (!registry || !change(*registry))
        return false;
    return SaveRegistry(*registry);
}

Registry CurrentRegistry() {
    return LoadRegistry().value_or(Registry{});
}

std::wstring WithoutHive(Hive hive, const std::wstring& fullPath) {
    return fullPath.size() > HiveName(hive).size() ? fullPath.substr(HiveName(hive).size() + 1)
                                                   : std::wstring();
}

} // namespace

std::optional<RegKey> RegKey::Open(Hive hive, const std::wstring& subkey) {
    const std::wstring path = NormalKeyPath(subkey);
    if (path.empty())
        return RegKey(hive, path);
    auto spelling = SpellingOf(CurrentRegistry(), FullKeyPath(hive, path));
    if (!spelling)
        return std::nullopt;
    return RegKey(hive, WithoutHive(hive, *spelling));
}

std::optional<RegKey> RegKey::Create(Hive hive, const std::wstring& subkey) {
    const std::wstring path = NormalKeyPath(subkey);
    std::wstring spelling = HiveName(hive);
    // Every key on the way gets a section of its own, as a registry editor exports them,
    // spelled as the registry first spelled it.
    bool saved = path.empty() || ChangeRegistry([&](Registry& registry) {
                     std::wistringstream components(path);
                     for (std::wstring component; std::getline(components, component, L'\\');) {
                         const std::wstring level = spelling + L"\\" + component;
                         KeySection* section = SectionOf(registry, level);
                         if (!section)
                             section = &registry.emplace_back(
                                 KeySection{SpellingOf(registry, level).value_or(level), {}});
                         spelling = section->path;
                     }
                     return true;
                 });
    if (!saved)
        return std::nullopt;
    return RegKey(hive, WithoutHive(hive, spelling));
}

bool RegKey::Delete(Hive hive, const std::wstring& subkey) {
    const std::wstring path = NormalKeyPath(subkey);
    if (path.empty())
        return false;
    const std::wstring key = FullKeyPath(hive, path);
    return ChangeRegistry([&](Registry& registry) {
        return std::erase_if(registry, [&](const KeySection& section) {
                   return SameName(section.path, key) || IsWithinKey(section.path, key);
               }) != 0;
    });
}

std::optional<std::wstring> RegKey::EnumSubKey(DWORD index) const {
    const std::wstring key = FullKeyPath(m_hive, m_path);
    std::vector<std::wstring> names;
    for (const auto& section : CurrentRegistry()) {
        if (!IsWithinKey(section.path, key))
            continue;
        std::wstring rest = section.path.substr(key.size() + 1);
        std::wstring name = rest.substr(0, rest.find(L'\\'));
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::wstring& known) { return SameName(known, name); }))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return FoldCase(a) < FoldCase(b);
    });
    if (index >= names.size())
        return std::nullopt;
    return names[index];
}

std::optional<RegValue> RegKey::QueryValue(const std::wstring& name) const {
    Registry registry = CurrentRegistry();
    const KeySection* key = SectionOf(registry, FullKeyPath(m_hive, m_path));
    if (!key)
        return std::nullopt;
    for (const auto& value : key->values)
        if (SameName(value.name, name))
            return value.value;
    return std::nullopt;
}

std::optional<DWORD> RegKey::QueryDword(const std::wstring& name) const {
    auto value = QueryValue(name);
    if (!value || value->data.size() != 4)
        return std::nullopt;
    const auto& d = value->data;
    return d[0] | (d[1] << 8) | (d[2] << 16) | (DWORD(d[3]) << 24);
}

std::optional<std::wstring> RegKey::QueryString(const std::wstring& name) const {
    auto value = QueryValue(name);
    if (!value || value->type != REG_SZ)
        return std::nullopt;
    return TextOfUtf16(value->data);
}

bool RegKey::SetValue(const std::wstring& name, const RegValue& value) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ChangeRegistry([&](Registry& registry) {
        // A key deleted since it was opened takes no values.
        auto spelling = SpellingOf(registry, path);
        if (!spelling && !m_path.empty())
            return false;
        KeySection* key = SectionOf(registry, path);
        if (!key)
            key = &registry.emplace_back(KeySection{spelling.value_or(path), {}});
        SetNamedValue(*key, name, value);
        return true;
    });
}

bool RegKey::SetDword(const std::wstring& name, DWORD value) const {
    return SetValue(name, DwordValue(value));
}

bool RegKey::SetString(const std::wstring& name, const std::wstring& value) const {
    return SetValue(name, RegValue{REG_SZ, Utf16Of(value)});
}

bool RegKey::DeleteValue(const std::wstring& name) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ChangeRegistry([&](Registry& registry) {
        KeySection* key = SectionOf(registry, path);
        return key && std::erase_if(key->values, [&](const NamedValue& value) {
                          return SameName(value.name, name);
                      }) != 0;
    });
}

bool RegKey::Flush() const {
    return true;
}

} // namespace ce
