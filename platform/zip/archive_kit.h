#pragma once
// The ZIP archive kit: eight operations over minizip, on device paths. A reader indexes the
// central directory once when it opens; extraction writes a temporary file that replaces the
// target only after the CRC checks out, and never writes outside the device root.
// Passwords are always absent: encrypted entries are neither written nor extracted.
#include "platform/files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ce {

using ArchiveResult = std::uint32_t;
constexpr ArchiveResult ARCHIVE_OK = 0;
constexpr ArchiveResult ARCHIVE_BAD_ARGUMENT = 0x10000; // null handle, bad argument, bad index
constexpr ArchiveResult ARCHIVE_WRONG_KIND = 0x80000;   // a reader where a writer is due, or back
constexpr ArchiveResult ARCHIVE_OPEN_FAILED = 0x200;
constexpr ArchiveResult ARCHIVE_READ_FAILED = 0x400;
constexpr ArchiveResult ARCHIVE_DATA_ERROR = 0x800; // damaged, encrypted or unknown method
constexpr ArchiveResult ARCHIVE_WRITE_FAILED = 0x1000;

// Windows FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
using FileTime = std::uint64_t;

// Entry names hold at most ARCHIVE_NAME_CHARS - 1 characters, both ways. A longer name is
// refused, never shortened: a shortened name would be another file's.
constexpr int ARCHIVE_NAME_CHARS = 260;

struct ArchiveItem {
    int index = 0; // for the query with index -1: the entry count
    // Decoded as UTF-8 when flagged or valid, else as code page 437, then cleaned up: leading
    // drives and separators and everything up to a "..\" or "../" step are dropped.
    std::wstring name;
    std::uint32_t attributes = 0; // FILE_ATTRIBUTE_* bits
    FileTime accessTime = 0;
    FileTime creationTime = 0;
    FileTime modificationTime = 0;
    std::int64_t compressedSize = 0;
    std::int64_t uncompressedSize = 0;
};

struct ArchiveState;
using ArchiveHandle = ArchiveState*; // null: the open or the create failed

// Null when the file does not resolve, cannot be opened or is not a ZIP archive.
ArchiveHandle OpenArchiveForReading(const std::wstring& archivePath,
                                    const char* password = nullptr);
// Clears index, name and uncompressed size first, so a failed call reads as no entries. An
// entry whose name cannot be used whole (too long, or holding a NUL) fails with
// ARCHIVE_DATA_ERROR and reads as a nameless entry.
ArchiveResult GetArchiveItem(ArchiveHandle handle, int index, ArchiveItem& item);
// Creates the missing folders of the target device path; a folder entry creates the target
// itself as a folder. A file entry replaces the target whole, or leaves it as it was when the
// extraction fails; a read-only target is refused. Data that would run past the entry's
// declared size, ends short of it or fails its CRC is damaged: the extraction stops there.
ArchiveResult ExtractArchiveItem(ArchiveHandle handle, int index, const std::wstring& targetPath);

// An entry to extract and the device path it goes to.
struct ArchiveItemTarget {
    int index = 0;
    std::wstring target;
};
// Extracts every entry into a temporary beside its target in batch, on as many worker threads
// as there are cores, so the device changes only when the batch commits. Each target folder is
// resolved and listed once, missing ones are created, and a folder entry creates its target as
// a folder at once. An existing target keeps its attributes, read-only included, as the engine
// asks of an installed file; a new one takes the entry's. Of two extractions to one file the
// later wins. written(k) is called on this thread for each extraction k once it is written, in
// order. Stops at the first failure and gives its result; the caller then discards the batch.
ArchiveResult StageArchiveItems(ArchiveHandle handle,
                                const std::vector<ArchiveItemTarget>& extractions,
                                StagedFiles& batch,
                                const std::function<void(std::size_t)>& written);
bool IsArchiveReader(ArchiveHandle handle);
ArchiveResult CloseArchiveReader(ArchiveHandle handle);

// Writes a new archive to a temporary file beside archivePath, which it replaces durably at the
// close; null when it cannot be created.
ArchiveHandle CreateArchive(const std::wstring& archivePath, const char* password = nullptr);
// Stores the name with "/" for "\" (a leading "/" stays), as UTF-8 flagged when not plain
// ASCII; archives (".zip", ".gz", ...) are stored, everything else is deflated. A name that
// cannot be stored whole is refused with ARCHIVE_BAD_ARGUMENT and nothing is written.
ArchiveResult AddFileToArchive(ArchiveHandle handle, const std::wstring& entryName,
                               const std::wstring& sourcePath);
// A file to add and the entry name it goes under.
struct ArchiveSource {
    std::wstring entryName;
    std::wstring path;
};
// Adds every file as AddFileToArchive does, in list order. Files are deflated ahead on as many
// worker threads as there are cores, each whole by one thread, so the archive is byte for
// byte the one a single thread writes; each folder of the sources is resolved and listed once.
// added(k, result, attributes) is called on this thread once file k is in (or refused), with
// the file's attributes as they were (INVALID_FILE_ATTRIBUTES for a missing one). Gives the
// first failure other than a missing file or a refused name.
ArchiveResult
AddFilesToArchive(ArchiveHandle handle, const std::vector<ArchiveSource>& sources,
                  const std::function<void(std::size_t, ArchiveResult, DWORD)>& added);
// Writes the central directory and puts the archive in place: it is complete only after this
// call. When an added file failed part-way or the archive could not be written whole, the file
// at archivePath stays as it was and no temporary is left.
ArchiveResult CloseArchiveWriter(ArchiveHandle handle);

} // namespace ce
