// A run on storage with little room left: the Today items come back at the exit, or the user
// is told and the next start sets them back.
#include "customizer/config_sheet.h"
#include "engine/engine_state.h"
#include "engine/settings_edit.h"
#include "platform/registry.h"
#include "resources/tabs_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/customizer/expected_boxes.h"
#include "tests/support/storage_limit.h"

#include <wx/listctrl.h>

namespace {

const ExpectedBox kTodayNotSetBack = {
    "Unable to set the Today screen items back. They will be set back at the next start.",
    "Vorlin2DConfig", wxOK};

class TodayItemsOnFullStorage : public CustomizerRun {
protected:
    // A registry large beside the settings files, so that the room left is counted in
    // registries.
    TodayItemsOnFullStorage() : m_registrySize(off_t(device.ReadRegistry().size()) + 256 * 1024) {
        device.WriteRegistry(device.ReadRegistry() + FillerSections(256 * 1024));
    }

    off_t Registries(double count) const { return off_t(double(m_registrySize) * count); }
    static bool SnapshotOnDevice() {
        return ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\V2DC\\TodaySnapshot")
            .has_value();
    }

private:
    off_t m_registrySize;
};

void ShowMailTab(CConfigSheet& sheet) {
    ShowPage(sheet, 0);
    PageControl<wxListCtrl>(sheet, kTabList)->CheckItem(1, true);
}

TEST_F(TodayItemsOnFullStorage, RoomForOneAndAHalfRegistriesSetsTheItemsBack) {
    ScopedStorage storage(device.root());
    if (!storage.mounted())
        GTEST_SKIP() << "storage of its own needs root";
    storage.LeaveRoom(Registries(1.5));
    Run([](CConfigSheet& sheet) {
        ShowMailTab(sheet);
        PressOK(sheet);
    });
    ExpectBoxes(script, {});
    EXPECT_NE(Live(), kLiveSettings);
    atStart.ExpectTodaySetBack();
    EXPECT_FALSE(SnapshotOnDevice());
}

TEST_F(TodayItemsOnFullStorage, RoomGoneBeforeTheExitTellsTheUserAndTheNextStartSetsThemBack) {
    ScopedStorage storage(device.root());
    if (!storage.mounted())
        GTEST_SKIP() << "storage of its own needs root";
    storage.LeaveRoom(Registries(1.5));
    script.Answer(wxID_OK);
    Run([&](CConfigSheet& sheet) {
        ShowMailTab(sheet);
        // The items are off before the room goes, so that only setting them back fails.
        BeginSettingsEdit();
        storage.LeaveRoom(Registries(0.5));
        PressOK(sheet);
    });
    ExpectBoxes(script, {kTodayNotSetBack});
    EXPECT_EQ(TodayState(), kTodayOff);
    EXPECT_TRUE(SnapshotOnDevice());

    storage.LeaveRoom(Registries(1.5));
    g_engine = EngineState{};
    Run(PressCancel);
    atStart.ExpectTodaySetBack();
    EXPECT_FALSE(SnapshotOnDevice());
}

} // namespace
