#pragma once
// What the engine makes of theme archives: entry names, the theme-archive test, and reading
// an archive from its first entry to its last.
#include "platform/zip/archive_kit.h"

#include <string>

// An archive opened for reading and closed with the object. A missing file or one that is
// not a ZIP archive reads as an archive without entries.
class ArchiveReading {
public:
    explicit ArchiveReading(const std::wstring& archivePath);
    ~ArchiveReading();
    ArchiveReading(const ArchiveReading&) = delete;
    ArchiveReading& operator=(const ArchiveReading&) = delete;

    int count() const { return m_count; }
    ce::ArchiveItem Item(int index) const;
    ce::ArchiveResult Extract(int index, const std::wstring& targetPath) const;
    ce::ArchiveHandle handle() const { return m_handle; }

private:
    ce::ArchiveHandle m_handle;
    int m_count = 0;
};

// The text after the last "/" of an entry name; empty for a folder entry ("Skin/").
std::wstring GetEntryFileName(const std::wstring& entryName);
// The text of a file name after its last "."; the whole name when it has none.
std::wstring GetEntryExtension(const std::wstring& fileName);
// A folder by its name or by its stored attributes; it has nothing to extract.
bool IsFolderEntry(const ce::ArchiveItem& item);

// True when some entry name holds "HTCHomeSettings.xml", "HH_" or "hh_".
bool ArchiveHasThemeFiles(const std::wstring& archivePath);
bool HasThemeFiles(const ArchiveReading& archive);

// Compares names as the device does, ignoring letter case.
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);
