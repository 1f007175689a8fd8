#pragma once
#include <string>

// The game's profile: values under HKEY_CURRENT_USER\Software\Quillbit\Kerbstall, in
// sections (subkeys) such as "Preferences\Cops". Integers are DWORD values read back as
// signed; a missing or unreadable value reads as the default. Write failures are not
// reported.
int GetProfileInt(const std::wstring& section, const std::wstring& entry, int defaultValue);
std::wstring GetProfileString(const std::wstring& section, const std::wstring& entry,
                              const std::wstring& defaultValue);
void WriteProfileInt(const std::wstring& section, const std::wstring& entry, int value);
void WriteProfileString(const std::wstring& section, const std::wstring& entry,
                        const std::wstring& value);
// What the framework does for a string written without a value.
void DeleteProfileValue(const std::wstring& section, const std::wstring& entry);
