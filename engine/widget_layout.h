#pragma once
// Carries the positions and rectangles of the 14 known widgets from a theme's settings file
// into the working copy, matched by exact property name within the same widget. A theme's value
// in another form than the settings file gives it is not taken: the working copy keeps its own.
#include "engine/settings_file.h"

#include <array>
#include <string>

// One property list per widget, in the order of WidgetNames.
using WidgetLayoutTables = std::array<PropertyList, WIDGET_COUNT>;

void CollectWidgetLayout(const std::wstring& path, WidgetLayoutTables& tables);
// False when the file could not be read or written.
bool ApplyWidgetLayout(const std::wstring& path, const WidgetLayoutTables& tables);
