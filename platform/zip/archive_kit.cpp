/*
 * Turns the central directory of a ZIP file into an in-memory index and answers queries from it.
 * OpenArchiveForReading opens the file, DirectoryOf locates the directory from the end of the
 * file, and IndexEntries reads it as one block and has EntryOf decode each record. GetArchiveItem
 * then copies items out of that index without touching the file, while DataOffsetOf goes back to
 * it to check a local header before giving the place of the data. The handle owns both the
 * descriptor and the index until CloseArchiveReader frees them.
 */
#include "platform/zip/archive_kit.h"

#include "platform/zip/archive_state.h"

#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/text.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace ce {
namespace {

constexpr unsigned kHostOsX = 19;
constexpr uLong kFlagEncrypted = 1 << 0;
constexpr unsigned short kZip64FieldId = 0x0001;
constexpr DWORD kDosAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                 FILE_ATTRIBUTE_ARCHIVE;

// Indexed by the byte minus 0x80; lower bytes are taken as ASCII and never reach the table.
constexpr std::array<wchar_t, 128> kCodePage437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::wstring FromCodePage437(const std::string& bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    // The unsigned type matters: where char is signed, a byte above 0x7F would be negative, pass
    // the test below and skip the table.
    for (unsigned char c : bytes)
        text += c < 0x80 ? wchar_t(c) : kCodePage437High[c - 0x80];
    return text;
}

// Names without the UTF-8 flag come from tools that write either UTF-8 anyway or the old
// DOS code page; bytes that are not valid UTF-8 can only be the latter.
std::wstring DecodedName(const std::string& raw, uLong flags) {
    // The flag wins over the validity check, so a flagged name never goes through the code page.
    return (flags & kFlagUtf8Name) || IsValidUtf8(raw) ? FromUtf8Text(raw) : FromCodePage437(raw);
}

// Strips what would lead a name out of the folder it is extracted to: drives, leading
// separators and everything up to a parent step. A name that starts with "../" keeps it,
// since no separator stands before the step.
std::wstring CleanedName(std::wstring name) {
    static const wchar_t* const kParentSteps[] = {L"\\..\\", L"\\../", L"/../", L"/..\\"};
    // One removal can expose another, so every cut starts the checks again: "C:\a\..\D:\x" becomes
    // "\a\..\D:\x", "a\..\D:\x", "D:\x", "\x" and finally "x". Each pass shortens the name or
    // returns, so the loop ends.
    for (;;) {
        if (name.size() >= 2 && name[1] == L':') {
            name.erase(0, 2);
            continue;
        }
        if (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) {
            name.erase(0, 1);
            continue;
        }
        bool cut = false;
        for (const wchar_t* step : kParentSteps) {
            if (auto at = name.find(step); at != std::wstring::npos) {
                // All four steps are four characters long, hence the 4; the cut takes the step's
                // closing separator too.
                name.erase(0, at + 4);
                cut = true;
                break;
            }
        }
        if (!cut)
            return name;
    }
}

// The low bits of external_fa hold DOS attributes and its upper 16 bits a Unix mode, which counts
// only when the host byte names a Unix-like system. Mode 0100444 then gives ARCHIVE and READONLY,
// and 040755 gives ARCHIVE and DIRECTORY.
DWORD AttributesOf(const unz_file_info64& info) {
    DWORD attributes = info.external_fa & kDosAttributes;
    const unsigned host = info.version >> 8;
    const mode_t mode = info.external_fa >> 16;
    // A mode of zero means none was recorded, so the DOS bits stand as they are.
    if ((host == kHostUnix || host == kHostOsX) && mode != 0) {
        // Only hidden and system survive from the DOS side, as a Unix mode cannot express them;
        // the rest is derived anew from the mode.
        attributes &= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
        if (S_ISDIR(mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (!(mode & S_IWUSR))
            attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

// The epoch is shifted before scaling, so the negative seconds of a time before 1970 still give a
// positive tick count.
FileTime FileTimeOf(std::int64_t unixSeconds) {
    return FileTime((unixSeconds + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond);
}

// The date sits in the upper 16 bits and the time in the lower. For 0x58215A30 the date 0x5821
// gives year 44 + 1980 = 2024, month 1 (tm_mon 0) and day 1, and the time 0x5A30 gives 11:17:32.
tm_unz DosTimeOf(std::uint32_t dosDate) {
    const std::uint32_t date = dosDate >> 16;
    tm_unz time{};
    time.tm_mday = date & 0x1F;
    time.tm_mon = ((date & 0x1E0) >> 5) - 1;
    time.tm_year = ((date & 0xFE00) >> 9) + 1980;
    time.tm_hour = (dosDate & 0xF800) >> 11;
    time.tm_min = (dosDate & 0x7E0) >> 5;
    // Seconds are stored in steps of two, so odd ones cannot occur.
    time.tm_sec = 2 * (dosDate & 0x1F);
    return time;
}

// mktime reads the time zone file again at every call, and the entries of an archive mostly
// share a few times: the last one is kept.
std::int64_t UnixTimeOfDosTime(std::uint32_t dosDate) {
    // Per thread, so no lock is needed; the optional keeps an unused cache from matching a DOS
    // date of 0.
    thread_local std::optional<std::pair<std::uint32_t, std::int64_t>> last;
    if (last && last->first == dosDate)
        return last->second;
    const tm_unz dos = DosTimeOf(dosDate);
    std::tm local{};
    local.tm_year = int(dos.tm_year) - 1900;
    local.tm_mon = int(dos.tm_mon);
    local.tm_mday = int(dos.tm_mday);
    local.tm_hour = int(dos.tm_hour);
    local.tm_min = int(dos.tm_min);
    local.tm_sec = int(dos.tm_sec);
    // DOS times are local and carry no daylight saving mark; -1 lets mktime decide it from the
    // zone's rules.
    local.tm_isdst = -1;
    // mktime normalises fields out of range: a date of 0, which is day 0 of month -1 in 1980,
    // comes out as 30 November 1979.
    last.emplace(dosDate, std::mktime(&local));
    return last->second;
}

// Builds the value from the last byte down, whatever the host's byte order or the alignment: 50 4B
// with count 2 gives 0x4B50. The result holds at most four bytes.
std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// The whole fields of an extra block: use(id, data, size) for each.
template <class Use>
void ForEachExtraField(const unsigned char* extra, std::size_t extraSize, Use use) {
    for (std::size_t at = 0; at + 4 <= extraSize;) {
        const unsigned id = LittleEndian(extra + at, 2);
        const std::size_t size = LittleEndian(extra + at + 2, 2);
        const unsigned char* data = extra + at + 4;
        // Moving on before the check means a field that claims more bytes than the block has is
        // not handed out, and also ends the loop.
        at += 4 + size;
        if (at <= extraSize)
            use(id, data, size);
    }
}

// The DOS time stands for all three times; an extended timestamp field replaces those it
// holds. The central directory's copy of that field usually holds the modification time only.
void ReadTimes(std::uint32_t dosTime, const unsigned char* extra, std::size_t extraSize,
               ArchiveItem& item) {
    const FileTime dos = FileTimeOf(UnixTimeOfDosTime(dosTime));
    item.modificationTime = item.accessTime = item.creationTime = dos;
    ForEachExtraField(
        extra, extraSize, [&](unsigned id, const unsigned char* data, std::size_t size) {
            // The first byte tells which times follow, so an empty field cannot be read.
            if (id != kExtendedTimestampId || size < 1)
                return;
            FileTime* const slots[] = {&item.modificationTime, &item.accessTime,
                                       &item.creationTime};
            std::size_t offset = 1;
            for (int bit = 0; bit < 3; ++bit) {
                // Absent times take up no bytes, and a time that is flagged but not stored keeps
                // its DOS value. With flags 3 and size 5, the modification time comes from bytes 1
                // to 4 and the access time stays.
                if (!(data[0] & (1 << bit)) || offset + 4 > size)
                    continue;
                *slots[bit] = FileTimeOf(std::int32_t(LittleEndian(data + offset, 4)));
                offset += 4;
            }
        });
}

// The upper half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t LittleEndian64(const unsigned char* bytes) {
    return LittleEndian(bytes, 4) | std::uint64_t(LittleEndian(bytes + 4, 4)) << 32;
}

// A size or offset of 0xFFFFFFFF stands for the 64-bit one in the zip64 field, which holds
// the uncompressed size, the compressed size and the local header's offset in that order, each
// only where it stands in.
void ReadZip64Fields(const unsigned char* extra, std::size_t extraSize, unz_file_info64& info,
                     ZPOS64_T& localHeader) {
    constexpr std::uint64_t kStandsIn = 0xFFFFFFFF;
    ForEachExtraField(
        extra, extraSize, [&](unsigned id, const unsigned char* data, std::size_t size) {
            if (id != kZip64FieldId)
                return;
            std::size_t offset = 0;
            for (ZPOS64_T* field : {&info.uncompressed_size, &info.compressed_size, &localHeader}) {
                // A field that already has its real value uses no bytes here: if only the local
                // header offset stands in, its 64-bit value lies at byte 0. The order of the list
                // must therefore stay.
                if (*field != kStandsIn || offset + 8 > size)
                    continue;
                *field = LittleEndian64(data + offset);
                offset += 8;
            }
        });
}

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
// Fixed parts only; names, extra fields and comments come on top.
constexpr std::size_t kEndSize = 22, kZip64EndSize = 56, kZip64LocatorSize = 20;
constexpr std::size_t kCentralSize = 46;

// Where the central directory lies and how many entries it holds.
struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0; // in the file, past whatever stands before the archive
    std::uint64_t shift = 0;  // the bytes before the archive, which its offsets leave out
};

// The zip64 end record that the locator just before the end record points to, if any.
std::optional<Directory> Zip64DirectoryOf(int fd, const unsigned char* locator) {
    // Only an archive in one piece is accepted: the locator must name disk 0 and at most one disk
    // in all.
    if (LittleEndian(locator, 4) != kZip64LocatorSignature || LittleEndian(locator + 4, 4) != 0 ||
        LittleEndian(locator + 16, 4) > 1)
        return std::nullopt;
    const std::uint64_t at = LittleEndian64(locator + 8);
    unsigned char record[kZip64EndSize];
    // The record must place itself and the directory on disk 0, and its entry count for this disk
    // must equal the total.
    if (!ReadAt(fd, at, record, sizeof record) || LittleEndian(record, 4) != kZip64EndSignature ||
        LittleEndian(record + 16, 4) != 0 || LittleEndian(record + 20, 4) != 0 ||
        LittleEndian64(record + 24) != LittleEndian64(record + 32))
        return std::nullopt;
    // For now shift carries the position of this record; DirectoryOf takes it as the point where
    // the directory must end, then overwrites it with the real shift.
    Directory directory{LittleEndian64(record + 32), LittleEndian64(record + 40),
                        LittleEndian64(record + 48), at};
    return directory;
}

// The end record is the last one in the file's final 64 KiB, where its comment may follow it.
// The directory must end where the records that follow it begin; whatever stands before the
// archive shifts every offset.
std::optional<Directory> DirectoryOf(int fd, std::uint64_t fileSize) {
    // Room for the longest comment, 65535 bytes, plus the end record and the zip64 locator before
    // it: 65577 bytes, or the whole file if that is shorter.
    const std::size_t tailSize =
        std::size_t(std::min<std::uint64_t>(fileSize, 0xFFFF + kEndSize + kZip64LocatorSize));
    std::vector<unsigned char> tail(tailSize);
    if (tailSize < kEndSize || !ReadAt(fd, fileSize - tailSize, tail.data(), tailSize))
        return std::nullopt;
    // Starts one past the last place where an end record fits, because the loop steps back before
    // it looks. It can also stop at 0 without a match, so the signature is tested once more
    // afterwards.
    std::size_t end = tailSize - kEndSize + 1;
    do
        --end;
    while (end > 0 && LittleEndian(tail.data() + end, 4) != kEndSignature);
    const unsigned char* record = tail.data() + end;
    if (LittleEndian(record, 4) != kEndSignature)
        return std::nullopt;
    std::uint64_t at = fileSize - tailSize + end;
    std::optional<Directory> directory;
    // The locator is read only if its 20 bytes lie inside the tail.
    if (end >= kZip64LocatorSize)
        directory = Zip64DirectoryOf(fd, record - kZip64LocatorSize);
    if (directory) {
        at = directory->shift;
    } else {
        // Split archives are refused here too: both disk numbers must be 0 and both entry counts
        // equal.
        if (LittleEndian(record + 4, 2) != 0 || LittleEndian(record + 6, 2) != 0 ||
            LittleEndian(record + 8, 2) != LittleEndian(record + 10, 2))
            return std::nullopt;
        directory = Directory{LittleEndian(record + 10, 2), LittleEndian(record + 12, 4),
                              LittleEndian(record + 16, 4), 0};
    }
    // Compared by subtraction, after the offset is known not to exceed the end, so huge 64-bit
    // values cannot wrap around and pass.
    if (directory->offset > at || directory->size > at - directory->offset)
        return std::nullopt;
    // With offset 1000, size 200 and the end record at 1700, 500 bytes stand before the archive
    // and the directory really begins at 1500.
    directory->shift = at - (directory->offset + directory->size);
    directory->offset += directory->shift;
    return directory;
}

// Expects a record already checked to lie whole in memory, name and extra block included, as
// IndexEntries does.
IndexedEntry EntryOf(const unsigned char* record, std::size_t index, std::uint64_t shift) {
    unz_file_info64 info{};
    info.version = LittleEndian(record + 4, 2);
    info.flag = LittleEndian(record + 8, 2);
    info.compression_method = LittleEndian(record + 10, 2);
    info.crc = LittleEndian(record + 16, 4);
    info.compressed_size = LittleEndian(record + 20, 4);
    info.uncompressed_size = LittleEndian(record + 24, 4);
    info.external_fa = LittleEndian(record + 38, 4);
    const std::size_t nameSize = LittleEndian(record + 28, 2);
    const std::size_t extraSize = LittleEndian(record + 30, 2);
    const unsigned char* extra = record + kCentralSize + nameSize;
    ZPOS64_T localHeader = LittleEndian(record + 42, 4);
    ReadZip64Fields(extra, extraSize, info, localHeader);
    IndexedEntry entry;
    entry.localHeader = localHeader + shift;
    entry.nameSize = std::uint16_t(nameSize);
    const std::string raw(reinterpret_cast<const char*>(record + kCentralSize), nameSize);
    entry.item.index = int(index);
    entry.item.name = CleanedName(DecodedName(raw, info.flag));
    entry.item.attributes = AttributesOf(info);
    ReadTimes(LittleEndian(record + 12, 4), extra, extraSize, entry.item);
    // Judged on the cleaned name, so a long raw name may still pass once its front is cut. A
    // refused entry stays in the index, which keeps the numbering of the others.
    entry.nameRefused = !IsWholeName(entry.item.name);
    entry.item.compressedSize = std::int64_t(info.compressed_size);
    entry.item.uncompressedSize = std::int64_t(info.uncompressed_size);
    entry.crc = std::uint32_t(info.crc);
    entry.method = unsigned(info.compression_method);
    // Looks at the raw name because cleaning can remove the closing separator: "a/../" is cleaned
    // to an empty name but is still a folder.
    entry.folder = (!raw.empty() && (raw.back() == '/' || raw.back() == '\\')) ||
                   (entry.item.attributes & FILE_ATTRIBUTE_DIRECTORY);
    entry.encrypted = info.flag & kFlagEncrypted;
    return entry;
}

// The whole central directory, read in one block and indexed once, so that later lookups
// never read it again. Every record must lie whole inside the directory.
bool IndexEntries(int fd, std::vector<IndexedEntry>& entries) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const auto directory = DirectoryOf(fd, std::uint64_t(status.st_size));
    // Each record takes at least 46 bytes, so a count the directory cannot hold is turned down
    // before memory is reserved for it.
    if (!directory || directory->entries > directory->size / kCentralSize)
        return false;
    std::vector<unsigned char> block(std::size_t(directory->size));
    if (!ReadAt(fd, directory->offset, block.data(), block.size()))
        return false;
    entries.reserve(std::size_t(directory->entries));
    std::size_t at = 0;
    for (std::size_t k = 0; k < directory->entries; ++k) {
        const unsigned char* record = block.data() + at;
        // The subtraction cannot wrap, since the position only advances past records found to fit
        // in the block.
        if (block.size() - at < kCentralSize || LittleEndian(record, 4) != kCentralSignature)
            return false;
        const std::size_t recordSize = kCentralSize + LittleEndian(record + 28, 2) +
                                       LittleEndian(record + 30, 2) + LittleEndian(record + 32, 2);
        if (block.size() - at < recordSize)
            return false;
        // The record's number equals its place in the vector, which EntryAt relies on. A later bad
        // record leaves the vector partly filled, and the caller then drops it.
        entries.push_back(EntryOf(record, k, directory->shift));
        at += recordSize;
    }
    return true;
}

} // namespace

// Fills the buffer completely or returns false, in which case part of it may already be written.
// pread leaves the descriptor's file position alone, so reads do not disturb each other. A size of
// 0 succeeds without reading.
bool ReadAt(int fd, std::uint64_t offset, unsigned char* into, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the requested size.
        if (got <= 0)
            return false;
        into += got;
        size -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

zlib_filefunc64_def HostFileFunctions() {
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    return functions;
}

// The limit leaves room for a terminator, so 259 characters pass and 260 do not; an embedded NUL
// would end the name early for code that takes it as a C string.
bool IsWholeName(const std::wstring& name) {
    return name.size() < ARCHIVE_NAME_CHARS && name.find(L'\0') == std::wstring::npos;
}

// Gives nothing for a method other than stored or deflated, for a failed read, and for a local
// header that disagrees with the central directory. Entries are compared by name length, not by
// the name's bytes.
std::optional<std::uint64_t> DataOffsetOf(int fd, const IndexedEntry& entry) {
    constexpr std::uint32_t kLocalSignature = 0x04034B50;
    constexpr std::uint32_t kStandsIn = 0xFFFFFFFF;
    constexpr unsigned kSizesFollowData = 1 << 3;
    unsigned char header[30];
    if ((entry.method != 0 && entry.method != Z_DEFLATED) ||
        !ReadAt(fd, entry.localHeader, header, sizeof header) ||
        LittleEndian(header, 4) != kLocalSignature || LittleEndian(header + 8, 2) != entry.method ||
        LittleEndian(header + 26, 2) != entry.nameSize)
        return std::nullopt;
    // Sizes and CRC written after the data leave the header's own at zero.
    if (!(LittleEndian(header + 6, 2) & kSizesFollowData)) {
        const std::uint32_t compressed = LittleEndian(header + 18, 4);
        const std::uint32_t uncompressed = LittleEndian(header + 22, 4);
        if (LittleEndian(header + 14, 4) != entry.crc ||
            (compressed != kStandsIn && compressed != std::uint64_t(entry.item.compressedSize)) ||
            (uncompressed != kStandsIn &&
             uncompressed != std::uint64_t(entry.item.uncompressedSize)))
            return std::nullopt;
    }
    // The extra block's length is taken from the local header, as it may differ from the central
    // one: a header at 100 with a 5-byte name and 28 extra bytes puts the data at 163.
    return entry.localHeader + sizeof header + entry.nameSize + LittleEndian(header + 28, 2);
}

// Needs a handle that is not null. The pointer leads into the handle's own vector, so it must not
// outlive the handle.
const IndexedEntry* EntryAt(ArchiveHandle handle, int index) {
    // The sign is tested first, as a negative index would turn into a huge one in the cast.
    if (index < 0 || std::size_t(index) >= handle->entries.size())
        return nullptr;
    return &handle->entries[std::size_t(index)];
}

ArchiveHandle OpenArchiveForReading(const std::wstring& archivePath, const char*) {
    const auto host = HostPathOf(archivePath);
    if (!host)
        return nullptr;
    auto state = std::make_unique<ArchiveState>();
    state->reader = true;
    state->fd = OpenRegularFile(*host, O_RDONLY | O_CLOEXEC);
    if (state->fd < 0)
        return nullptr;
    // Closed by hand, as CloseArchiveReader also does; the unique_ptr takes care of the state's
    // memory.
    if (!IndexEntries(state->fd, state->entries)) {
        ::close(state->fd);
        return nullptr;
    }
    // From here the caller owns the state and gives it back through CloseArchiveReader.
    return state.release();
}

ArchiveResult GetArchiveItem(ArchiveHandle handle, int index, ArchiveItem& item) {
    // On failure the other fields, such as times and attributes, keep what the caller had in them.
    item.index = 0;
    item.name.clear();
    item.uncompressedSize = 0;
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (!handle->reader)
        return ARCHIVE_WRONG_KIND;
    if (index == -1) {
        item = ArchiveItem{};
        item.index = int(handle->entries.size());
        return ARCHIVE_OK;
    }
    const IndexedEntry* entry = EntryAt(handle, index);
    if (!entry)
        return ARCHIVE_BAD_ARGUMENT;
    if (entry->nameRefused)
        return ARCHIVE_DATA_ERROR;
    item = entry->item;
    return ARCHIVE_OK;
}

bool IsArchiveReader(ArchiveHandle handle) {
    return handle && handle->reader;
}

// A writer is refused and stays open. After success the handle is dangling and must not be used
// again.
ArchiveResult CloseArchiveReader(ArchiveHandle handle) {
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (!handle->reader)
        return ARCHIVE_WRONG_KIND;
    ::close(handle->fd);
    delete handle;
    return ARCHIVE_OK;
}

} // namespace ce
