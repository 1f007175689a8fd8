#pragma once
// ZIP archives built on the fly for tests, written with minizip so that the kit under test
// never builds its own fixtures, and a raw look at what an archive stores.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name{}; // the bytes stored as the name, never cleaned up or re-encoded
    std::string data{};
    bool deflate = true;
    // Host system of "version made by" (0 MS-DOS, 3 Unix) and the external attributes as
    // stored: DOS attribute bits, with a Unix mode in the upper half for Unix.
    unsigned madeBy = 0;
    std::uint32_t externalAttributes = 0;
    unsigned flags = 0; // general purpose bits as stored, e.g. 1 << 11 for a UTF-8 name
    // When set, data goes into the archive as it is (a deflate stream already when deflate is
    // set), and both headers claim this uncompressed size with the CRC of data: an entry that
    // lies about its size.
    std::optional<std::uint64_t> declaredSize{};
};

// Every entry gets this DOS date and time and no extended timestamp: 2021-03-04 05:06:08,
// local time.
constexpr int kZipEntryYear = 2021, kZipEntryMonth = 3, kZipEntryDay = 4, kZipEntryHour = 5,
              kZipEntryMinute = 6, kZipEntrySecond = 8;
// That date and time as the host's clock counts it here.
std::time_t ZipEntryTime();

void WriteZip(const std::filesystem::path& host, const std::vector<ZipEntry>& entries);

// A raw deflate stream of size zero bytes, built from one block repeated, so that gigabytes
// cost only a few megabytes and no time to make.
std::string DeflatedZeros(std::uint64_t size);

// Flips a byte in the middle of the entry's stored data, so its CRC no longer matches.
void CorruptEntryData(const std::filesystem::path& host, const std::string& entryName);

// Makes the central directory claim 1000 more uncompressed bytes than the entry holds. Only
// entries with a data descriptor (bit 3) escape the check against their local header.
void OverstateEntrySize(const std::filesystem::path& host, const std::string& entryName);

struct StoredZipEntry {
    std::string name; // raw bytes
    unsigned flags = 0;
    unsigned method = 0;
    unsigned versionMadeBy = 0;
    std::uint32_t externalAttributes = 0;
};

// The central directory as stored.
std::vector<StoredZipEntry> ReadZipDirectory(const std::filesystem::path& host);
