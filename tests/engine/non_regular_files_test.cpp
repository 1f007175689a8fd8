// A FIFO in place of a device file, as a hostile user or a broken tool leaves one, is refused
// at once as a file that cannot be read: opening it never waits for a writer.
#include "tests/engine/theme_fixture.h"

#include "engine/settings_file.h"
#include "engine/theme_list.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/without_blocking.h"

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace {

using NonRegularFiles = ThemeTest;

TEST_F(NonRegularFiles, AFifoIsAFileThatCannotBeRead) {
    const struct {
        const char* what;
        std::wstring fifo;
        std::function<bool()> refused;
    } cases[] = {
        {"registry", L"\\registry.reg",
         [] {
             return !ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today") &&
                    !ce::RegKey::Create(ce::Hive::LocalMachine, L"Software\\V2DC");
         }},
        {"settings file", LIVE,
         [] {
             SettingsDocument settings(LIVE);
             return !settings.Load() && !ce::CopyFile(LIVE, BACKUP, false) &&
                    !ce::OpenFile(LIVE, "rb") && !ce::OpenFile(LIVE, "a");
         }},
        {"record of an interrupted apply", L"\\commit.record",
         [] {
             ce::FinishInterruptedCommit(L"\\commit.record");
             return true;
         }},
        {"theme archive on the Themes page fill", THEMES + L"\\Fifo.v2dct",
         [] {
             std::vector<std::wstring> names;
             GetThemeNames(&names);
             return GetThemePreviewByName(L"Fifo") == NULL_PREVIEW &&
                    std::find(names.begin(), names.end(), L"Blue") != names.end();
         }},
    };
    device.MakeFolder(THEMES);
    WriteArchive(THEMES + L"\\Blue.zip", {{"hh_clock.png", "x"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mkfifo(device.Host(c.fifo).c_str(), 0644), 0);
        EXPECT_TRUE(HoldsWithoutBlocking(c.refused));
        std::filesystem::remove(device.Host(c.fifo));
    }
}

} // namespace
