#include "tests/engine/theme_fixture.h"

#include "engine/settings_file.h"
#include "platform/text.h"

#include <zip.h>

#include <cstdio>
#include <sstream>

void ThemeTest::WriteArchive(const std::wstring& devicePath,
                             const std::vector<ArchiveEntry>& entries) const {
    std::filesystem::path host = device.Host(devicePath);
    std::filesystem::create_directories(host.parent_path());
    zipFile archive = zipOpen(host.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr);
    for (const ArchiveEntry& entry : entries) {
        zip_fileinfo info = {};
        info.external_fa = entry.externalAttributes;
        ASSERT_EQ(zipOpenNewFileInZip(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                      nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        zipWriteInFileInZip(archive, entry.content.data(),
                            static_cast<unsigned>(entry.content.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
}

std::vector<std::string> ThemeTest::StoredEntryNames(const std::wstring& devicePath) const {
    std::vector<std::string> names;
    std::string command = "unzip -Z1 '" + device.Host(devicePath).string() + "' 2>/dev/null";
    if (std::FILE* listing = popen(command.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, listing)) {
            std::string name = line;
            name.erase(name.find_last_not_of("\r\n") + 1);
            names.push_back(name);
        }
        pclose(listing);
    }
    return names;
}

int ThemeTest::Run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SettingsWithLayout(const std::string& pos, const std::string& title,
                               const std::vector<std::string>& images) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" ?>\n<HTCHome><Tabs><Home enable=\"1\"/></Tabs><WidgetProperty>";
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
