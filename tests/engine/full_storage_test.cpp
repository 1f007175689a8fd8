// Settings documents and the theme list on a storage that fills up in the middle of a write:
// the work runs in a child whose files cannot grow past a limit.
#include "tests/engine/theme_fixture.h"

#include "engine/settings_edit.h"
#include "engine/settings_file.h"
#include "engine/theme_list.h"
#include "tests/support/storage_limit.h"

#include <functional>
#include <map>

namespace {

using FullStorage = ThemeTest;

// Every file of the device with its bytes, temporaries included.
std::map<std::filesystem::path, std::string> FilesOf(const TempDevice& device) {
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device.root()))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(device.root())] =
                device.ReadFile(L"\\" + entry.path().lexically_relative(device.root()).wstring());
    return files;
}

// A theme list just short of size bytes, with room for no more theme.
std::string ThemeListNear(size_t size) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<V2DC>\n";
    for (int i = 0; xml.size() < size - 60; ++i)
        xml += "    <Theme name=\"T" + std::to_string(i) + "\" path=\"\\T" + std::to_string(i) +
               ".zip\" preview=\"\\null.jpeg\" />\n";
    return xml + "</V2DC>\n";
}

// A settings document of about size bytes.
std::string SettingsOfSize(size_t size) {
    return "<?xml version=\"1.0\" ?>\n<HTCHome note=\"" + std::string(size, 'x') +
           "\">\n    <Tabs />\n</HTCHome>\n";
}

constexpr off_t LIMIT = 16 * 1024;

// A page's save: the working copy with an attribute of its root set. 1 when saved, 0 when
// not, -1 when the working copy did not load.
int SaveWorkingCopyWith(const char* attribute, const std::string& value) {
    SettingsDocument working(GetPathToHTCHomeSettingsXmlFileWorking());
    if (!working.Load())
        return -1;
    working.xml().RootElement()->SetAttribute(attribute, value.c_str());
    return working.Save() ? 1 : 0;
}

// Each case prepares the device, then runs work in the starved child; work gives true when
// the engine said the write failed. Afterwards every file is as it was and none was added.
TEST_F(FullStorage, AFailedWriteIsReportedAndLeavesEveryFileAsItWas) {
    auto openEdit = [&] {
        device.WriteFile(LIVE, SettingsOfSize(100));
        BeginSettingsEdit();
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<bool()> work;
    } cases[] = {
        {"a page's save into the working copy, then the commit", openEdit,
         [] {
             // The earlier working copy is whole, but lacks the change: it is not committed.
             return SaveWorkingCopyWith("big", std::string(LIMIT, 'y')) == 0 &&
                    !CommitWorkingCopy() && g_engine.workingCopyActive;
         }},
        {"a failed save into the working copy, then one that works, then the commit", openEdit,
         [] {
             // What the failed save held is missing from the working copy all the same.
             return SaveWorkingCopyWith("big", std::string(LIMIT, 'y')) == 0 &&
                    SaveWorkingCopyWith("note", std::string(100, 'x')) == 1 &&
                    !CommitWorkingCopy() && g_engine.workingCopyActive;
         }},
        {"the commit of a working copy larger than the free space",
         [&] {
             device.WriteFile(LIVE, SettingsOfSize(100));
             BeginSettingsEdit();
             device.WriteFile(WORKING, SettingsOfSize(2 * LIMIT));
         },
         [] { return !CommitWorkingCopy() && g_engine.workingCopyActive; }},
        {"a settings backup", [&] { device.WriteFile(LIVE, SettingsOfSize(2 * LIMIT)); },
         [] { return !BackupSettings(true); }},
        {"the theme list's save on an add",
         [&] {
             device.WriteFile(THEME_LIST, ThemeListNear(LIMIT));
             WriteArchive(L"\\Blue.zip", {{"hh_clock.png", "x"}});
         },
         [] { return !AddThemeToList(L"\\Blue.zip"); }},
        {"the theme list's save on a fill that finds a new archive",
         [&] {
             device.WriteFile(THEME_LIST, ThemeListNear(LIMIT));
             WriteArchive(THEMES + L"\\Blue.zip", {{"hh_clock.png", "x"}});
         },
         [] {
             std::vector<std::wstring> names;
             GetThemeNames(&names);
             // Only what the list on the device holds is shown; T0 has no archive.
             return names.empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(device.root()))
            std::filesystem::remove_all(entry.path());
        g_engine = EngineState();
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
        device.MakeFolder(L"\\Windows");
        device.MakeFolder(THEMES);
        c.prepare();
        auto before = FilesOf(device);
        ASSERT_GT(before.size(), 0u);
        EXPECT_EQ(RunWithFileSizeLimit(LIMIT, c.work), 1);
        EXPECT_TRUE(FilesOf(device) == before);
    }
}

} // namespace
