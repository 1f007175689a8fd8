#pragma once
// What the kit's reading, extraction and writing share: the state behind a handle.
#include "platform/zip/archive_kit.h"

#include <minizip/unzip.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce {

constexpr unsigned kHostUnix = 3;
// Made by Unix, format version 2.0: ordinary tools then take the mode from the upper half of
// the external attributes and restore read-only files.
constexpr unsigned long kVersionMadeBy = (kHostUnix << 8) | 20;
constexpr unsigned long kFlagUtf8Name = 1 << 11;
constexpr unsigned short kExtendedTimestampId = 0x5455; // "UT"

// Large enough that inflate and deflate, not the calls around them, set the pace; small
// enough that a worker on every core costs little memory.
constexpr std::size_t kBlockSize = 128 * 1024;

struct IndexedEntry {
    std::uint64_t localHeader = 0; // where its local header begins in the file
    std::uint16_t nameSize = 0;    // which the local header must repeat
    ArchiveItem item;
    std::uint32_t crc = 0;
    bool folder = false;
    bool encrypted = false;
    bool nameRefused = false; // a name that cannot be used whole
    unsigned method = 0;      // 0 stored, 8 deflated, anything else is refused
};

// Buffers of one extraction or one added file at a time.
struct Buffers {
    std::vector<char> in = std::vector<char>(kBlockSize);
    std::vector<char> out = std::vector<char>(kBlockSize);
};

// A folder that targets go into, resolved and listed once per reader: the layer would list
// it again for every target spelled otherwise than its file, or new to it.
struct ResolvedFolder {
    std::filesystem::path host;
    std::wstring device; // its device path as the host spells it; empty for the root
    std::unordered_map<std::string, std::string> names; // by NameKey: as spelled
};

struct ArchiveState {
    bool reader = false;
    void* file = nullptr; // a writer's zipFile
    int fd = -1;          // a reader's archive, for reading entry data at its offset
    std::vector<IndexedEntry> entries;
    Buffers buffers;
    // Each folder once, by its device path folded, however the paths given spell it.
    std::map<std::wstring, ResolvedFolder> folders;
    std::map<std::wstring, ResolvedFolder*> folderOfPath; // by the path as given, folded
    // A writer's archive and the temporary it is written to until the close.
    std::filesystem::path target;
    std::filesystem::path temporary;
    bool complete = true; // no file was added cut short
};

// The layer refuses to write onto a read-only file, and no file replaces a folder.
bool RefusesWriting(DWORD attributes);

// Reads size bytes at offset whole, with no shared file position; false on an error or a
// file that ends before them.
bool ReadAt(int fd, std::uint64_t offset, unsigned char* into, std::size_t size);

// Minizip's functions on host files.
zlib_filefunc64_def HostFileFunctions();
// Shorter than ARCHIVE_NAME_CHARS and without a NUL.
bool IsWholeName(const std::wstring& name);

// The folder of a path's device path and its last component; either may be empty.
std::wstring ParentFolderOf(const std::wstring& path);
std::wstring FileNameOf(const std::wstring& path);
// A name's key in a folder's names: letter case folded, in UTF-8, which holds a name in a
// quarter of the memory of wide text.
std::string NameKey(const std::wstring& name);
// A folder resolved and listed once per handle; null when the layer does not resolve it.
ResolvedFolder* FolderOf(ArchiveState& state, const std::wstring& folderPath);

// Where an entry's stored bytes begin in the archive fd: past its local header, which must
// agree with the central directory; nothing for an unknown method or a header that does not.
std::optional<std::uint64_t> DataOffsetOf(int fd, const IndexedEntry& entry);

// Null for an index outside the entries.
const IndexedEntry* EntryAt(ArchiveHandle handle, int index);

constexpr std::int64_t kFileTimeTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

} // namespace ce
