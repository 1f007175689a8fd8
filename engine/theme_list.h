#pragma once
// The theme list AvailableThemes.xml in the Themes folder: one Theme element per archive the
// user can apply, with its display name, archive path and preview picture. The writers keep it
// in the ANSI code page with a plain declaration while every character it holds fits that
// code page, and in UTF-8, declared so, while one does not. A list that cannot be read whole
// gives every whole theme it holds wherever it stands, and keeps its bytes beside it, in
// AvailableThemes.xml.damaged, before it is written again; one whose bytes cannot be read at
// all is never written.
#include <string>
#include <vector>

// Registers an archive under a free display name and copies its preview picture out; an
// archive already listed (in any spelling that resolves to the same file, letter case
// aside) changes nothing. False when the list could not be written.
bool AddThemeToList(const std::wstring& archivePath);
// Drops the first theme of exactly that name; false when the list could not be written.
bool RemoveThemeFromList(const std::wstring& name);
// Empty when no theme has that name.
std::wstring GetThemePathByName(const std::wstring& name);
// The null preview when no theme has that name or the theme has no preview.
std::wstring GetThemePreviewByName(const std::wstring& name);
// Registers the archives lying in the Themes folder, then appends the names of the listed
// themes whose archives exist, in list order.
void GetThemeNames(std::vector<std::wstring>* names);
