#pragma once
// The ZIP archive kit: eight operations over minizip, on device paths. A reader indexes the
// central directory once when it opens; extraction writes a temporary file that replaces the
// target only after the CRC checks out, and never writes outside the device root.
#include <cstdint>
#include <string>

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

constexpr int ARCHIVE_NAME_CHARS = 260;

struct ArchiveItem {
    int index = 0;        // for the query with index -1: the entry count
    std::wstring name;    // as cleaned up on reading; at most 259 characters
    std::uint32_t attributes = 0;
    FileTime accessTime = 0;
    FileTime creationTime = 0;
    FileTime modificationTime = 0;
    long compressedSize = 0;
    long uncompressedSize = 0;
};

struct ArchiveState;
using ArchiveHandle = ArchiveState*; // null: the open or the create failed

ArchiveHandle OpenArchiveForReading(const std::wstring& archivePath, const char* password = nullptr);
ArchiveResult GetArchiveItem(ArchiveHandle handle, int index, ArchiveItem& item);
ArchiveResult ExtractArchiveItem(ArchiveHandle handle, int index, const std::wstring& targetPath);
bool IsArchiveReader(ArchiveHandle handle);
ArchiveResult CloseArchiveReader(ArchiveHandle handle);

ArchiveHandle CreateArchive(const std::wstring& archivePath, const char* password = nullptr);
ArchiveResult AddFileToArchive(ArchiveHandle handle, const std::wstring& entryName,
                               const std::wstring& sourcePath);
ArchiveResult CloseArchiveWriter(ArchiveHandle handle);

} // namespace ce
