#include "tests/engine/engine_fixture.h"

#include "engine/settings_edit.h"
#include "engine/today_items.h"
#include "platform/registry.h"
#include "platform/settings_broadcast.h"

#include <optional>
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

} // namespace
