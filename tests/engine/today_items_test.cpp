#include "tests/engine/engine_fixture.h"

#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "platform/registry.h"
#include "platform/settings_broadcast.h"
#include "tests/support/recorded_boxes.h"
#include "tests/support/storage_limit.h"

#include <csignal>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string TODAY_REGISTRY =
    "REGEDIT4\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n"
    "\"Date\"=dword:00000007\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Calendar]\n"
    "\"Enabled\"=dword:00000001\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Owner]\n"
    "\"Enabled\"=dword:00000000\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Tasks]\n"
    "\"Enabled\"=dword:00000001\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Wireless]\n"
    "\"Order\"=dword:00000003\n";

class TodayItems : public EngineTest {
protected:
    TodayItems() {
        m_listener = ce::AddSettingChangeListener(
            [this](std::uint32_t wParam) { broadcasts.push_back(wParam); });
        device.WriteFile(LIVE, "<HTCHome/>");
    }
    ~TodayItems() override { ce::RemoveSettingChangeListener(m_listener); }

    // The DWORD under Software\Microsoft\Today\<key>, nothing when it or its key is missing.
    std::optional<std::uint32_t> Dword(const std::wstring& key, const wchar_t* name) const {
        auto opened = ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today" + key);
        return opened ? opened->QueryDword(name) : std::nullopt;
    }
    std::optional<std::uint32_t> Enabled(const std::wstring& item) const {
        return Dword(L"\\Items\\" + item, L"Enabled");
    }

    // The values a run sets back: Date, then Calendar, Owner and Tasks.
    std::vector<std::optional<std::uint32_t>> Switches() const {
        return {Dword(L"", L"Date"), Enabled(L"Calendar"), Enabled(L"Owner"), Enabled(L"Tasks")};
    }
    static bool SnapshotOnDevice() {
        return ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\V2DC").has_value();
    }

    std::vector<std::uint32_t> broadcasts;

private:
    int m_listener;
};

TEST_F(TodayItems, FirstEditSwitchesTheItemsOffAndTheEndOfTheRunSetsThemBack) {
    device.WriteRegistry(TODAY_REGISTRY);
    BeginSettingsEdit();
    EXPECT_EQ(broadcasts, std::vector<std::uint32_t>{0xF2});
    EXPECT_EQ(Dword(L"", L"Date"), 0u);
    for (const wchar_t* item : {L"Calendar", L"Owner", L"Tasks", L"Wireless"})
        EXPECT_EQ(Enabled(item), 0u) << item;
    EXPECT_EQ(Dword(L"\\Items\\Wireless", L"Order"), 3u);

    CommitWorkingCopy();
    RefreshTodayOnExit();
    EXPECT_EQ(broadcasts, (std::vector<std::uint32_t>{0xF2, 0xF2}));
    EXPECT_EQ(Dword(L"", L"Date"), 7u);
    EXPECT_EQ(Enabled(L"Calendar"), 1u);
    EXPECT_EQ(Enabled(L"Owner"), 0u);
    EXPECT_EQ(Enabled(L"Tasks"), 1u);
    EXPECT_EQ(Enabled(L"Wireless"), 0u); // had no value, saved as 0
}

const std::vector<std::optional<std::uint32_t>> SAVED_SWITCHES = {7u, 1u, 0u, 1u};
const std::vector<std::optional<std::uint32_t>> SWITCHED_OFF = {0u, 0u, 0u, 0u};

TEST_F(TodayItems, TheSavedValuesAreOnTheDeviceWhileTheItemsAreOff) {
    device.WriteRegistry(TODAY_REGISTRY);
    BeginSettingsEdit();
    auto snapshot = ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\V2DC\\TodaySnapshot");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->QueryDword(L"Date"), 7u);
    EXPECT_EQ(snapshot->QueryDword(L"Items\\Calendar"), 1u);
    EXPECT_EQ(snapshot->QueryDword(L"Items\\Owner"), 0u);
    EXPECT_EQ(snapshot->QueryDword(L"Items\\Tasks"), 1u);
    EXPECT_EQ(snapshot->QueryDword(L"Items\\Wireless"), 0u);

    RefreshTodayOnExit();
    EXPECT_FALSE(SnapshotOnDevice());
    EXPECT_EQ(Switches(), SAVED_SWITCHES);
}

// A run that dies holding the items off costs nothing: the next start sets them back, and
// so does the first edit of a run that skipped the start's recovery.
TEST_F(TodayItems, ItemsLeftOffByADeadRunAreSetBack) {
    struct Case {
        const char* name;
        std::function<void()> nextRun;
    } cases[] = {
        {"the next start", [] { RecoverAfterInterruptedRun(); }},
        {"the next run's first edit",
         [] {
             BeginSettingsEdit();
             RefreshTodayOnExit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.WriteRegistry(TODAY_REGISTRY);
        pid_t child = fork();
        if (child == 0) {
            BeginSettingsEdit();
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(Switches(), SWITCHED_OFF);
        ASSERT_TRUE(SnapshotOnDevice());

        g_engine = EngineState();
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
        broadcasts.clear();
        c.nextRun();
        EXPECT_EQ(Switches(), SAVED_SWITCHES);
        EXPECT_FALSE(SnapshotOnDevice());
        EXPECT_FALSE(broadcasts.empty());
    }
}

// A run killed while it wrote its snapshot had not switched anything off yet: the next start
// sets back only the values that reached the device and leaves the others as they are.
TEST_F(TodayItems, ASnapshotCutShortSetsBackOnlyWhatItHolds) {
    const char* snapshots[] = {
        "[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot]\n",
        "[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot]\n\"Date\"=dword:00000007\n"
        "\"Items\\\\Calendar\"=dword:00000001\n",
    };
    for (const char* snapshot : snapshots) {
        SCOPED_TRACE(snapshot);
        device.WriteRegistry(TODAY_REGISTRY + "\n" + snapshot);
        g_engine = EngineState();
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
        RecoverAfterInterruptedRun();
        EXPECT_EQ(Switches(), SAVED_SWITCHES);
        EXPECT_FALSE(SnapshotOnDevice());
    }
}

// A run of an earlier build that died with the items off kept each item as a subkey.
TEST_F(TodayItems, ASnapshotInTheEarlierLayoutIsSetBack) {
    std::string switchedOff = TODAY_REGISTRY;
    for (const std::string from : {"=dword:00000007", "=dword:00000001"})
        for (std::size_t at; (at = switchedOff.find(from)) != std::string::npos;)
            switchedOff.replace(at, from.size(), "=dword:00000000");
    device.WriteRegistry(switchedOff +
                         "\n[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot]\n"
                         "\"Date\"=dword:00000007\n\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot\\Items\\Calendar]\n"
                         "\"Enabled\"=dword:00000001\n\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot\\Items\\Tasks]\n"
                         "\"Enabled\"=dword:00000001\n");
    ASSERT_EQ(Switches(), SWITCHED_OFF);
    RecoverAfterInterruptedRun();
    EXPECT_EQ(Switches(), SAVED_SWITCHES);
    EXPECT_FALSE(SnapshotOnDevice());
}

// While one program holds the items off, a second neither sets them back at its start nor
// saves the zeros at its first edit; the first one's end sets them back.
TEST_F(TodayItems, ASecondProgramLeavesItemsHeldOffByAnotherAlone) {
    device.WriteRegistry(TODAY_REGISTRY);
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t child = fork();
    if (child == 0) {
        BeginSettingsEdit();
        char go = 0;
        _exit(write(toParent[1], "x", 1) == 1 && read(toChild[0], &go, 1) == 1
                  ? (RefreshTodayOnExit(), 0)
                  : 1);
    }
    char ready = 0;
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    ASSERT_EQ(Switches(), SWITCHED_OFF);

    RecoverAfterInterruptedRun();
    EXPECT_EQ(Switches(), SWITCHED_OFF);
    EXPECT_TRUE(SnapshotOnDevice());
    BeginSettingsEdit();
    EXPECT_FALSE(g_engine.todayItemsDisabled);
    CommitWorkingCopy();
    RefreshTodayOnExit();
    EXPECT_EQ(Switches(), SWITCHED_OFF);
    EXPECT_TRUE(broadcasts.empty());

    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Switches(), SAVED_SWITCHES);
    EXPECT_FALSE(SnapshotOnDevice());
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

// Items switched off without their values on the device could not be set back after a
// crash: when the registry cannot take the snapshot, they stay as they are.
TEST_F(TodayItems, ItemsStayOnWhenTheirValuesCannotBeSaved) {
    device.WriteRegistry(TODAY_REGISTRY);
    const off_t limit = off_t(TODAY_REGISTRY.size() + 16);
    EXPECT_EQ(RunWithFileSizeLimit(limit,
                                   [] {
                                       BeginSettingsEdit();
                                       return !g_engine.todayItemsDisabled;
                                   }),
              1);
    EXPECT_EQ(device.ReadRegistry(), TODAY_REGISTRY);
}

TEST_F(TodayItems, RunWithoutEditLeavesTheRegistryAlone) {
    device.WriteRegistry(TODAY_REGISTRY);
    RefreshTodayOnExit();
    EXPECT_EQ(device.ReadRegistry(), TODAY_REGISTRY);
    EXPECT_TRUE(broadcasts.empty());
}

TEST_F(TodayItems, TwoEditsTakeOneSnapshot) {
    device.WriteRegistry(TODAY_REGISTRY);
    BeginSettingsEdit();
    CommitWorkingCopy();
    // Switched on between the edits: the second edit must neither save nor switch this.
    ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today\\Items\\Owner")
        ->SetDword(L"Enabled", 1);
    BeginSettingsEdit();
    CommitWorkingCopy();
    EXPECT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(Enabled(L"Owner"), 1u);
    RefreshTodayOnExit();
    EXPECT_EQ(Enabled(L"Owner"), 0u);
    EXPECT_EQ(Enabled(L"Calendar"), 1u);
}

TEST_F(TodayItems, ValuesMissingAtTheSnapshotAreWrittenBackAsZero) {
    device.WriteRegistry("REGEDIT4\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Wireless]\n");
    BeginSettingsEdit();
    // Set between the switch-off and the end of the run, so only the write-back clears them.
    ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today")->SetDword(L"Date", 9);
    ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today\\Items\\Wireless")
        ->SetDword(L"Enabled", 9);
    RefreshTodayOnExit();
    EXPECT_EQ(Dword(L"", L"Date"), 0u);
    EXPECT_EQ(Enabled(L"Wireless"), 0u);
}

TEST_F(TodayItems, MissingTodayKeysAreNotCreated) {
    device.WriteRegistry(
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"A\"=dword:00000001\n");
    BeginSettingsEdit();
    RefreshTodayOnExit();
    EXPECT_FALSE(ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today"));
    EXPECT_EQ(broadcasts.size(), 2u);
}

TEST_F(TodayItems, OverlongValueIsSavedAsZeroWithoutDisturbingTheNextItem) {
    device.WriteRegistry("REGEDIT4\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\A]\n"
                         "\"Enabled\"=hex:01,00,00,00,00\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\B]\n"
                         "\"Enabled\"=dword:00000001\n");
    BeginSettingsEdit();
    RefreshTodayOnExit();
    EXPECT_EQ(Enabled(L"A"), 0u);
    EXPECT_EQ(Enabled(L"B"), 1u);
}

TEST_F(TodayItems, OverlongSubkeyNameEndsTheWalk) {
    std::string longName = "B" + std::string(259, 'x');
    device.WriteRegistry("REGEDIT4\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\A]\n"
                         "\"Enabled\"=dword:00000001\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\" +
                         longName +
                         "]\n"
                         "\"Enabled\"=dword:00000001\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\C]\n"
                         "\"Enabled\"=dword:00000001\n");
    BeginSettingsEdit();
    EXPECT_EQ(Enabled(L"A"), 0u);
    EXPECT_EQ(Enabled(std::wstring(longName.begin(), longName.end())), 1u);
    EXPECT_EQ(Enabled(L"C"), 1u);
    ASSERT_EQ(g_engine.todaySnapshot.items.size(), 1u);
    EXPECT_EQ(g_engine.todaySnapshot.items[0].name, L"A");
}

// The header lines of a registry's text, in file order.
std::vector<std::string> SectionsOf(const std::string& text) {
    std::vector<std::string> sections;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with('['))
            sections.push_back(line);
    return sections;
}

// The snapshot adds its own section while the items are off and nothing else, and the file
// holds the sections it held once they are back.
TEST_F(TodayItems, TheSnapshotTakesASectionOfItsOwnAndNoOther) {
    device.WriteRegistry(TODAY_REGISTRY);
    const std::vector<std::string> before = SectionsOf(TODAY_REGISTRY);
    BeginSettingsEdit();
    std::vector<std::string> during = before;
    during.push_back("[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot]");
    EXPECT_EQ(SectionsOf(device.ReadRegistry()), during);
    CommitWorkingCopy();
    RefreshTodayOnExit();
    EXPECT_EQ(SectionsOf(device.ReadRegistry()), before);
    EXPECT_EQ(Switches(), SAVED_SWITCHES);
}

// However the switch-off fails, the lock goes with it, so that a later edit or another
// program can take the items: when the snapshot cannot be written, and when a dead run's
// snapshot cannot be set back first.
TEST_F(TodayItems, AFailedSnapshotLetsTheLockGo) {
    const std::string deadRunsSnapshot = TODAY_REGISTRY +
                                         "\n[HKEY_LOCAL_MACHINE\\Software\\V2DC\\TodaySnapshot]\n"
                                         "\"Date\"=dword:00000007\n";
    for (const std::string& registry : {TODAY_REGISTRY, deadRunsSnapshot}) {
        device.WriteRegistry(registry);
        g_engine = EngineState();
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
        EXPECT_EQ(RunWithFileSizeLimit(kFullCard,
                                       [] {
                                           BeginSettingsEdit();
                                           DeviceLock other;
                                           return !g_engine.todayItemsDisabled &&
                                                  other.TryTake(L"\\registry.reg.TodayItems.lock");
                                       }),
                  1);
        EXPECT_EQ(device.ReadRegistry(), registry);
    }
}

const std::wstring NOT_SET_BACK =
    L"Unable to set the Today screen items back. They will be set back at the next start.";

// A dead run's items go back together with the snapshot's removal, in one replace that needs
// room for one copy of the registry: with less room nothing changes and the user is told, and
// the next start with room sets them all back.
TEST_F(TodayItems, ADeadRunsItemsGoBackWholeOrTheSnapshotStays) {
    const std::string registry = TODAY_REGISTRY + FillerSections(256 * 1024);
    device.WriteRegistry(registry);
    const pid_t child = fork();
    if (child == 0) {
        BeginSettingsEdit();
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(SnapshotOnDevice());
    ScopedStorage storage(device.root());
    if (!storage.mounted())
        GTEST_SKIP() << "storage of its own needs root";
    RecordedBoxes boxes;
    const off_t size = off_t(registry.size());
    struct Start {
        off_t room;
        std::vector<std::wstring> boxes;
        std::vector<std::optional<std::uint32_t>> switches;
    } starts[] = {
        {size / 2, {NOT_SET_BACK}, SWITCHED_OFF},
        {size * 3 / 2, {}, SAVED_SWITCHES},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.room);
        storage.LeaveRoom(start.room);
        g_engine = EngineState();
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
        boxes.texts.clear();
        RecoverAfterInterruptedRun();
        EXPECT_EQ(boxes.texts, start.boxes);
        EXPECT_EQ(Switches(), start.switches);
        EXPECT_EQ(SnapshotOnDevice(), !start.boxes.empty());
    }
}

} // namespace
