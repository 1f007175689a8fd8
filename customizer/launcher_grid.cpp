/*
 * Reads, checks and writes the launcher grid's size in a settings file. Reading and writing share
 * one walk over the properties of the LauncherWidget elements and differ only in what their
 * visitor does with each. Writing does not check the grid, so LauncherGridError has to be asked
 * first.
 */
#include "customizer/launcher_grid.h"

#include "engine/settings_file.h"

#include <functional>
#include <map>

namespace {

using PropertyVisitor = std::function<void(TiXmlElement& property, const std::wstring& name)>;

void ForEachLauncherProperty(SettingsDocument& document, const PropertyVisitor& visit) {
    ForEachWidgetElement(document.xml(), [&](TiXmlElement& widget) {
        if (widget.ValueStr() != "LauncherWidget")
            return;
        // A property without a name reads as empty and so matches no launcher property.
        ForEachChildElement(widget, [&](TiXmlElement& property) {
            visit(property, document.AttributeOf(property, "name"));
        });
    });
}

// Where the grid starts and how far apart its rows stand, by column count.
std::wstring StartPointFor(int columns) {
    switch (columns) {
    case 3:
        return L"20, 2";
    case 4:
        return L"5, 2";
    default:
        return L"0, 0";
    }
}

} // namespace

// A file that does not load gives the grid's initial -1 for both sizes.
LauncherGrid ReadLauncherGrid(const std::wstring& path) {
    LauncherGrid grid;
    SettingsDocument document(path);
    if (!document.Load())
        return grid;
    ForEachLauncherProperty(document, [&](TiXmlElement& property, const std::wstring& name) {
        if (name == L"IDLAUNCHERWG_COLUMN")
            property.QueryIntAttribute("value", &grid.columns);
        else if (name == L"IDLAUNCHERWG_ROW")
            property.QueryIntAttribute("value", &grid.rows);
    });
    return grid;
}

// Columns are checked first, so a grid wrong in both sizes gets the column message. The -1 of a
// size not read is refused too.
std::optional<std::wstring> LauncherGridError(const LauncherGrid& grid) {
    if (grid.columns < 3 || grid.columns > 5)
        return L"ERROR numcol != 3, 4, or 5";
    if (grid.rows != 3 && grid.rows != 6 && grid.rows != 9)
        return L"ERROR numrow != 3, 6, or 9";
    return std::nullopt;
}

bool WriteLauncherGrid(const std::wstring& path, const LauncherGrid& grid) {
    // Start point and interval follow from the columns alone: 6 rows by 4 columns gives "6", "4",
    // "5, 2" and "2", while 5 columns gives "0, 0" and "0".
    const std::map<std::wstring, std::wstring> values = {
        {L"IDLAUNCHERWG_ROW", std::to_wstring(grid.rows)},
        {L"IDLAUNCHERWG_COLUMN", std::to_wstring(grid.columns)},
        {L"IDLAUNCHERWG_START_POINT", StartPointFor(grid.columns)},
        {L"IDLAUNCHERWG_Y_INTERVAL", grid.columns == 5 ? L"0" : L"2"},
    };
    SettingsDocument document(path);
    if (!document.Load())
        return false;
    ForEachLauncherProperty(document, [&](TiXmlElement& property, const std::wstring& name) {
        // Properties outside the map keep their values.
        if (auto value = values.find(name); value != values.end())
            document.SetAttributeOf(property, "value", value->second);
    });
    return document.Save();
}
