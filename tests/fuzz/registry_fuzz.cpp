// The registry file: what the input holds as registry.reg must read the same after the layer
// wrote it back, and a second write must give the same bytes as the first. No byte turns into
// U+FFFD (text that is not UTF-8 is Windows-1252), and a byte-order mark costs nothing.
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

constexpr ce::Hive kHives[] = {ce::Hive::LocalMachine, ce::Hive::CurrentUser,
                               ce::Hive::ClassesRoot};

struct KeyReading {
    ce::Hive hive;
    std::wstring path;
    std::vector<std::optional<ce::RegValue>> values;

    bool operator==(const KeyReading& other) const {
        return hive == other.hive && path == other.path && values.size() == other.values.size() &&
               std::equal(values.begin(), values.end(), other.values.begin(),
                          [](const auto& a, const auto& b) {
                              return a.has_value() == b.has_value() &&
                                     (!a || (a->type == b->type && a->data == b->data));
                          });
    }
};

// Names to ask every key for: the default value and whatever stands quoted before a "=" in
// the file. A name that is no value reads as missing both times, which compares equal.
std::vector<std::wstring> CandidateNames(const std::string& file) {
    std::vector<std::wstring> names{L""};
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t end = line.find("\"=");
        if (line.size() > 1 && line[0] == '"' && end != std::string::npos)
            names.push_back(ce::FromUtf8Text(line.substr(1, end - 1)));
    }
    return names;
}

void ReadKey(const ce::RegKey& key, const std::vector<std::wstring>& names,
             std::vector<KeyReading>& readings) {
    KeyReading& reading = readings.emplace_back(KeyReading{key.hive(), key.path(), {}});
    for (const std::wstring& name : names)
        reading.values.push_back(key.QueryValue(name));
    for (const auto& [name, value] : key.Values()) {
        const std::optional<ce::RegValue> alone = key.QueryValue(name);
        Require(alone && alone->type == value.type && alone->data == value.data,
                "a value read with the key's others reads the same alone");
    }
    for (ce::DWORD i = 0;; ++i) {
        std::optional<std::wstring> subkey = key.EnumSubKey(i);
        if (!subkey)
            return;
        const std::wstring path = key.path().empty() ? *subkey : key.path() + L"\\" + *subkey;
        std::optional<ce::RegKey> child = ce::RegKey::Open(key.hive(), path);
        Require(child.has_value(), "a listed subkey opens");
        ReadKey(*child, names, readings);
    }
}

std::vector<KeyReading> ReadRegistry(const std::vector<std::wstring>& names) {
    std::vector<KeyReading> readings;
    for (ce::Hive hive : kHives)
        ReadKey(*ce::RegKey::Open(hive, L""), names, readings);
    return readings;
}

bool HasReplacementCharacter(const std::vector<KeyReading>& readings) {
    for (const KeyReading& reading : readings) {
        if (reading.path.find(L'\xFFFD') != std::wstring::npos)
            return true;
        for (const auto& value : reading.values)
            for (std::size_t i = 0;
                 value && value->type == ce::REG_SZ && i + 1 < value->data.size(); i += 2)
                if (value->data[i] == 0xFD && value->data[i + 1] == 0xFF)
                    return true;
    }
    return false;
}

FuzzDevice& Device() {
    static FuzzDevice device;
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzDevice& device = Device();
    device.Clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    device.WriteFile(L"\\registry.reg", input);
    const std::vector<std::wstring> names = CandidateNames(input);
    const std::vector<KeyReading> read = ReadRegistry(names);
    if (input.find("\xEF\xBF\xBD") == std::string::npos)
        Require(!HasReplacementCharacter(read), "no byte of the file reads as U+FFFD");
    // A second mark is a character of the text (U+FEFF), which leaves the line no header.
    const std::string signature = "\xEF\xBB\xBF";
    const std::string withoutMark = input.substr(std::min(input.size(), signature.size()));
    if (input.starts_with(signature) && !withoutMark.starts_with(signature)) {
        device.WriteFile(L"\\registry.reg", withoutMark);
        Require(ReadRegistry(names) == read, "a byte-order mark costs nothing");
        device.WriteFile(L"\\registry.reg", input);
    }
    // The first key that is more than its hive: creating what exists rewrites the file and
    // changes nothing in it.
    auto key = std::find_if(read.begin(), read.end(),
                            [](const KeyReading& reading) { return !reading.path.empty(); });
    if (key == read.end())
        return 0;
    Require(ce::RegKey::Create(key->hive, key->path).has_value(), "an existing key opens");
    const std::string written = device.ReadFile(L"\\registry.reg");
    Require(ReadRegistry(names) == read, "the registry reads the same after a write");
    Require(ce::RegKey::Create(key->hive, key->path).has_value(), "an existing key opens");
    Require(device.ReadFile(L"\\registry.reg") == written, "a second write gives the same bytes");
    Require(written.starts_with(signature) == input.starts_with(signature),
            "a byte-order mark is kept");
    device.RequireNothingOutside();
    return 0;
}
