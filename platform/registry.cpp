#include "platform/registry.h"

#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/host_files.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace fs = std::filesystem;

namespace ce {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One logical line of the file: a value's hex list may go on over several lines.
struct Entry {
    std::string raw;                  // its bytes as read, line ends included
    std::optional<std::wstring> name; // a value line's name ("" for @=), else nothing
    std::wstring folded;              // the name in lower case
    std::wstring data;                // a value line's text after "="
};

// A section of the file: its header line and the lines up to the next header, where they lie
// in the text as read. The lines are split into entries only when a call needs the key's
// values, so opening a large registry costs one pass over its headers.
struct Section {
    std::size_t begin = 0, bodyBegin = 0, end = 0;
    std::size_t pathEnd = 0; // where the key path inside its brackets ends
    // Held apart, as few sections of a large registry ever have them.
    std::unique_ptr<std::string> header;         // a new header, or one given a line end
    std::unique_ptr<std::vector<Entry>> entries; // its body once split
    bool holdsKey = false; // "[-key]" and the lines before any header hold none
    bool removed = false;  // a deleted key's section, left out when the file is written
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view name) const {
        return std::hash<std::wstring_view>()(name);
    }
};

// A section read from the file that is not sorted into the key tree yet, with where the rest of
// its key path begins.
struct Unsorted {
    std::size_t section = 0;
    std::size_t rest = 0;
};

// A key and the keys below it by lower-case name; a key exists while it has a section or lies
// above one. Hashed, not sorted: a key may have many thousands of subkeys, and only a listing
// of them needs their order. The sections read from the file are sorted into a key's subkeys
// only when a call looks below it, so a program that reads one corner of a large registry
// decodes the paths of that corner only.
struct KeyNode {
    std::wstring spelling;             // its name as first spelled in the file
    std::vector<std::size_t> sections; // its own, in file order
    std::unordered_map<std::wstring, KeyNode, NameHash, std::equal_to<>> children;
    std::vector<Unsorted> unsorted; // in file order, to be sorted before the two above are used
    bool Empty() const { return sections.empty() && children.empty() && unsorted.empty(); }
};

// The file as read, kept line for line so that whatever this layer does not understand (or
// does not change) is written back byte for byte.
struct Registry {
    std::string text; // as read, without its byte-order mark
    std::string byteOrderMark;
    bool ansi = false; // not valid UTF-8: Windows-1252, as registry editors on Windows write
    std::string newline = "\n";
    std::vector<Section> sections; // the first holds the lines before the first header
    KeyNode keys;                  // the hives
    bool changed = false;
};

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

std::wstring TextOf(const Registry& registry, std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::wstring(bytes.begin(), bytes.end());
    const std::string text(bytes);
    return registry.ansi ? FromAnsiText(text) : FromUtf8Text(text);
}

// The bytes of text in the file's encoding; nothing when the encoding cannot hold it (a
// character Windows-1252 lacks, a lone surrogate).
std::optional<std::string> BytesOf(const Registry& registry, const std::wstring& text) {
    std::string bytes = registry.ansi ? ToAnsiText(text) : ToUtf8Text(text);
    if (TextOf(registry, bytes) != text)
        return std::nullopt;
    return bytes;
}

// REG_SZ data: the text in UTF-16LE with its terminating zero.
std::vector<std::uint8_t> StringData(const std::wstring& text) {
    ByteWriter data;
    for (std::uint16_t unit : Utf16Of(text))
        data.Word(unit);
    data.Word(0);
    return data.Take();
}

// The text of REG_SZ data ending in its one zero; nothing for anything else.
std::optional<std::wstring> TextOfStringData(const std::vector<std::uint8_t>& data) {
    if (data.size() < 2 || data.size() % 2)
        return std::nullopt;
    ByteReader in(data);
    std::vector<std::uint16_t> units(data.size() / 2);
    for (std::uint16_t& unit : units)
        unit = in.Word();
    if (std::find(units.begin(), units.end(), 0) != units.end() - 1)
        return std::nullopt;
    units.pop_back();
    return TextOfUtf16(units);
}

RegValue DwordValue(DWORD value) {
    ByteWriter data;
    data.Dword(value);
    return {REG_DWORD, data.Take()};
}

std::optional<DWORD> DwordOf(const RegValue& value) {
    if (value.data.size() != 4)
        return std::nullopt;
    return ByteReader(value.data).Dword();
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

// Hex digits only, and a value that fits 32 bits: "dword:123456789" is not a DWORD.
std::optional<DWORD> HexNumber(const std::wstring& digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (wchar_t c : digits) {
        const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                          : c >= L'a' && c <= L'f' ? c - L'a' + 10
                          : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                   : -1;
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + unsigned(digit);
        if (number > 0xFFFFFFFF)
            return std::nullopt;
    }
    return DWORD(number);
}

std::optional<std::vector<std::uint8_t>> HexBytes(const std::wstring& list) {
    std::vector<std::uint8_t> bytes;
    std::wistringstream in(list);
    for (std::wstring item; std::getline(in, item, L',');) {
        const std::size_t first = item.find_first_not_of(L" \t");
        const std::size_t last = item.find_last_not_of(L" \t");
        auto byte = first == std::wstring::npos || last - first > 1
                        ? std::nullopt
                        : HexNumber(item.substr(first, last - first + 1));
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*byte));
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
        return RegValue{REG_SZ, StringData(*text)};
    if (StartsWithFolded(data, L"dword:")) {
        auto number = HexNumber(data.substr(6));
        if (!number)
            return std::nullopt;
        return DwordValue(*number);
    }
    DWORD type = REG_BINARY;
    const std::size_t colon = data.find(L':');
    if (StartsWithFolded(data, L"hex(") && colon != std::wstring::npos && data[colon - 1] == L')') {
        auto number = HexNumber(data.substr(4, colon - 5));
        if (!number)
            return std::nullopt;
        type = *number;
    } else if (!StartsWithFolded(data, L"hex:")) {
        return std::nullopt;
    }
    auto bytes = HexBytes(data.substr(colon + 1));
    if (!bytes)
        return std::nullopt;
    return RegValue{type, std::move(*bytes)};
}

// "Name"=data or @=data: the entry names its value, whether or not its data can be read.
void ReadValueLine(const std::wstring& line, Entry& entry) {
    std::size_t pos = 0;
    std::wstring name;
    if (!line.empty() && line[0] == L'@') {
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
    entry.data = data == std::wstring::npos ? std::wstring() : line.substr(data);
    entry.folded = FoldCase(name);
    entry.name = std::move(name);
}

std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// Long hex lists end each line but the last with '\'. A section or a comment that happens to
// end in '\' continues nothing, or the value on the next line would be lost.
bool GoesOn(std::string_view content, char logicalStart) {
    return !content.empty() && content.back() == '\\' && logicalStart != '[' && logicalStart != ';';
}

// Calls take(line) for each line of text with its line end.
template <typename Take> void ForEachLine(std::string_view text, Take take) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        take(text.substr(pos, end - pos));
        pos = end;
    }
}

std::string_view HeaderOf(const Registry& registry, const Section& section) {
    if (section.header)
        return *section.header;
    return std::string_view(registry.text).substr(section.begin, section.bodyBegin - section.begin);
}

std::vector<Entry> EntriesOfBody(const Registry& registry, const Section& section) {
    std::vector<Entry> entries;
    std::string logical;
    bool goesOn = false;
    const std::string_view body =
        std::string_view(registry.text).substr(section.bodyBegin, section.end - section.bodyBegin);
    ForEachLine(body, [&](std::string_view line) {
        const std::string_view content = Trimmed(line);
        if (!goesOn) {
            entries.emplace_back();
            logical.clear();
        }
        entries.back().raw += line;
        logical += content;
        goesOn = GoesOn(content, logical.empty() ? 0 : logical[0]);
        if (goesOn)
            logical.pop_back();
        else if (section.holdsKey)
            ReadValueLine(TextOf(registry, logical), entries.back());
    });
    if (goesOn && section.holdsKey)
        ReadValueLine(TextOf(registry, logical), entries.back());
    return entries;
}

std::vector<Entry>& EntriesOf(const Registry& registry, Section& section) {
    if (!section.entries)
        section.entries = std::make_unique<std::vector<Entry>>(EntriesOfBody(registry, section));
    return *section.entries;
}

// Calls visit(folded, spelled) for each name of a key path.
template <typename Visit> void ForEachComponent(const std::wstring& path, Visit visit) {
    const std::wstring folded = FoldCase(path);
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find(L'\\', start), path.size());
        if (!visit(std::wstring_view(folded).substr(start, end - start),
                   std::wstring_view(path).substr(start, end - start)))
            return;
        start = end + 1;
    }
}

// The next name of a header's key path from rest on: doubled backslashes name nothing.
std::string_view NextName(const Registry& registry, const Section& section, std::size_t& rest) {
    const std::string_view path(registry.text.data(), section.pathEnd);
    rest = std::min(path.find_first_not_of('\\', rest), path.size());
    const std::size_t end = std::min(path.find('\\', rest), path.size());
    const std::string_view name = path.substr(rest, end - rest);
    rest = end;
    return name;
}

// The name in lower case into folded, without a look at the locale for ASCII.
void FoldName(const Registry& registry, std::string_view name, std::wstring& folded) {
    folded.clear();
    for (char c : name) {
        if (c & 0x80) {
            folded = FoldCase(TextOf(registry, name));
            return;
        }
        folded += static_cast<wchar_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
}

// Gives each unsorted section to the key itself or to the subkey its path goes on to.
KeyNode& Sorted(const Registry& registry, KeyNode& key) {
    std::wstring folded;
    for (const Unsorted& unsorted : key.unsorted) {
        std::size_t rest = unsorted.rest;
        const std::string_view name = NextName(registry, registry.sections[unsorted.section], rest);
        if (name.empty()) {
            key.sections.push_back(unsorted.section);
            continue;
        }
        FoldName(registry, name, folded);
        auto child = key.children.find(folded);
        if (child == key.children.end()) {
            child = key.children.try_emplace(folded).first;
            child->second.spelling = TextOf(registry, name);
        }
        child->second.unsorted.push_back({unsorted.section, rest});
    }
    key.unsorted = {};
    return key;
}

KeyNode* FindKey(Registry& registry, const std::wstring& path) {
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view) {
        auto& children = Sorted(registry, *node).children;
        auto child = children.find(folded);
        node = child == children.end() ? nullptr : &child->second;
        return node != nullptr;
    });
    return node ? &Sorted(registry, *node) : nullptr;
}

// The key and the keys above it, each spelled as here when it is new.
KeyNode& AddKey(Registry& registry, const std::wstring& path) {
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view spelled) {
        auto [child, added] = Sorted(registry, *node).children.try_emplace(std::wstring(folded));
        if (added)
            child->second.spelling = spelled;
        node = &child->second;
        return true;
    });
    return Sorted(registry, *node);
}

// Where the key path of a header in brackets ends, and whether it names a key: "[-key]" asks
// an importer to delete the key, and a path of backslashes only names none.
bool ReadHeaderPath(const Registry& registry, Section& section, std::string_view content,
                    std::size_t contentBegin) {
    const std::size_t pathBegin = contentBegin + 1;
    section.pathEnd = contentBegin + std::min(content.rfind(']'), content.size());
    std::size_t rest = pathBegin;
    const std::string_view first = NextName(registry, section, rest);
    return !first.empty() && first[0] != '-';
}

Registry ParseRegistry(std::string text) {
    Registry registry;
    if (text.starts_with(kByteOrderMark)) {
        registry.byteOrderMark = kByteOrderMark;
        text.erase(0, kByteOrderMark.size());
    }
    registry.text = std::move(text);
    const std::string_view all = registry.text;
    registry.ansi = !IsValidUtf8(registry.text);
    if (const std::size_t end = all.find('\n'); end != 0 && end != all.npos && all[end - 1] == '\r')
        registry.newline = "\r\n";
    // Each section begins a line, and the vector never moves its sections on the way.
    registry.sections.reserve(std::size_t(std::count(all.begin(), all.end(), '\n')) + 2);
    registry.sections.emplace_back();
    if (all.empty() && registry.byteOrderMark.empty())
        registry.sections[0].entries = std::make_unique<std::vector<Entry>>(
            std::vector<Entry>{{"REGEDIT4" + registry.newline}, {registry.newline}});
    bool goesOn = false;
    char logicalStart = 0;
    std::size_t pos = 0;
    ForEachLine(all, [&](std::string_view line) {
        const std::string_view content = Trimmed(line);
        if (!goesOn)
            logicalStart = content.empty() ? 0 : content[0];
        if (!goesOn && logicalStart == '[') {
            registry.sections.back().end = pos;
            // Braced: clang 14 cannot initialise an aggregate from parentheses.
            Section& section = registry.sections.emplace_back(Section{pos, pos + line.size()});
            const std::size_t contentBegin = std::size_t(content.data() - all.data());
            section.holdsKey = ReadHeaderPath(registry, section, content, contentBegin);
            if (section.holdsKey)
                registry.keys.unsorted.push_back({registry.sections.size() - 1, contentBegin + 1});
        }
        pos += line.size();
        goesOn = GoesOn(content, logicalStart);
    });
    registry.sections.back().end = pos;
    return registry;
}

std::string FormattedRegistry(const Registry& registry) {
    std::string text = registry.byteOrderMark;
    text.reserve(registry.text.size() + 4096);
    for (const auto& section : registry.sections) {
        if (section.removed)
            continue;
        text += HeaderOf(registry, section);
        if (!section.entries)
            text.append(registry.text, section.bodyBegin, section.end - section.bodyBegin);
        else
            for (const auto& entry : *section.entries)
                text += entry.raw;
    }
    return text;
}

// The key's sections in file order; none when it has no section of its own.
const std::vector<std::size_t>* SectionsOf(Registry& registry, const std::wstring& path) {
    const KeyNode* key = FindKey(registry, path);
    return key && !key->sections.empty() ? &key->sections : nullptr;
}

// Each name of the path as the file first spells it; nothing when the key does not exist.
std::optional<std::wstring> SpellingOf(Registry& registry, const std::wstring& path) {
    std::wstring spelling;
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view) {
        auto& children = Sorted(registry, *node).children;
        auto child = children.find(folded);
        node = child == children.end() ? nullptr : &child->second;
        if (node)
            spelling += (spelling.empty() ? L"" : L"\\") + node->spelling;
        return node != nullptr;
    });
    if (!node)
        return std::nullopt;
    return spelling;
}

// The entry that gives the key's value of that name: the last that names it.
Entry* ValueEntry(Registry& registry, const std::wstring& path, const std::wstring& name) {
    const auto* sections = SectionsOf(registry, path);
    if (!sections)
        return nullptr;
    const std::wstring folded = FoldCase(name);
    Entry* found = nullptr;
    for (std::size_t section : *sections)
        for (auto& entry : EntriesOf(registry, registry.sections[section]))
            if (entry.name && entry.folded == folded)
                found = &entry;
    return found;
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

// Text that a line of the file can hold in quotes: no line breaks, and only characters of
// the file's encoding.
std::optional<std::wstring> QuotableText(const Registry& registry, const RegValue& value) {
    if (value.type != REG_SZ)
        return std::nullopt;
    auto text = TextOfStringData(value.data);
    if (!text || text->find_first_of(L"\r\n") != std::wstring::npos || !BytesOf(registry, *text))
        return std::nullopt;
    return text;
}

std::wstring DataText(const Registry& registry, const RegValue& value) {
    wchar_t buffer[32];
    if (auto dword = DwordOf(value); dword && value.type == REG_DWORD) {
        std::swprintf(buffer, 32, L"dword:%08x", *dword);
        return buffer;
    }
    if (auto text = QuotableText(registry, value))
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

std::optional<std::string> ValueLine(const Registry& registry, const std::wstring& name,
                                     const RegValue& value) {
    auto line = BytesOf(registry, (name.empty() ? L"@" : L"\"" + Escaped(name) + L"\"") + L"=" +
                                      DataText(registry, value));
    if (line)
        *line += registry.newline;
    return line;
}

void EndLine(const Registry& registry, std::string& raw) {
    if (!raw.empty() && raw.back() != '\n')
        raw += registry.newline;
}

// Ends the section's last line, its header when it has nothing else.
void EndLastLine(Registry& registry, Section& section, std::vector<Entry>& entries) {
    if (!entries.empty()) {
        EndLine(registry, entries.back().raw);
        return;
    }
    if (!section.header)
        section.header = std::make_unique<std::string>(HeaderOf(registry, section));
    EndLine(registry, *section.header);
}

// A new section goes at the end of the file, after a blank line as a registry editor writes.
void AddSection(Registry& registry, const std::wstring& path) {
    auto last = std::find_if(registry.sections.rbegin(), registry.sections.rend(),
                             [](const Section& section) { return !section.removed; });
    auto& entries = EntriesOf(registry, *last);
    EndLastLine(registry, *last, entries);
    const bool blank =
        entries.empty() ? HeaderOf(registry, *last).empty() : Trimmed(entries.back().raw).empty();
    if (!blank)
        entries.push_back({registry.newline});
    Section section;
    section.header =
        std::make_unique<std::string>(*BytesOf(registry, L"[" + path + L"]") + registry.newline);
    section.entries = std::make_unique<std::vector<Entry>>(std::vector<Entry>{{registry.newline}});
    section.holdsKey = true;
    registry.sections.push_back(std::move(section));
    AddKey(registry, path).sections.push_back(registry.sections.size() - 1);
    registry.changed = true;
}

// A new value goes after the last value of the key's last section.
bool AddValue(Registry& registry, std::size_t section, Entry entry) {
    auto& entries = EntriesOf(registry, registry.sections[section]);
    auto after = std::find_if(entries.rbegin(), entries.rend(),
                              [](const Entry& existing) { return existing.name.has_value(); });
    if (after == entries.rend()) {
        std::vector<Entry> none;
        EndLastLine(registry, registry.sections[section], none);
    } else {
        EndLine(registry, after->raw);
    }
    entries.insert(after.base(), std::move(entry));
    registry.changed = true;
    return true;
}

bool SameValue(const std::optional<RegValue>& a, const RegValue& b) {
    return a && a->type == b.type && a->data == b.data;
}

bool SetNamedValue(Registry& registry, const std::wstring& path, const std::wstring& name,
                   const RegValue& value) {
    Entry* existing = ValueEntry(registry, path, name);
    if (existing && SameValue(ValueOfData(existing->data), value))
        return true;
    const std::wstring& spelling = existing ? *existing->name : name;
    auto line = ValueLine(registry, spelling, value);
    if (!line)
        return false;
    if (existing) {
        const bool ended = existing->raw.ends_with('\n');
        existing->raw = ended ? *line : line->substr(0, line->size() - registry.newline.size());
        existing->data = DataText(registry, value);
        registry.changed = true;
        return true;
    }
    const std::size_t section = SectionsOf(registry, path)->back();
    return AddValue(registry, section,
                    {*line, spelling, FoldCase(spelling), DataText(registry, value)});
}

bool RemoveValue(Registry& registry, const std::wstring& path, const std::wstring& name) {
    const auto* sections = SectionsOf(registry, path);
    if (!sections)
        return false;
    const std::wstring folded = FoldCase(name);
    bool removed = false;
    for (std::size_t section : *sections)
        removed |=
            std::erase_if(EntriesOf(registry, registry.sections[section]), [&](const Entry& entry) {
                return entry.name && entry.folded == folded;
            }) != 0;
    registry.changed |= removed;
    return removed;
}

void RemoveSections(Registry& registry, const KeyNode& key) {
    for (std::size_t section : key.sections)
        registry.sections[section].removed = true;
    for (const Unsorted& unsorted : key.unsorted)
        registry.sections[unsorted.section].removed = true;
    for (const auto& [name, child] : key.children)
        RemoveSections(registry, child);
}

// The key goes with its subkeys, and so does each key above it that held nothing else.
bool RemoveKey(Registry& registry, const std::wstring& path) {
    std::vector<std::pair<KeyNode*, std::wstring>> way; // each key on the way, and the next name
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view) {
        auto& children = Sorted(registry, *node).children;
        auto child = children.find(folded);
        way.emplace_back(node, folded);
        node = child == children.end() ? nullptr : &child->second;
        return node != nullptr;
    });
    if (!node)
        return false;
    RemoveSections(registry, *node);
    for (auto step = way.rbegin(); step != way.rend(); ++step) {
        auto child = step->first->children.find(step->second);
        if (step != way.rbegin() && !child->second.Empty())
            break;
        step->first->children.erase(child);
    }
    registry.changed = true;
    return true;
}

fs::path RegistryFile() {
    return DeviceRoot() / "registry.reg";
}

// Neither the registry nor its lock is ever opened through a link: one leading out of the
// device would make the programs read, or create, a file outside it.
void ReportLink(const fs::path& file) {
    std::fprintf(stderr, "%s is a symbolic link; the registry is not used through links\n",
                 file.c_str());
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size,
            std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// The registry as last read or written, kept while the file stays the same one: a change by
// another program replaces the file, which gives it another inode.
struct CachedRegistry {
    fs::path file; // empty: nothing cached
    int fd = -1;   // held open, so that its inode cannot come back as another file's
    std::optional<FileIdentity> identity; // nothing: the file was missing
    Registry registry;
};

std::mutex g_registryMutex;
// Never destroyed: taking a large registry apart would only slow down the program's exit.
CachedRegistry& g_cache = *new CachedRegistry;

void ForgetCache() {
    if (g_cache.fd >= 0)
        ::close(g_cache.fd);
    g_cache.fd = -1;
    g_cache.file.clear();
}

// The whole file, read straight into place: the file's size is known from its status.
std::optional<std::string> ReadOpenFile(int fd, off_t size) {
    std::string text(std::size_t(size) + 1, '\0');
    std::size_t used = 0;
    for (ssize_t got; (got = ::read(fd, text.data() + used, text.size() - used)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        used += std::size_t(got);
        if (used == text.size())
            text.resize(text.size() * 2);
    }
    text.resize(used);
    return text;
}

// Opens the file itself, never a link; -1 with errno ENOENT when it is missing.
int OpenRegistryFile(const fs::path& file, struct stat& status) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        ReportLink(file);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Reads the file into the cache; nothing when it is there but cannot be read.
Registry* ReadRegistryFile(const fs::path& file) {
    ForgetCache();
    struct stat status {};
    const int fd = OpenRegistryFile(file, status);
    if (fd < 0 && errno != ENOENT)
        return nullptr;
    std::optional<std::string> text = fd >= 0 ? ReadOpenFile(fd, status.st_size) : std::string();
    if (!text) {
        ::close(fd);
        return nullptr;
    }
    g_cache.registry = ParseRegistry(std::move(*text));
    g_cache.file = file;
    g_cache.fd = fd;
    g_cache.identity = fd >= 0 ? std::optional(IdentityOf(status)) : std::nullopt;
    return &g_cache.registry;
}

// The registry as the file holds it now, read again only when the file is another than the
// one cached; nothing when the file is there but cannot be read (a link, a folder, an error).
// A missing file is an empty registry.
Registry* CurrentRegistry() {
    const fs::path file = RegistryFile();
    struct stat status {};
    std::optional<FileIdentity> identity;
    if (::lstat(file.c_str(), &status) == 0)
        identity = IdentityOf(status);
    else if (errno != ENOENT)
        return nullptr;
    if (g_cache.file == file && g_cache.identity == identity)
        return &g_cache.registry;
    return ReadRegistryFile(file);
}

// Readers see the old or the new file, never a half written one.
bool SaveRegistry() {
    const std::string text = FormattedRegistry(g_cache.registry);
    const fs::path file = g_cache.file;
    if (!ReplaceHostFile(file, [&](int fd) { return WriteAll(fd, text); })) {
        ForgetCache();
        return false;
    }
    struct stat status {};
    const int fd = OpenRegistryFile(file, status);
    if (g_cache.fd >= 0)
        ::close(g_cache.fd);
    g_cache.fd = fd;
    g_cache.identity = IdentityOf(status);
    if (fd < 0)
        ForgetCache();
    return true;
}

// The lock lives in a file of its own: registry.reg itself is replaced by every change.
class RegistryLock {
public:
    RegistryLock() {
        const fs::path lock = DeviceRoot() / "registry.reg.lock";
        m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd < 0 && errno == ELOOP)
            ReportLink(lock);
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

// The batch open in this process: it holds the lock, and its changes wait in the cache.
struct OpenBatch {
    int depth = 0;
    std::optional<RegistryLock> lock;
    bool changed = false;
    bool broken = false; // a change failed half made and was dropped, with those before it
};

OpenBatch g_batch;

void EndBatch() {
    g_batch.lock.reset();
    g_batch.changed = g_batch.broken = false;
}

// Runs change on the registry as it is now and saves it when change changed it, or leaves the
// saving to the open batch. A change that fails leaves the file as it was.
template <typename Change> bool ChangeRegistry(Change change) {
    std::lock_guard guard(g_registryMutex);
    std::optional<RegistryLock> lock;
    if (g_batch.depth == 0)
        lock.emplace();
    if (lock ? !lock->held() : !g_batch.lock->held() || g_batch.broken)
        return false;
    Registry* registry = CurrentRegistry();
    if (!registry)
        return false;
    registry->changed = false;
    const bool ok = change(*registry);
    if (!ok && registry->changed) {
        ForgetCache();
        g_batch.broken = g_batch.depth > 0;
    }
    if (!ok || !registry->changed)
        return ok;
    if (g_batch.depth > 0)
        return g_batch.changed = true;
    return SaveRegistry();
}

template <typename Read> auto ReadRegistry(Read read) {
    std::lock_guard guard(g_registryMutex);
    Registry* registry = CurrentRegistry();
    Registry empty;
    return read(registry ? *registry : empty);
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
    auto spelling = ReadRegistry(
        [&](Registry& registry) { return SpellingOf(registry, FullKeyPath(hive, path)); });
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
                         spelling = SpellingOf(registry, level).value_or(level);
                         if (!SectionsOf(registry, level)) {
                             if (!BytesOf(registry, spelling))
                                 return false;
                             AddSection(registry, spelling);
                         }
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
    return ChangeRegistry(
        [&](Registry& registry) { return RemoveKey(registry, FullKeyPath(hive, path)); });
}

std::optional<std::wstring> RegKey::EnumSubKey(DWORD index) const {
    const std::wstring key = FullKeyPath(m_hive, m_path);
    return ReadRegistry([&](Registry& registry) -> std::optional<std::wstring> {
        const KeyNode* node = FindKey(registry, key);
        if (!node || index >= node->children.size())
            return std::nullopt;
        std::vector<const std::pair<const std::wstring, KeyNode>*> names;
        for (const auto& child : node->children)
            names.push_back(&child);
        std::nth_element(names.begin(), names.begin() + index, names.end(),
                         [](auto* a, auto* b) { return a->first < b->first; });
        return names[index]->second.spelling;
    });
}

std::optional<RegValue> RegKey::QueryValue(const std::wstring& name) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ReadRegistry([&](Registry& registry) -> std::optional<RegValue> {
        const Entry* entry = ValueEntry(registry, path, name);
        return entry ? ValueOfData(entry->data) : std::nullopt;
    });
}

std::optional<DWORD> RegKey::QueryDword(const std::wstring& name) const {
    auto value = QueryValue(name);
    return value ? DwordOf(*value) : std::nullopt;
}

std::optional<std::wstring> RegKey::QueryString(const std::wstring& name) const {
    auto value = QueryValue(name);
    if (!value || value->type != REG_SZ)
        return std::nullopt;
    return TextOfStringData(value->data);
}

bool RegKey::SetValue(const std::wstring& name, const RegValue& value) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ChangeRegistry([&](Registry& registry) {
        // A key deleted since it was opened takes no values.
        auto spelling = SpellingOf(registry, path);
        if (!spelling && !m_path.empty())
            return false;
        if (!SectionsOf(registry, path)) {
            if (!BytesOf(registry, spelling.value_or(path)))
                return false;
            AddSection(registry, spelling.value_or(path));
        }
        return SetNamedValue(registry, path, name, value);
    });
}

bool RegKey::SetDword(const std::wstring& name, DWORD value) const {
    return SetValue(name, DwordValue(value));
}

bool RegKey::SetString(const std::wstring& name, const std::wstring& value) const {
    return SetValue(name, RegValue{REG_SZ, StringData(value)});
}

bool RegKey::DeleteValue(const std::wstring& name) const {
    const std::wstring path = FullKeyPath(m_hive, m_path);
    return ChangeRegistry([&](Registry& registry) { return RemoveValue(registry, path, name); });
}

bool RegKey::Flush() const {
    return true;
}

RegistryBatch::RegistryBatch() {
    std::lock_guard guard(g_registryMutex);
    if (g_batch.depth++ == 0)
        g_batch.lock.emplace();
}

RegistryBatch::~RegistryBatch() {
    if (m_committed)
        return;
    std::lock_guard guard(g_registryMutex);
    if (--g_batch.depth > 0)
        return;
    if (g_batch.changed)
        ForgetCache();
    EndBatch();
}

bool RegistryBatch::Commit() {
    std::lock_guard guard(g_registryMutex);
    m_committed = true;
    const bool ok = g_batch.lock->held() && !g_batch.broken;
    if (--g_batch.depth > 0)
        return ok;
    const bool saved = ok && (!g_batch.changed || SaveRegistry());
    if (!saved && g_batch.changed)
        ForgetCache();
    EndBatch();
    return saved;
}

} // namespace ce
