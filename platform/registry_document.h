#pragma once
// The registry file in memory: its REGEDIT4 text kept line for line, so that whatever a change
// does not touch is written back byte for byte, with its keys in a tree for lookups. Key paths
// here are whole, hive first, their names joined by single backslashes.
#include "platform/registry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ce {

// One logical line of the file: a value's hex list may go on over several lines.
struct Entry {
    std::string raw;                  // its bytes as read, line ends included
    std::optional<std::wstring> name; // a value line's name ("" for @=), else nothing
    std::wstring folded;              // the name in lower case
    std::wstring data;                // a value line's text after "="
};

// What a section holds apart from the text as read, which few sections of a large registry
// ever need.
struct SectionLines {
    std::optional<std::string> header;         // a new header, or one given a line end
    std::optional<std::vector<Entry>> entries; // its body once split
    bool removed = false; // a deleted key's section, left out when the file is written
};

// A section of the file: its header line and the lines up to the next section, where they lie
// in the text as read. The lines are split into entries only when a call needs the key's
// values, so opening a large registry costs one pass over its headers, and a section read is
// small: offsets into the text are 32 bits.
constexpr std::uint64_t kLargestText = UINT32_MAX;

struct Section {
    std::uint32_t begin = 0;   // a new section's: the end of the text
    std::uint32_t pathEnd = 0; // where the key path inside its brackets ends; begin: no header
    std::unique_ptr<SectionLines> lines;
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
    std::uint32_t section = 0;
    std::uint32_t rest = 0;
};

// A key and the keys below it by lower-case name; a key exists while it has a section or lies
// above one. Hashed, not sorted: a key may have many thousands of subkeys, and only a listing
// of them needs their order. The sections read from the file go under their hives as they are
// read and wait unsorted there, and in each key below, until a call looks for one of its subkeys,
// which takes that subkey's sections alone, or lists them all, so a program that reads one corner
// of a large registry makes nodes for that corner only.
struct KeyNode {
    std::wstring spelling;             // its name as first spelled in the file
    std::vector<std::size_t> sections; // its own, in file order
    std::unordered_map<std::wstring, KeyNode, NameHash, std::equal_to<>> children;
    // The subkeys in order of their lower-case names, made by the first listing after a change.
    std::vector<const KeyNode*> listing;
    std::vector<Unsorted> unsorted;   // in file order, to be sorted before the two above are used
    std::vector<std::wstring> absent; // lower-case names that none of unsorted goes on to
    bool Empty() const { return sections.empty() && children.empty() && unsorted.empty(); }
};

// The file as read, kept line for line so that whatever this layer does not understand (or
// does not change) is written back byte for byte.
struct RegistryDocument {
    std::string_view text;             // as read, without its byte-order mark
    std::shared_ptr<const void> bytes; // holds text's bytes: the file's mapping, or a copy
    std::string byteOrderMark;
    // Not valid UTF-8: Windows-1252, as registry editors on Windows write. Decided when first
    // needed, by text that is not ASCII or by a change, so that a look at a few keys of a large
    // registry does not read all of it.
    mutable std::optional<bool> ansi;
    std::string newline = "\n";
    std::vector<Section> sections; // the first holds the lines before the first header
    KeyNode keys;                  // the hives
    bool changed = false;
};

// The text of a file, whose bytes holder keeps.
RegistryDocument ParseRegistry(std::string_view text, std::shared_ptr<const void> holder);
// The file's bytes in order, as pieces of the text read and of what changed: a change to a
// large registry writes them out without a copy of the whole.
std::vector<std::string_view> FormattedRegistry(const RegistryDocument& registry);

// Each name of the path as the file first spells it; nothing when the key does not exist: a key
// exists while it has a section or lies above one.
std::optional<std::wstring> SpellingOf(RegistryDocument& registry, const std::wstring& path);
bool HasSection(RegistryDocument& registry, const std::wstring& path);
// A section of its own for the key; false when the file's encoding cannot hold its path.
bool AddSection(RegistryDocument& registry, const std::wstring& path);
// The index-th subkey by lower-case name, as first spelled.
std::optional<std::wstring> SubKeyName(RegistryDocument& registry, const std::wstring& path,
                                       std::size_t index);
// With its subkeys; false when it does not exist.
bool RemoveKey(RegistryDocument& registry, const std::wstring& path);

// Nothing when missing or when its line cannot be read.
std::optional<RegValue> ValueOf(RegistryDocument& registry, const std::wstring& path,
                                const std::wstring& name);
// Each value ValueOf reads, in file order.
std::vector<std::pair<std::wstring, RegValue>> ValuesOf(RegistryDocument& registry,
                                                        const std::wstring& path);
// Into a key that has a section; false when the file's encoding cannot hold the name.
bool SetNamedValue(RegistryDocument& registry, const std::wstring& path, const std::wstring& name,
                   const RegValue& value);
bool RemoveValue(RegistryDocument& registry, const std::wstring& path, const std::wstring& name);

// REG_DWORD and REG_SZ data (the text in UTF-16LE with its terminating zero).
RegValue DwordValue(DWORD value);
std::vector<std::uint8_t> StringData(const std::wstring& text);
// Nothing for anything but text ending in its one zero.
std::optional<std::wstring> TextOfStringData(const std::vector<std::uint8_t>& data);

} // namespace ce
