#pragma once
// File and folder services of the device, on device paths. Every operation on a path
// that does not resolve inside the device root fails as on a missing file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ce {

using DWORD = std::uint32_t;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link: reported beside the attributes of what it points to.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct FoundFile {
    std::wstring name; // the entry's own name, without its folder
    DWORD attributes = 0;
    std::uint64_t size = 0;
};

// Entries matching the last component of pattern ("*" and "?", ignoring case) in the folder
// the rest names, in name order; "." and ".." are never listed. A pattern without
// wildcards finds the one entry it names. As on the device, a final ".*" also matches a name
// without an extension, so "*.*" lists everything.
std::vector<FoundFile> FindFiles(const std::wstring& pattern);

// Writes through a temporary file and a rename, so the target is never half written.
// Fails when failIfExists and the target exists, or when the target is read-only. The copy
// keeps the source's attributes: a read-only source gives a read-only copy.
bool CopyFile(const std::wstring& from, const std::wstring& to, bool failIfExists);
// Puts a file in place of the target at once, replacing it; fails onto a read-only target.
bool MoveFile(const std::wstring& from, const std::wstring& to);
// Fails on a read-only file and on a folder; a symbolic link is removed itself.
bool DeleteFile(const std::wstring& path);
// INVALID_FILE_ATTRIBUTES for a missing path; FILE_ATTRIBUTE_NORMAL for a plain writable file.
DWORD GetFileAttributes(const std::wstring& path);
// Only the read-only bit is kept; the others are accepted and dropped.
bool SetFileAttributes(const std::wstring& path, DWORD attributes);
// One level only: fails when the parent is missing or the path exists.
bool CreateDirectory(const std::wstring& path);
// Fails unless the folder is empty.
bool RemoveDirectory(const std::wstring& path);

// Opens a device file with fopen's mode; null when it does not resolve or cannot be opened.
// Opening a read-only file for writing fails.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

// The device path of the running program file: its own path when it lies inside the device
// root, else "\Program Files\<program name>\<program name>".
std::wstring GetModuleFileName();
// The device's Windows folder, "\Windows".
std::wstring GetWindowsFolder();

} // namespace ce
