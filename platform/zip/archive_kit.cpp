#include "platform/zip/archive_kit.h"

#include "platform/zip/archive_state.h"

#include "platform/device_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/text.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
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
    for (unsigned char c : bytes)
        text += c < 0x80 ? wchar_t(c) : kCodePage437High[c - 0x80];
    return text;
}

// Names without the UTF-8 flag come from tools that write either UTF-8 anyway or the old
// DOS code page; bytes that are not valid UTF-8 can only be the latter.
std::wstring DecodedName(const std::string& raw, uLong flags) {
    return (flags & kFlagUtf8Name) || IsValidUtf8(raw) ? FromUtf8Text(raw) : FromCodePage437(raw);
}

// Strips what would lead a name out of the folder it is extracted to: drives, leading
// separators and everything up to a parent step. A name that starts with "../" keeps it,
// since no separator stands before the step.
std::wstring CleanedName(std::wstring name) {
    static const wchar_t* const kParentSteps[] = {L"\\..\\", L"\\../", L"/../", L"/..\\"};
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
                name.erase(0, at + 4);
                cut = true;
                break;
            }
        }
        if (!cut)
            return name;
    }
}

DWORD AttributesOf(const unz_file_info64& info) {
    DWORD attributes = info.external_fa & kDosAttributes;
    const unsigned host = info.version >> 8;
    const mode_t mode = info.external_fa >> 16;
    if ((host == kHostUnix || host == kHostOsX) && mode != 0) {
        attributes &= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
        if (S_ISDIR(mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (!(mode & S_IWUSR))
            attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

FileTime FileTimeOf(std::int64_t unixSeconds) {
    return FileTime((unixSeconds + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond);
}

std::int64_t UnixTimeOfDosTime(const tm_unz& dos) {
    std::tm local{};
    local.tm_year = int(dos.tm_year) - 1900;
    local.tm_mon = int(dos.tm_mon);
    local.tm_mday = int(dos.tm_mday);
    local.tm_hour = int(dos.tm_hour);
    local.tm_min = int(dos.tm_min);
    local.tm_sec = int(dos.tm_sec);
    local.tm_isdst = -1;
    return std::mktime(&local);
}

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
        at += 4 + size;
        if (at <= extraSize)
            use(id, data, size);
    }
}

// The DOS time stands for all three times; an extended timestamp field replaces those it
// holds. The central directory's copy of that field usually holds the modification time only.
void ReadTimes(const tm_unz& dosTime, const unsigned char* extra, std::size_t extraSize,
               ArchiveItem& item) {
    const FileTime dos = FileTimeOf(UnixTimeOfDosTime(dosTime));
    item.modificationTime = item.accessTime = item.creationTime = dos;
    ForEachExtraField(
        extra, extraSize, [&](unsigned id, const unsigned char* data, std::size_t size) {
            if (id != kExtendedTimestampId || size < 1)
                return;
            FileTime* const slots[] = {&item.modificationTime, &item.accessTime,
                                       &item.creationTime};
            std::size_t offset = 1;
            for (int bit = 0; bit < 3; ++bit) {
                if (!(data[0] & (1 << bit)) || offset + 4 > size)
                    continue;
                *slots[bit] = FileTimeOf(std::int32_t(LittleEndian(data + offset, 4)));
                offset += 4;
            }
        });
}

std::uint64_t LittleEndian64(const unsigned char* bytes) {
    return LittleEndian(bytes, 4) | std::uint64_t(LittleEndian(bytes + 4, 4)) << 32;
}

// A size of 0xFFFFFFFF stands for the 64-bit one in the zip64 field, which holds the
// uncompressed size first and the compressed size next, each only where it stands in. minizip
// leaves both at 0xFFFFFFFF here.
void ReadZip64Sizes(const unsigned char* extra, std::size_t extraSize, unz_file_info64& info) {
    constexpr std::uint64_t kStandsIn = 0xFFFFFFFF;
    ForEachExtraField(extra, extraSize,
                      [&](unsigned id, const unsigned char* data, std::size_t size) {
                          if (id != kZip64FieldId)
                              return;
                          std::size_t offset = 0;
                          for (ZPOS64_T* field : {&info.uncompressed_size, &info.compressed_size}) {
                              if (*field != kStandsIn || offset + 8 > size)
                                  continue;
                              *field = LittleEndian64(data + offset);
                              offset += 8;
                          }
                      });
}

// The whole central directory, read once so that later lookups never scan it again.
bool IndexEntries(unzFile file, std::vector<IndexedEntry>& entries) {
    std::vector<char> name(0x10000);
    std::vector<unsigned char> extra(0x10000);
    int status = unzGoToFirstFile(file);
    for (; status == UNZ_OK; status = unzGoToNextFile(file)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(file, &info, name.data(), name.size(), extra.data(),
                                    extra.size(), nullptr, 0) != UNZ_OK)
            return false;
        IndexedEntry entry;
        if (unzGetFilePos64(file, &entry.position) != UNZ_OK)
            return false;
        ReadZip64Sizes(extra.data(), info.size_file_extra, info);
        const std::string raw(name.data(), info.size_filename);
        entry.item.index = int(entries.size());
        entry.item.name = CleanedName(DecodedName(raw, info.flag));
        entry.item.attributes = AttributesOf(info);
        ReadTimes(info.tmu_date, extra.data(), info.size_file_extra, entry.item);
        entry.nameRefused = !IsWholeName(entry.item.name);
        entry.item.compressedSize = std::int64_t(info.compressed_size);
        entry.item.uncompressedSize = std::int64_t(info.uncompressed_size);
        entry.crc = std::uint32_t(info.crc);
        entry.method = unsigned(info.compression_method);
        entry.folder = (!raw.empty() && (raw.back() == '/' || raw.back() == '\\')) ||
                       (entry.item.attributes & FILE_ATTRIBUTE_DIRECTORY);
        entry.encrypted = info.flag & kFlagEncrypted;
        entries.push_back(std::move(entry));
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

// minizip never finds an end record at the very start of the file, which is all that an
// archive without entries holds.
bool IsArchiveWithoutEntries(const fs::path& host) {
    std::error_code error;
    const auto size = fs::file_size(host, error);
    if (error || size < 22 || size > 22 + 0xFFFF)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host.c_str(), "rb"),
                                                         &std::fclose);
    unsigned char record[22];
    if (!file || std::fread(record, 1, sizeof record, file.get()) != sizeof record)
        return false;
    const bool noEntries = LittleEndian(record + 8, 2) == 0 && LittleEndian(record + 10, 2) == 0;
    return LittleEndian(record, 4) == 0x06054B50 && noEntries &&
           22 + LittleEndian(record + 20, 2) == size;
}

} // namespace

zlib_filefunc64_def HostFileFunctions() {
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    return functions;
}

bool IsWholeName(const std::wstring& name) {
    return name.size() < ARCHIVE_NAME_CHARS && name.find(L'\0') == std::wstring::npos;
}

const IndexedEntry* EntryAt(ArchiveHandle handle, int index) {
    if (index < 0 || std::size_t(index) >= handle->entries.size())
        return nullptr;
    return &handle->entries[std::size_t(index)];
}

ArchiveHandle OpenArchiveForReading(const std::wstring& archivePath, const char*) {
    const auto host = HostPathOf(archivePath);
    if (!host)
        return nullptr;
    zlib_filefunc64_def functions = HostFileFunctions();
    unzFile file = unzOpen2_64(host->c_str(), &functions);
    if (!file && !IsArchiveWithoutEntries(*host))
        return nullptr;
    auto state = std::make_unique<ArchiveState>();
    state->reader = true;
    state->file = file;
    state->fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (state->fd < 0 || (file && !IndexEntries(file, state->entries))) {
        if (state->fd >= 0)
            ::close(state->fd);
        if (file)
            unzClose(file);
        return nullptr;
    }
    return state.release();
}

ArchiveResult GetArchiveItem(ArchiveHandle handle, int index, ArchiveItem& item) {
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

ArchiveResult CloseArchiveReader(ArchiveHandle handle) {
    if (!handle)
        return ARCHIVE_BAD_ARGUMENT;
    if (!handle->reader)
        return ARCHIVE_WRONG_KIND;
    const int status = handle->file ? unzClose(static_cast<unzFile>(handle->file)) : UNZ_OK;
    ::close(handle->fd);
    delete handle;
    return status == UNZ_OK ? ARCHIVE_OK : ARCHIVE_READ_FAILED;
}

} // namespace ce
