/*
 * Looks up the interface texts by number in a map built on the first call. A page passes two ids,
 * its caption's and its header's, six apart: 135 "Home" goes with 141 "Home Tab Settings".
 */
#include "customizer/string_table.h"

#include <map>

wxString LoadResourceString(int id) {
    static const std::map<int, const char*> table = {
        {131, "Restore"},
        {132, "Launcher"},
        {133, "Tabs"},
        {134, "Themes"},
        {135, "Home"},
        {136, "About"},
        {137, "Restore Settings"},
        {138, "Launcher Tab Settings"},
        {139, "Tab Settings"},
        {140, "Theme Settings"},
        {141, "Home Tab Settings"},
        {142, "About V2DC"},
    };
    auto found = table.find(id);
    return found == table.end() ? wxString() : wxString(found->second);
}
