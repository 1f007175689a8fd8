#include "platform/registry_document.h"

#include "platform/bytes.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <unordered_set>

namespace ce {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool SameName(const std::wstring& a, const std::wstring& b) {
    return FoldCase(a) == FoldCase(b);
}

bool Ansi(const RegistryDocument& registry) {
    if (!registry.ansi)
        registry.ansi = !IsValidUtf8(registry.text);
    return *registry.ansi;
}

std::wstring TextOf(const RegistryDocument& registry, std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::wstring(bytes.begin(), bytes.end());
    const std::string text(bytes);
    return Ansi(registry) ? FromAnsiText(text) : FromUtf8Text(text);
}

// The bytes of text in the file's encoding; nothing when the encoding cannot hold it (a
// character Windows-1252 lacks, a lone surrogate).
std::optional<std::string> BytesOf(const RegistryDocument& registry, const std::wstring& text) {
    std::string bytes = Ansi(registry) ? ToAnsiText(text) : ToUtf8Text(text);
    if (TextOf(registry, bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace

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

namespace {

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

// Where the blanks of its line just before text[at] begin (at itself when there are none).
std::size_t BlanksBeginBefore(std::string_view text, std::size_t at) {
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r'))
        --at;
    return at;
}

// Where the line holding text[at] begins when only blanks come before it there; npos when
// something else does.
std::size_t LineBeginBefore(std::string_view text, std::size_t at) {
    at = BlanksBeginBefore(text, at);
    return at == 0 || text[at - 1] == '\n' ? at : text.npos;
}

// Whether lines go on from the line before them, asked of lines in file order: only lines after
// one that ends in '\' can, so the answer mostly comes from a look at the line before, and no
// line is looked at more than twice.
class Continuation {
public:
    explicit Continuation(std::string_view text) : m_text(text) {}

    bool Continues(std::size_t begin) {
        if (!AfterBackslash(begin)) { // mostly: nothing goes on
            Ends(begin);
            return false;
        }
        std::size_t from = begin; // back over lines ending in '\' to the last line known
        while (from > m_known) {
            const std::size_t before = PreviousLine(from);
            if (!Trimmed(m_text.substr(before, from - before)).ends_with('\\'))
                break;
            from = before;
        }
        bool goesOn = from == m_known && m_goesOn;
        char logicalStart = m_logicalStart;
        ForEachLine(m_text.substr(from, begin - from), [&](std::string_view line) {
            const std::string_view content = Trimmed(line);
            if (!goesOn)
                logicalStart = content.empty() ? 0 : content[0];
            goesOn = GoesOn(content, logicalStart);
        });
        m_known = begin;
        m_goesOn = goesOn;
        m_logicalStart = logicalStart;
        return goesOn;
    }
    // Nothing goes on from the line that ends there.
    void Ends(std::size_t end) {
        m_known = end;
        m_goesOn = false;
    }

private:
    // Whether the line ending just before begin ends in '\', blanks aside.
    bool AfterBackslash(std::size_t begin) const {
        // From its '\n' back.
        const std::size_t end = begin == 0 ? 0 : BlanksBeginBefore(m_text, begin - 1);
        return end > 0 && m_text[end - 1] == '\\';
    }
    // Where the line ending just before begin begins.
    std::size_t PreviousLine(std::size_t begin) const {
        const std::size_t newline = begin < 2 ? m_text.npos : m_text.rfind('\n', begin - 2);
        return newline == m_text.npos ? 0 : newline + 1;
    }

    std::string_view m_text;
    std::size_t m_known = 0; // lines from here on are not known yet
    bool m_goesOn = false;   // whether the line at m_known goes on from the one before
    char m_logicalStart = 0; // the start of the logical line it goes on, when it does
};

// Where the next name of a header's key path begins from rest on: doubled backslashes name
// nothing.
std::size_t NameBegin(const RegistryDocument& registry, const Section& section, std::size_t rest) {
    while (rest < section.pathEnd && registry.text[rest] == '\\')
        ++rest;
    return rest;
}

// The next name of a header's key path from rest on, leaving rest after it.
std::string_view NextName(const RegistryDocument& registry, const Section& section,
                          std::size_t& rest) {
    const std::string_view path = registry.text.substr(0, section.pathEnd);
    const std::size_t begin = NameBegin(registry, section, rest);
    rest = std::min(path.find('\\', begin), path.size());
    return path.substr(begin, rest - begin);
}

// Whether the key path of a header from pathBegin (after its '[') names a key: "[-key]" asks an
// importer to delete the key, and a path of backslashes only names none.
bool NamesKey(std::string_view text, std::size_t pathBegin, std::size_t pathEnd) {
    while (pathBegin < pathEnd && text[pathBegin] == '\\')
        ++pathBegin;
    return pathBegin < pathEnd && text[pathBegin] != '-';
}

// The lines before the first header hold no key.
bool HoldsKey(const RegistryDocument& registry, const Section& section) {
    return section.pathEnd != section.begin &&
           NamesKey(registry.text, registry.text.find('[', section.begin) + 1, section.pathEnd);
}

bool Removed(const Section& section) {
    return section.lines && section.lines->removed;
}

SectionLines& LinesOf(Section& section) {
    if (!section.lines)
        section.lines = std::make_unique<SectionLines>();
    return *section.lines;
}

std::size_t BodyBegin(const RegistryDocument& registry, const Section& section) {
    if (section.pathEnd == section.begin)
        return section.begin;
    const std::size_t newline = registry.text.find('\n', section.pathEnd);
    return newline == registry.text.npos ? registry.text.size() : newline + 1;
}

// Where the next section begins.
std::size_t EndOf(const RegistryDocument& registry, const Section& section) {
    const Section* next = &section + 1;
    return next == registry.sections.data() + registry.sections.size() ? registry.text.size()
                                                                       : next->begin;
}

std::string_view HeaderOf(const RegistryDocument& registry, const Section& section) {
    if (section.lines && section.lines->header)
        return *section.lines->header;
    return registry.text.substr(section.begin, BodyBegin(registry, section) - section.begin);
}

// The lines of a section read from the file: the value lines of a key, or the lines before
// the first header or below "[-key]".
std::string_view BodyOf(const RegistryDocument& registry, const Section& section) {
    const std::size_t begin = BodyBegin(registry, section);
    return registry.text.substr(begin, EndOf(registry, section) - begin);
}

std::vector<Entry> EntriesOfBody(const RegistryDocument& registry, const Section& section) {
    std::vector<Entry> entries;
    std::string logical;
    bool goesOn = false;
    const bool holdsKey = HoldsKey(registry, section);
    ForEachLine(BodyOf(registry, section), [&](std::string_view line) {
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
        else if (holdsKey)
            ReadValueLine(TextOf(registry, logical), entries.back());
    });
    if (goesOn && holdsKey)
        ReadValueLine(TextOf(registry, logical), entries.back());
    return entries;
}

std::vector<Entry>& EntriesOf(const RegistryDocument& registry, Section& section) {
    SectionLines& lines = LinesOf(section);
    if (!lines.entries)
        lines.entries = EntriesOfBody(registry, section);
    return *lines.entries;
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

wchar_t LowerAscii(char c) {
    return static_cast<wchar_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// The name in lower case into folded, without a look at the locale for ASCII.
void FoldName(const RegistryDocument& registry, std::string_view name, std::wstring& folded) {
    folded.clear();
    for (char c : name) {
        if (c & 0x80) {
            folded = FoldCase(TextOf(registry, name));
            return;
        }
        folded += LowerAscii(c);
    }
}

// Whether the next name of a section's key path from rest on folds to folded, leaving rest after
// it when it does. Compared as it is read, without a copy nor a look at the locale for ASCII: a
// lookup below a key of 20,000 subkeys turns most of their names down at the first letter.
bool NextNameIs(const RegistryDocument& registry, const Section& section, std::size_t& rest,
                std::wstring_view folded) {
    const std::string_view text = registry.text;
    std::size_t at = NameBegin(registry, section, rest);
    for (std::size_t i = 0;; ++i, ++at) {
        if (at == section.pathEnd || text[at] == '\\') {
            rest = at;
            return i == folded.size();
        }
        if (text[at] & 0x80) {
            std::wstring whole;
            FoldName(registry, NextName(registry, section, rest), whole);
            return whole == folded;
        }
        if (i == folded.size() || LowerAscii(text[at]) != folded[i])
            return false;
    }
}

// Gives a subkey a section that goes on to it: its own when the section's path ends there. So a
// key in the tree holds all of its own sections from the start.
void Give(const RegistryDocument& registry, KeyNode& subkey, Unsorted taken) {
    const Section& section = registry.sections[taken.section];
    if (NameBegin(registry, section, taken.rest) == section.pathEnd)
        subkey.sections.push_back(taken.section);
    else
        subkey.unsorted.push_back(taken);
}

// Gives sections to the subkeys of a key that their paths go on to, with a node for each new one.
// Each of the first few new subkeys can get room for every section that may still come (the
// hives of a file being read: a file holds a handful), which costs only the memory its own
// sections use, where a list growing step by step touches about twice that.
class SubKeySorter {
public:
    // room: how many sections there may be, or 0.
    SubKeySorter(const RegistryDocument& registry, KeyNode& key, std::size_t room)
        : m_registry(registry), m_key(key), m_room(room) {}

    // Gives the section to the subkey that the next name of its path from rest on names.
    void Sort(std::uint32_t index, std::size_t rest) {
        const Section& section = m_registry.sections[index];
        // Sections of one subkey mostly follow each other, spelled alike: a look at the last
        // name's bytes first.
        const std::size_t begin = NameBegin(m_registry, section, rest);
        const std::size_t end = begin + m_lastName.size();
        if (m_last && end <= section.pathEnd &&
            std::memcmp(m_registry.text.data() + begin, m_lastName.data(), m_lastName.size()) ==
                0 &&
            (end == section.pathEnd || m_registry.text[end] == '\\')) {
            Give(m_registry, *m_last, {index, std::uint32_t(end)});
            return;
        }
        const std::string_view name = NextName(m_registry, section, rest);
        FoldName(m_registry, name, m_folded);
        auto [child, added] = m_key.children.try_emplace(m_folded);
        if (added) {
            child->second.spelling = TextOf(m_registry, name);
            m_key.listing.clear();
            if (m_roomy > 0 && m_room > index) {
                --m_roomy;
                child->second.unsorted.reserve(m_room - index);
            }
        }
        m_lastName = name;
        m_last = &child->second;
        Give(m_registry, *m_last, {index, std::uint32_t(rest)});
    }

private:
    const RegistryDocument& m_registry;
    KeyNode& m_key;
    std::wstring m_folded;
    std::string_view m_lastName;
    KeyNode* m_last = nullptr;
    std::size_t m_room;
    int m_roomy = 5; // HKEY_LOCAL_MACHINE, _CURRENT_USER, _CLASSES_ROOT, _USERS, _CURRENT_CONFIG
};

// Gives each unsorted section to the subkey its path goes on to.
KeyNode& Sorted(const RegistryDocument& registry, KeyNode& key) {
    SubKeySorter sorter(registry, key, 0);
    for (const Unsorted& unsorted : key.unsorted)
        sorter.Sort(unsorted.section, unsorted.rest);
    key.unsorted = {};
    return key;
}

// The subkey of that lower-case name, given its unsorted sections first. The key's other
// unsorted sections stay as they are: a lookup below a key of 20,000 subkeys reads their names
// once instead of making a node for each. So a subkey in the tree has none left unsorted above,
// and a key gets unsorted sections only as it enters the tree: a name none of them goes on to
// never will, so it is looked for once.
KeyNode* Child(const RegistryDocument& registry, KeyNode& key, std::wstring_view folded) {
    if (auto child = key.children.find(folded); child != key.children.end())
        return &child->second;
    if (std::find(key.absent.begin(), key.absent.end(), folded) != key.absent.end())
        return nullptr;
    KeyNode* found = nullptr;
    auto kept = key.unsorted.begin(); // those of other subkeys stay, in file order
    for (const Unsorted& unsorted : key.unsorted) {
        const Section& section = registry.sections[unsorted.section];
        std::size_t rest = unsorted.rest;
        if (!NextNameIs(registry, section, rest, folded)) {
            *kept++ = unsorted;
            continue;
        }
        if (!found) {
            found = &key.children.try_emplace(std::wstring(folded)).first->second;
            std::size_t name = unsorted.rest;
            found->spelling = TextOf(registry, NextName(registry, section, name));
            key.listing.clear();
        }
        Give(registry, *found, {unsorted.section, std::uint32_t(rest)});
    }
    key.unsorted.erase(kept, key.unsorted.end());
    if (!found && !key.unsorted.empty())
        key.absent.emplace_back(folded);
    return found;
}

KeyNode* FindKey(RegistryDocument& registry, const std::wstring& path) {
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view) {
        node = Child(registry, *node, folded);
        return node != nullptr;
    });
    return node;
}

// The key and the keys above it, each spelled as here when it is new.
KeyNode& AddKey(RegistryDocument& registry, const std::wstring& path) {
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view spelled) {
        KeyNode* child = Child(registry, *node, folded);
        if (!child) {
            child = &node->children.try_emplace(std::wstring(folded)).first->second;
            child->spelling = spelled;
            node->listing.clear();
        }
        node = child;
        return true;
    });
    return *node;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the key path of the header line text[at, lineEnd) ends: at its last ']', else where
// the line ends, blanks aside.
std::size_t PathEnd(std::string_view text, std::size_t at, std::size_t lineEnd) {
    std::size_t end = lineEnd;
    while (end > at && IsBlank(text[end - 1]))
        --end;
    for (std::size_t bracket = end; bracket > at; --bracket)
        if (text[bracket - 1] == ']')
            return bracket - 1;
    return end;
}

} // namespace

RegistryDocument ParseRegistry(std::string_view text, std::shared_ptr<const void> holder) {
    RegistryDocument registry;
    if (text.starts_with(kByteOrderMark)) {
        registry.byteOrderMark = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    registry.text = text;
    registry.bytes = std::move(holder);
    const std::string_view all = registry.text;
    if (const std::size_t end = all.find('\n'); end != 0 && end != all.npos && all[end - 1] == '\r')
        registry.newline = "\r\n";
    // Room for a section in every 32 bytes, more than a registry holds (a header alone is about
    // as long): only the part used touches memory, and a file of smaller sections grows it.
    registry.sections.reserve(all.size() / 32 + 1);
    registry.sections.emplace_back();
    if (all.empty() && registry.byteOrderMark.empty())
        LinesOf(registry.sections[0]).entries = {{"REGEDIT4" + registry.newline},
                                                 {registry.newline}};
    // Only a '[' that begins a line can begin a header, so the scan looks at those alone. A
    // registry has few hives: each section goes under its own as it is read, so that a lookup of
    // a hive looks at none of them.
    Continuation continuation(all);
    SubKeySorter hives(registry, registry.keys, registry.sections.capacity());
    for (std::size_t at = all.find('['); at != all.npos; at = all.find('[', at)) {
        const std::size_t lineBegin = LineBeginBefore(all, at);
        if (lineBegin == all.npos || continuation.Continues(lineBegin)) {
            ++at;
            continue;
        }
        const std::size_t newline = all.find('\n', at);
        const std::size_t lineEnd = newline == all.npos ? all.size() : newline + 1;
        const std::size_t pathEnd = PathEnd(all, at, lineEnd);
        // Braced: clang 14 cannot initialise an aggregate from parentheses.
        registry.sections.push_back({std::uint32_t(lineBegin), std::uint32_t(pathEnd)});
        if (NamesKey(all, at + 1, pathEnd))
            hives.Sort(std::uint32_t(registry.sections.size() - 1), at + 1);
        continuation.Ends(lineEnd);
        at = lineEnd;
    }
    return registry;
}

std::vector<std::string_view> FormattedRegistry(const RegistryDocument& registry) {
    std::vector<std::string_view> pieces{registry.byteOrderMark};
    const auto add = [&](std::string_view piece) {
        if (!pieces.back().empty() && pieces.back().data() + pieces.back().size() == piece.data())
            pieces.back() = {pieces.back().data(), pieces.back().size() + piece.size()};
        else if (!piece.empty())
            pieces.push_back(piece);
    };
    // The sections a change left alone follow each other in the text as read: each run of them
    // is one piece, up to the next section that holds lines of its own.
    std::size_t run = 0;
    for (const auto& section : registry.sections) {
        if (!section.lines)
            continue;
        add(registry.text.substr(run, section.begin - run));
        run = EndOf(registry, section);
        if (section.lines->removed)
            continue;
        add(HeaderOf(registry, section));
        if (!section.lines->entries)
            add(BodyOf(registry, section));
        else
            for (const auto& entry : *section.lines->entries)
                add(entry.raw);
    }
    add(registry.text.substr(run));
    return pieces;
}

namespace {

// The key's sections in file order; none when it has no section of its own.
const std::vector<std::size_t>* SectionsOf(RegistryDocument& registry, const std::wstring& path) {
    const KeyNode* key = FindKey(registry, path);
    return key && !key->sections.empty() ? &key->sections : nullptr;
}

} // namespace

// Each name of the path as the file first spells it; nothing when the key does not exist.
std::optional<std::wstring> SpellingOf(RegistryDocument& registry, const std::wstring& path) {
    std::wstring spelling;
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view) {
        node = Child(registry, *node, folded);
        if (node)
            spelling += (spelling.empty() ? L"" : L"\\") + node->spelling;
        return node != nullptr;
    });
    if (!node)
        return std::nullopt;
    return spelling;
}

namespace {

// The entry that gives the key's value of that name: the last that names it.
Entry* ValueEntry(RegistryDocument& registry, const std::wstring& path, const std::wstring& name) {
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
std::optional<std::wstring> QuotableText(const RegistryDocument& registry, const RegValue& value) {
    if (value.type != REG_SZ)
        return std::nullopt;
    auto text = TextOfStringData(value.data);
    if (!text || text->find_first_of(L"\r\n") != std::wstring::npos || !BytesOf(registry, *text))
        return std::nullopt;
    return text;
}

std::wstring DataText(const RegistryDocument& registry, const RegValue& value) {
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

std::optional<std::string> ValueLine(const RegistryDocument& registry, const std::wstring& name,
                                     const RegValue& value) {
    auto line = BytesOf(registry, (name.empty() ? L"@" : L"\"" + Escaped(name) + L"\"") + L"=" +
                                      DataText(registry, value));
    if (line)
        *line += registry.newline;
    return line;
}

void EndLine(const RegistryDocument& registry, std::string& raw) {
    if (!raw.empty() && raw.back() != '\n')
        raw += registry.newline;
}

// Ends the section's last line, its header when it has nothing else.
void EndLastLine(RegistryDocument& registry, Section& section, std::vector<Entry>& entries) {
    if (!entries.empty()) {
        EndLine(registry, entries.back().raw);
        return;
    }
    SectionLines& lines = LinesOf(section);
    if (!lines.header)
        lines.header = std::string(HeaderOf(registry, section));
    EndLine(registry, *lines.header);
}

} // namespace

bool AddSection(RegistryDocument& registry, const std::wstring& path) {
    auto header = BytesOf(registry, L"[" + path + L"]");
    if (!header)
        return false;
    auto last = std::find_if(registry.sections.rbegin(), registry.sections.rend(),
                             [](const Section& section) { return !Removed(section); });
    auto& entries = EntriesOf(registry, *last);
    EndLastLine(registry, *last, entries);
    const bool blank =
        entries.empty() ? HeaderOf(registry, *last).empty() : Trimmed(entries.back().raw).empty();
    if (!blank)
        entries.push_back({registry.newline});
    const auto end = std::uint32_t(registry.text.size());
    registry.sections.push_back({end, end,
                                 std::make_unique<SectionLines>(SectionLines{
                                     *header + registry.newline, {{{registry.newline}}}})});
    AddKey(registry, path).sections.push_back(registry.sections.size() - 1);
    registry.changed = true;
    return true;
}

namespace {

// A new value goes after the last value of the key's last section.
bool AddValue(RegistryDocument& registry, std::size_t section, Entry entry) {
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

} // namespace

bool SetNamedValue(RegistryDocument& registry, const std::wstring& path, const std::wstring& name,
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

bool RemoveValue(RegistryDocument& registry, const std::wstring& path, const std::wstring& name) {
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

namespace {

void RemoveSections(RegistryDocument& registry, const KeyNode& key) {
    for (std::size_t section : key.sections)
        LinesOf(registry.sections[section]).removed = true;
    for (const Unsorted& unsorted : key.unsorted)
        LinesOf(registry.sections[unsorted.section]).removed = true;
    for (const auto& [name, child] : key.children)
        RemoveSections(registry, child);
}

} // namespace

// The key goes with its subkeys, and so does each key above it that held nothing else.
bool RemoveKey(RegistryDocument& registry, const std::wstring& path) {
    std::vector<std::pair<KeyNode*, std::wstring>> way; // each key on the way, and the next name
    KeyNode* node = &registry.keys;
    ForEachComponent(path, [&](std::wstring_view folded, std::wstring_view) {
        way.emplace_back(node, folded);
        node = Child(registry, *node, folded);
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
        step->first->listing.clear();
    }
    registry.changed = true;
    return true;
}

bool HasSection(RegistryDocument& registry, const std::wstring& path) {
    return SectionsOf(registry, path) != nullptr;
}

std::optional<RegValue> ValueOf(RegistryDocument& registry, const std::wstring& path,
                                const std::wstring& name) {
    const Entry* entry = ValueEntry(registry, path, name);
    return entry ? ValueOfData(entry->data) : std::nullopt;
}

std::vector<std::pair<std::wstring, RegValue>> ValuesOf(RegistryDocument& registry,
                                                        const std::wstring& path) {
    std::vector<const Entry*> named;
    if (const auto* sections = SectionsOf(registry, path))
        for (std::size_t section : *sections)
            for (const auto& entry : EntriesOf(registry, registry.sections[section]))
                if (entry.name)
                    named.push_back(&entry);
    // The last line that names a value gives it, as for ValueOf.
    std::vector<std::pair<std::wstring, RegValue>> values;
    std::unordered_set<std::wstring_view> given;
    for (auto entry = named.rbegin(); entry != named.rend(); ++entry)
        if (given.insert((*entry)->folded).second)
            if (auto value = ValueOfData((*entry)->data))
                values.emplace_back(*(*entry)->name, std::move(*value));
    std::reverse(values.begin(), values.end());
    return values;
}

std::optional<std::wstring> SubKeyName(RegistryDocument& registry, const std::wstring& path,
                                       std::size_t index) {
    KeyNode* node = FindKey(registry, path);
    if (node)
        Sorted(registry, *node);
    if (!node || index >= node->children.size())
        return std::nullopt;
    if (node->listing.empty()) {
        std::vector<const std::pair<const std::wstring, KeyNode>*> names;
        for (const auto& child : node->children)
            names.push_back(&child);
        std::sort(names.begin(), names.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (const auto* name : names)
            node->listing.push_back(&name->second);
    }
    return node->listing[index]->spelling;
}

} // namespace ce
