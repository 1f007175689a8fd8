/*
 * Writes ZIP archives entry by entry through minizip, alters finished ones in place and reads
 * their directories back. The two functions that alter an archive use minizip only to find an
 * offset, close that handle, then patch bytes through a plain file stream. DeflatedZeros makes
 * data for an entry that has deflate and declaredSize set, which WriteZip stores without
 * compressing it again. Failures to open, write or patch an archive surface as std::runtime_error.
 */
#include "tests/support/zip_builder.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// minizip takes the full year but counts months from 0, so March goes in as 2. DOS times have
// two-second steps, so an odd second would not survive the round trip.
zip_fileinfo EntryInfo(const ZipEntry& entry) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = kZipEntryYear;
    info.tmz_date.tm_mon = kZipEntryMonth - 1;
    info.tmz_date.tm_mday = kZipEntryDay;
    info.tmz_date.tm_hour = kZipEntryHour;
    info.tmz_date.tm_min = kZipEntryMinute;
    info.tmz_date.tm_sec = kZipEntrySecond;
    info.external_fa = entry.externalAttributes;
    return info;
}

unzFile OpenForReading(const fs::path& host) {
    unzFile file = unzOpen64(host.c_str());
    if (!file)
        throw std::runtime_error("not a ZIP archive: " + host.string());
    return file;
}

} // namespace

// Unlike minizip's date, std::tm counts years from 1900, so 2021 becomes 121. The -1 lets mktime
// work out whether daylight saving applied on that day.
std::time_t ZipEntryTime() {
    std::tm local{};
    local.tm_year = kZipEntryYear - 1900;
    local.tm_mon = kZipEntryMonth - 1;
    local.tm_mday = kZipEntryDay;
    local.tm_hour = kZipEntryHour;
    local.tm_min = kZipEntryMinute;
    local.tm_sec = kZipEntrySecond;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void WriteZip(const fs::path& host, const std::vector<ZipEntry>& entries) {
    zipFile file = zipOpen64(host.c_str(), APPEND_STATUS_CREATE);
    if (!file)
        throw std::runtime_error("cannot create " + host.string());
    for (const auto& entry : entries) {
        const zip_fileinfo info = EntryInfo(entry);
        const bool raw = entry.declaredSize.has_value();
        // A size of 0xFFFFFFFF or more doesn't fit the 32-bit header field, where that very value
        // marks a ZIP64 entry, so the larger format must be requested up front.
        const int zip64 = raw && *entry.declaredSize >= 0xFFFFFFFFu ? 1 : 0;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), uInt(entry.data.size()));
        // The first failing call stops the chain. Negative window bits mean deflate data without a
        // zlib header, as ZIP requires. The version field holds the host in its high byte: madeBy
        // 3 gives 3 << 8 | 20 = 788.
        const bool ok =
            zipOpenNewFileInZip4_64(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                    nullptr, entry.deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION,
                                    raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, (entry.madeBy << 8) | 20, entry.flags,
                                    zip64) == ZIP_OK &&
            zipWriteInFileInZip(file, entry.data.data(), unsigned(entry.data.size())) == ZIP_OK &&
            (raw ? zipCloseFileInZipRaw64(file, *entry.declaredSize, crc)
                 : zipCloseFileInZip(file)) == ZIP_OK;
        if (!ok) {
            zipClose(file, nullptr);
            throw std::runtime_error("cannot write entry " + entry.name);
        }
    }
    if (zipClose(file, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot finish " + host.string());
}

std::string DeflatedZeros(std::uint64_t size) {
    constexpr std::uint64_t kBlock = 1 << 20;
    auto blockOf = [](std::uint64_t bytes) {
        const std::string zeros(bytes, '\0');
        // Zeros shrink far below a hundredth of their size, so one deflate call has room to
        // finish: a full block of 1048576 bytes gets 11509.
        std::string out(bytes / 100 + 1024, '\0');
        z_stream stream{};
        deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        // A full flush ends the block on a byte and lets nothing after it refer back into it,
        // so copies of it can follow each other.
        deflate(&stream, Z_FULL_FLUSH);
        out.resize(out.size() - stream.avail_out);
        deflateEnd(&stream);
        return out;
    };
    const std::string block = blockOf(kBlock);
    std::string stream;
    // For 2621440 bytes this appends the block twice, and the remaining 524288 get a block of
    // their own.
    for (std::uint64_t i = 0; i < size / kBlock; ++i)
        stream += block;
    if (size % kBlock)
        stream += blockOf(size % kBlock);
    // The explicit length keeps the zero bytes in the literal. A size of 0 yields just these five
    // bytes, still a complete stream.
    return stream + std::string("\x01\x00\x00\xFF\xFF", 5); // an empty final stored block
}

void CorruptEntryData(const fs::path& host, const std::string& entryName) {
    unzFile file = OpenForReading(host);
    unz_file_info64 info{};
    int method = 0;
    // Opening in raw mode gives the position of the stored bytes, past the local header, without
    // decompressing them.
    const bool found =
        unzLocateFile(file, entryName.c_str(), 1) == UNZ_OK &&
        unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile2(file, &method, nullptr, 1) == UNZ_OK;
    const ZPOS64_T dataStart = found ? unzGetCurrentFileZStreamPos64(file) : 0;
    if (found)
        unzCloseCurrentFile(file);
    unzClose(file);
    if (!found || info.compressed_size == 0)
        throw std::runtime_error("no data to damage in " + entryName);
    std::fstream archive(host, std::ios::in | std::ios::out | std::ios::binary);
    const auto at = std::streamoff(dataStart + info.compressed_size / 2);
    archive.seekg(at);
    char byte = 0;
    archive.get(byte);
    // Reading moved the position on by one, so it must go back to overwrite the same byte.
    archive.seekp(at);
    archive.put(char(byte ^ 0x55));
    if (!archive)
        throw std::runtime_error("cannot damage " + host.string());
}

void OverstateEntrySize(const fs::path& host, const std::string& entryName) {
    unzFile file = OpenForReading(host);
    unz64_file_pos position{};
    const bool found = unzLocateFile(file, entryName.c_str(), 1) == UNZ_OK &&
                       unzGetFilePos64(file, &position) == UNZ_OK;
    unzClose(file);
    if (!found)
        throw std::runtime_error("no entry " + entryName);
    // The uncompressed size lies 24 bytes into the entry's central directory record.
    std::fstream archive(host, std::ios::in | std::ios::out | std::ios::binary);
    const auto at = std::streamoff(position.pos_in_zip_directory + 24);
    unsigned char size[4] = {};
    archive.seekg(at);
    archive.read(reinterpret_cast<char*>(size), 4);
    // ZIP fields are little-endian: 2C 01 00 00 reads as 300 and goes back as 1300, 14 05 00 00.
    // The sum wraps at 32 bits.
    std::uint32_t value = size[0] | size[1] << 8 | size[2] << 16 | std::uint32_t(size[3]) << 24;
    value += 1000;
    for (int i = 0; i < 4; ++i)
        size[i] = (unsigned char)(value >> (8 * i));
    archive.seekp(at);
    archive.write(reinterpret_cast<const char*>(size), 4);
    if (!archive)
        throw std::runtime_error("cannot change " + host.string());
}

std::vector<StoredZipEntry> ReadZipDirectory(const fs::path& host) {
    unzFile file = OpenForReading(host);
    std::vector<StoredZipEntry> entries;
    // Name lengths are 16-bit fields, so the longest name, 65535 bytes, fits.
    std::vector<char> name(0x10000);
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(file, &info, name.data(), name.size(), nullptr, 0, nullptr, 0);
        // Taking the length from the header keeps zero bytes inside a name.
        entries.push_back({std::string(name.data(), info.size_filename), unsigned(info.flag),
                           unsigned(info.compression_method), unsigned(info.version),
                           std::uint32_t(info.external_fa)});
    }
    unzClose(file);
    return entries;
}
