#pragma once
// The home screen's tabs in the Tabs section of a settings file: their order and which of them
// are shown.
#include <string>
#include <vector>

struct TabEntry {
    std::wstring name; // the tab element's name, the tab's identity
    bool enabled = true;
    bool operator==(const TabEntry&) const = default;
};
using TabList = std::vector<TabEntry>;

// The child elements of every Tabs section, in document order; empty when the file does not
// load. An enable attribute that is missing or no number reads as shown.
TabList ReadTabList(const std::wstring& path);

// Puts the listed tabs, each with its enable attribute set, in list order at the end of the
// file's one Tabs section, after the children that the list does not name. Several HTCHome
// elements, and several Tabs sections in the first, are merged into the first beforehand.
// False when the file could not be read or written.
bool WriteTabList(const std::wstring& path, const TabList& tabs);

// Names and flags compared in order, case included.
bool TabListsDiffer(const TabList& a, const TabList& b);
