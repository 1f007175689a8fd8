#include "engine/today_items.h"

#include "engine/engine_state.h"
#include "platform/registry.h"
#include "platform/settings_broadcast.h"
#include "platform/user_interface.h"

#include <optional>

namespace {

const wchar_t TODAY_KEY[] = L"\\Software\\Microsoft\\Today";
const wchar_t ITEMS_KEY[] = L"\\Software\\Microsoft\\Today\\Items";
constexpr std::uint32_t WININICHANGE_TODAY = 0xF2;
// The saved switches on the device, so that the next start can set them back after a run
// that died holding them off: "Date" and one subkey per item with its "Enabled".
const wchar_t CUSTOMIZER_KEY[] = L"\\Software\\V2DC";
const wchar_t SNAPSHOT_KEY[] = L"\\Software\\V2DC\\TodaySnapshot";
const wchar_t SNAPSHOT_ITEMS_KEY[] = L"\\Software\\V2DC\\TodaySnapshot\\Items";
// Held from the snapshot until the items are set back, by whichever program switched them
// off; named with the registry it guards a part of.
const wchar_t LOCK_FILE[] = L"\\registry.reg.TodayItems.lock";
// The enumeration buffer of the device holds 260 characters with the terminating zero, so a
// longer name ends the walk there.
constexpr size_t SUBKEY_NAME_CHARS = 260;

std::optional<ce::RegKey> OpenLocalMachineKey(const std::wstring& subkey) {
    return ce::RegKey::Open(ce::Hive::LocalMachine, subkey);
}

std::wstring ItemKeyPath(const std::wstring& name) {
    return ITEMS_KEY + (L"\\" + name);
}

// Calls visit for each item subkey name in enumeration order, until the enumeration ends.
template <typename Visit> void ForEachItemName(const ce::RegKey& items, Visit visit) {
    for (ce::DWORD index = 0;; ++index) {
        std::optional<std::wstring> name = items.EnumSubKey(index);
        if (!name || name->size() >= SUBKEY_NAME_CHARS)
            return;
        visit(*name);
    }
}

void WriteDword(const std::wstring& keyPath, const wchar_t* name, std::uint32_t value) {
    if (auto key = OpenLocalMachineKey(keyPath)) {
        key->SetDword(name, value);
        key->Flush();
    }
}

void WriteBack(const TodayItemsSnapshot& snapshot) {
    ce::RegistryBatch batch;
    WriteDword(TODAY_KEY, L"Date", snapshot.savedDate);
    for (const TodayItemEntry& entry : snapshot.items)
        WriteDword(ItemKeyPath(entry.name), L"Enabled", entry.enabled);
    batch.Commit();
}

// Every value lands on the device before the items are switched off; a snapshot cut short
// holds values the items still have.
bool WriteSnapshotToDevice(const TodayItemsSnapshot& snapshot) {
    ce::RegistryBatch batch;
    ce::RegKey::Delete(ce::Hive::LocalMachine, SNAPSHOT_KEY);
    auto key = ce::RegKey::Create(ce::Hive::LocalMachine, SNAPSHOT_KEY);
    if (!key || !key->SetDword(L"Date", snapshot.savedDate))
        return false;
    for (const TodayItemEntry& entry : snapshot.items) {
        auto item =
            ce::RegKey::Create(ce::Hive::LocalMachine, SNAPSHOT_ITEMS_KEY + (L"\\" + entry.name));
        if (!item || !item->SetDword(L"Enabled", entry.enabled))
            return false;
    }
    return batch.Commit();
}

// The customizer's own key goes with the snapshot when nothing else is under it.
void RemoveSnapshotFromDevice() {
    ce::RegistryBatch batch;
    ce::RegKey::Delete(ce::Hive::LocalMachine, SNAPSHOT_KEY);
    auto customizer = OpenLocalMachineKey(CUSTOMIZER_KEY);
    if (customizer && !customizer->EnumSubKey(0))
        ce::RegKey::Delete(ce::Hive::LocalMachine, CUSTOMIZER_KEY);
    batch.Commit();
}

// With the lock held: a snapshot on the device belongs to a run that died with the items off.
// Only the values that reached the device go back: a run killed while it wrote the snapshot
// had not switched the items off yet, so a value missing from it is one the items still have.
bool SetBackLeftSnapshot() {
    auto key = OpenLocalMachineKey(SNAPSHOT_KEY);
    if (!key)
        return false;
    if (auto date = key->QueryDword(L"Date"))
        WriteDword(TODAY_KEY, L"Date", *date);
    if (auto items = OpenLocalMachineKey(SNAPSHOT_ITEMS_KEY))
        for (ce::DWORD index = 0; auto name = items->EnumSubKey(index); ++index)
            if (auto item = OpenLocalMachineKey(SNAPSHOT_ITEMS_KEY + (L"\\" + *name)))
                if (auto enabled = item->QueryDword(L"Enabled"))
                    WriteDword(ItemKeyPath(*name), L"Enabled", *enabled);
    RemoveSnapshotFromDevice();
    return true;
}

} // namespace

void SaveTodayItems() {
    TodayItemsSnapshot& snapshot = g_engine.todaySnapshot;
    snapshot = TodayItemsSnapshot();
    if (auto today = OpenLocalMachineKey(TODAY_KEY))
        snapshot.savedDate = today->QueryDword(L"Date").value_or(0);
    auto items = OpenLocalMachineKey(ITEMS_KEY);
    if (!items)
        return;
    ForEachItemName(*items, [&](const std::wstring& name) {
        if (auto item = OpenLocalMachineKey(ItemKeyPath(name)))
            // A missing value, or one that is not 4 bytes long, is saved as 0.
            snapshot.items.push_back({name, item->QueryDword(L"Enabled").value_or(0)});
    });
}

void DisableTodayItems() {
    ce::RegistryBatch batch;
    WriteDword(TODAY_KEY, L"Date", 0);
    auto items = OpenLocalMachineKey(ITEMS_KEY);
    if (items) {
        ForEachItemName(
            *items, [](const std::wstring& name) { WriteDword(ItemKeyPath(name), L"Enabled", 0); });
        items->Flush();
    }
    batch.Commit();
}

namespace {

// One replace of the registry for both, or neither.
bool SnapshotAndSwitchOff(const TodayItemsSnapshot& snapshot) {
    ce::RegistryBatch batch;
    if (!WriteSnapshotToDevice(snapshot))
        return false;
    DisableTodayItems();
    return batch.Commit();
}

} // namespace

void RestoreTodayItems() {
    WriteBack(g_engine.todaySnapshot);
}

void BroadcastTodayRefresh() {
    ce::BroadcastSettingChange(WININICHANGE_TODAY);
}

void DisableTodayItemsOnce() {
    if (g_engine.todayItemsDisabled)
        return;
    // Another program holds the items off and their values saved: switching them off again
    // would save its zeros. A later edit of this run tries again.
    if (!g_engine.todayItemsLock.TryTake(LOCK_FILE))
        return;
    {
        ce::WaitCursor wait;
        SetBackLeftSnapshot();
        SaveTodayItems();
        // Items switched off without their values on the device could not be set back after
        // a crash, so they stay on when the snapshot cannot be written.
        if (!SnapshotAndSwitchOff(g_engine.todaySnapshot)) {
            RemoveSnapshotFromDevice();
            g_engine.todayItemsLock.Release();
            return;
        }
        BroadcastTodayRefresh();
    }
    g_engine.todayItemsDisabled = true;
}

void RefreshTodayOnExit() {
    if (!g_engine.todayItemsDisabled)
        return;
    ce::WaitCursor wait;
    {
        ce::RegistryBatch batch;
        RestoreTodayItems();
        RemoveSnapshotFromDevice();
        batch.Commit();
    }
    BroadcastTodayRefresh();
    g_engine.todayItemsLock.Release();
}

void SetBackTodayItemsOfADeadRun() {
    DeviceLock lock;
    if (lock.TryTake(LOCK_FILE) && SetBackLeftSnapshot())
        BroadcastTodayRefresh();
}
