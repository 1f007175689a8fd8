/*
 * Helpers for the theme tests: reading back stored archive names, running shell tools, and
 * generating settings text and image bytes that are the same on each run.
 */
#include "tests/engine/theme_fixture.h"

#include "engine/settings_file.h"
#include "platform/text.h"

#include <cstdlib>
#include <sstream>

std::vector<std::string> ThemeTest::StoredEntryNames(const std::wstring& devicePath) const {
    std::vector<std::string> names;
    for (const StoredZipEntry& entry : ReadZipDirectory(device.Host(devicePath)))
        names.push_back(entry.name);
    return names;
}

int ThemeTest::Run(const std::string& command) {
    int status = std::system(command.c_str());
    // A shell ended by a signal has no exit status; -1 cannot be mistaken for one, as those run
    // from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SettingsWithLayout(const std::string& pos, const std::string& title,
                               const std::vector<std::string>& images) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" ?>\n<HTCHome><Tabs><Home enable=\"1\"/></Tabs><WidgetProperty>";
    // With pos 1,1 HomeWidget gets a property ID_HomeWidget_POS of value 1,1. The arguments go in
    // unescaped, so they must not hold quotes or markup.
    for (const wchar_t* wide : WidgetNames) {
        std::string widget = ce::ToAnsiText(wide);
        xml << "<" << widget << "><P name=\"ID_" << widget << "_POS\" value=\"" << pos
            << "\"/><P name=\"ID_" << widget << "_TITLE\" value=\"" << title << "\"/></" << widget
            << ">";
    }
    xml << "</WidgetProperty><ImageList path=\"\\Windows\\\">";
    for (const std::string& image : images)
        xml << "<Image name=\"" << image << "\"/>";
    xml << "</ImageList></HTCHome>\n";
    return xml.str();
}

std::string BinaryImage(unsigned seed) {
    std::string bytes(300 * 1024, '\0');
    // A xorshift generator stays at zero once there, so seed must not wrap this sum to 0, as
    // 1831433054 would.
    std::uint32_t state = 2463534242u + seed;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}
