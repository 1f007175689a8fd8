/*
 * Lists and extracts a theme archive's entries through one handle, held from construction to
 * destruction, and tells entries apart by name. The entry count is taken once, on opening.
 */
#include "engine/theme_archive.h"

#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"

ArchiveReading::ArchiveReading(const std::wstring& archivePath)
    : m_handle(ce::OpenArchiveForReading(archivePath)) {
    // For index -1 the reader puts the number of entries into the item's index.
    ce::ArchiveItem countQuery;
    ce::GetArchiveItem(m_handle, -1, countQuery);
    m_count = countQuery.index;
}

ArchiveReading::~ArchiveReading() {
    if (ce::IsArchiveReader(m_handle))
        ce::CloseArchiveReader(m_handle);
}

ce::ArchiveItem ArchiveReading::Item(int index) const {
    ce::ArchiveItem item;
    ce::GetArchiveItem(m_handle, index, item);
    return item;
}

ce::ArchiveResult ArchiveReading::Extract(int index, const std::wstring& targetPath) const {
    return ce::ExtractArchiveItem(m_handle, index, targetPath);
}

// Without a slash, npos + 1 wraps to 0 and the whole name returns; "skin/" gives an empty one,
// which marks a folder.
std::wstring GetEntryFileName(const std::wstring& entryName) {
    return entryName.substr(entryName.rfind(L'/') + 1);
}

// The same wrap returns a dotless name whole: "png" and "a.png" both give "png".
std::wstring GetEntryExtension(const std::wstring& fileName) {
    return fileName.substr(fileName.rfind(L'.') + 1);
}

bool IsFolderEntry(const ce::ArchiveItem& item) {
    return GetEntryFileName(item.name).empty() ||
           (item.attributes & ce::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ArchiveHasThemeFiles(const std::wstring& archivePath) {
    ce::WaitCursor wait;
    return HasThemeFiles(ArchiveReading(archivePath));
}

bool HasThemeFiles(const ArchiveReading& archive) {
    for (int i = 0; i < archive.count(); ++i) {
        std::wstring name = archive.Item(i).name;
        // Matches anywhere in the entry's path, folders included, but case counts: "Hh_" is not
        // found.
        if (name.find(L"HTCHomeSettings.xml") != std::wstring::npos ||
            name.find(L"HH_") != std::wstring::npos || name.find(L"hh_") != std::wstring::npos)
            return true;
    }
    return false;
}

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && ce::FoldCase(a) == ce::FoldCase(b);
}
