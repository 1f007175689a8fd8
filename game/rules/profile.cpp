/*
 * Reads, writes and deletes single settings in the current user's registry. A call turns its
 * section into a key path, opens that key for itself and keeps nothing for the next call, so there
 * is no cache to go stale. Reads and deletions go through OpenSection, writes through
 * CreateSection.
 */
#include "game/rules/profile.h"

#include "platform/registry.h"

namespace {

std::wstring SectionKey(const std::wstring& section) {
    return L"Software\\Quillbit\\Kerbstall\\" + section;
}

std::optional<ce::RegKey> OpenSection(const std::wstring& section) {
    return ce::RegKey::Open(ce::Hive::CurrentUser, SectionKey(section));
}

std::optional<ce::RegKey> CreateSection(const std::wstring& section) {
    return ce::RegKey::Create(ce::Hive::CurrentUser, SectionKey(section));
}

} // namespace

int GetProfileInt(const std::wstring& section, const std::wstring& entry, int defaultValue) {
    const auto key = OpenSection(section);
    if (!key)
        return defaultValue;
    const auto value = key->QueryDword(entry);
    // The DWORD's bits are taken as signed: -1 is stored as 0xFFFFFFFF and comes back as -1.
    return value ? static_cast<int>(*value) : defaultValue;
}

std::wstring GetProfileString(const std::wstring& section, const std::wstring& entry,
                              const std::wstring& defaultValue) {
    const auto key = OpenSection(section);
    if (!key)
        return defaultValue;
    return key->QueryString(entry).value_or(defaultValue);
}

void WriteProfileInt(const std::wstring& section, const std::wstring& entry, int value) {
    if (const auto key = CreateSection(section))
        key->SetDword(entry, static_cast<ce::DWORD>(value));
}

void WriteProfileString(const std::wstring& section, const std::wstring& entry,
                        const std::wstring& value) {
    if (const auto key = CreateSection(section))
        key->SetString(entry, value);
}

void DeleteProfileValue(const std::wstring& section, const std::wstring& entry) {
    // A section that does not open is left alone, and the caller is not told.
    if (const auto key = OpenSection(section))
        key->DeleteValue(entry);
}
