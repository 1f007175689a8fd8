#pragma once
// The size of the home screen's launcher grid, kept in the LauncherWidget properties of a
// settings file.
#include <optional>
#include <string>

struct LauncherGrid {
    int rows = -1;    // -1: none read
    int columns = -1; // -1: none read
    bool operator==(const LauncherGrid&) const = default;
};

// The last IDLAUNCHERWG_ROW and IDLAUNCHERWG_COLUMN values of every LauncherWidget; a value
// that is missing or no number leaves the one before it.
LauncherGrid ReadLauncherGrid(const std::wstring& path);

// The message that refuses a grid the home screen cannot show: columns must be 3, 4 or 5 and
// rows 3, 6 or 9.
std::optional<std::wstring> LauncherGridError(const LauncherGrid& grid);

// Sets the row, column, start point and y interval properties that every LauncherWidget has
// to the values of a grid that LauncherGridError accepts; creates none. False when the file
// could not be read or written.
bool WriteLauncherGrid(const std::wstring& path, const LauncherGrid& grid);
