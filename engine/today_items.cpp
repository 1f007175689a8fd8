#include "engine/today_items.h"

#include "engine/engine_state.h"
#include "platform/registry.h"
#include "platform/settings_broadcast.h"
#include "platform/text.h"
#include "platform/user_interface.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

const wchar_t TODAY_KEY[] = L"\\Software\\Microsoft\\Today";
const wchar_t ITEMS_KEY[] = L"\\Software\\Microsoft\\Today\\Items";
constexpr std::uint32_t WININICHANGE_TODAY = 0xF2;
// The saved switches on the device, so that the next start can set them back after a run
// that died holding them off: "Date" and one "Items\<name>" value per item (an item's name
// holds no backslash), in a section of its own and no other.
const wchar_t SNAPSHOT_KEY[] = L"\\Software\\V2DC\\TodaySnapshot";
const wchar_t SNAPSHOT_DATE[] = L"Date";
const wchar_t SNAPSHOT_ITEM_PREFIX[] = L"Items\\";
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

// A key that has gone is passed over; false when the value could not be written.
bool WriteDword(const std::wstring& keyPath, const wchar_t* name, std::uint32_t value) {
    auto key = OpenLocalMachineKey(keyPath);
    if (!key)
        return true;
    const bool written = key->SetDword(name, value);
    key->Flush();
    return written;
}

// In one replace of the registry, or, when a value cannot be written, abandoned whole: a
// batch around it then fails too, so the snapshot goes only with every item set back.
void WriteBack(const std::optional<std::uint32_t>& date, const std::vector<TodayItemEntry>& items) {
    ce::RegistryBatch batch;
    if (date && !WriteDword(TODAY_KEY, L"Date", *date))
        return;
    for (const TodayItemEntry& entry : items)
        if (!WriteDword(ItemKeyPath(entry.name), L"Enabled", entry.enabled))
            return;
    batch.Commit();
}

bool WriteSnapshotToDevice(const TodayItemsSnapshot& snapshot) {
    ce::RegistryBatch batch;
    ce::RegKey::Delete(ce::Hive::LocalMachine, SNAPSHOT_KEY);
    auto key = ce::RegKey::CreateAlone(ce::Hive::LocalMachine, SNAPSHOT_KEY);
    if (!key || !key->SetDword(SNAPSHOT_DATE, snapshot.savedDate))
        return false;
    for (const TodayItemEntry& entry : snapshot.items)
        if (!key->SetDword(SNAPSHOT_ITEM_PREFIX + entry.name, entry.enabled))
            return false;
    return batch.Commit();
}

void RemoveSnapshotFromDevice() {
    ce::RegKey::Delete(ce::Hive::LocalMachine, SNAPSHOT_KEY);
}

// The saved values written back and the snapshot removed in one replace, or nothing changed
// and the snapshot kept for the next start; the user is told.
bool SetBackAndRemoveSnapshot(const std::function<void()>& writeBack) {
    ce::RegistryBatch batch;
    writeBack();
    RemoveSnapshotFromDevice();
    if (batch.Commit())
        return true;
    ce::MessageBox(L"Unable to set the Today screen items back. They will be set back at the "
                   L"next start.",
                   ce::GetUserInterface().ProgramName(), ce::MB_OK);
    return false;
}

enum class LeftSnapshot { None, SetBack, Kept };

// With the lock held: a snapshot on the device belongs to a run that died with the items off.
// Only the values it holds go back; the others are ones the items still have.
LeftSnapshot SetBackLeftSnapshot() {
    auto key = OpenLocalMachineKey(SNAPSHOT_KEY);
    if (!key)
        return LeftSnapshot::None;
    std::optional<std::uint32_t> date;
    std::vector<TodayItemEntry> items;
    const std::wstring prefix = SNAPSHOT_ITEM_PREFIX;
    for (const auto& [name, value] : key->Values()) {
        const std::optional<ce::DWORD> dword = ce::DwordOf(value);
        if (!dword)
            continue;
        if (ce::FoldCase(name) == ce::FoldCase(SNAPSHOT_DATE))
            date = *dword;
        else if (ce::FoldCase(name.substr(0, prefix.size())) == ce::FoldCase(prefix))
            items.push_back({name.substr(prefix.size()), *dword});
    }
    // Earlier builds kept each item as a subkey "Items\<name>" with its "Enabled".
    const std::wstring earlierItems = std::wstring(SNAPSHOT_KEY) + L"\\Items";
    if (auto earlier = OpenLocalMachineKey(earlierItems))
        ForEachItemName(*earlier, [&](const std::wstring& name) {
            if (auto item = OpenLocalMachineKey(earlierItems + L"\\" + name))
                if (auto enabled = item->QueryDword(L"Enabled"))
                    items.push_back({name, *enabled});
        });
    return SetBackAndRemoveSnapshot([&] { WriteBack(date, items); }) ? LeftSnapshot::SetBack
                                                                     : LeftSnapshot::Kept;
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
    WriteBack(g_engine.todaySnapshot.savedDate, g_engine.todaySnapshot.items);
}

void BroadcastTodayRefresh() {
    ce::BroadcastSettingChange(WININICHANGE_TODAY);
}

void DisableTodayItemsOnce() {
    if (g_engine.todayItemsDisabled)
        return;
    // Another program holds the items off and their values saved: switching them off again
    // would save its zeros. A later edit of this run tries again. Held by the run only once
    // the items are off, so that every way out before that lets it go.
    DeviceLock lock;
    if (!lock.TryTake(LOCK_FILE))
        return;
    {
        ce::WaitCursor wait;
        // Items a dead run left off, and not set back, hold zeros a snapshot would save.
        if (SetBackLeftSnapshot() == LeftSnapshot::Kept)
            return;
        SaveTodayItems();
        // Items switched off without their values on the device could not be set back after
        // a crash, so they stay on when the snapshot cannot be written.
        if (!SnapshotAndSwitchOff(g_engine.todaySnapshot))
            return;
        BroadcastTodayRefresh();
    }
    g_engine.todayItemsLock = std::move(lock);
    g_engine.todayItemsDisabled = true;
}

void RefreshTodayOnExit() {
    if (!g_engine.todayItemsDisabled)
        return;
    ce::WaitCursor wait;
    SetBackAndRemoveSnapshot(RestoreTodayItems);
    BroadcastTodayRefresh();
    g_engine.todayItemsLock.Release();
}

bool SetBackTodayItemsOfADeadRun() {
    DeviceLock lock;
    if (!lock.TryTake(LOCK_FILE))
        return false;
    if (SetBackLeftSnapshot() == LeftSnapshot::SetBack)
        BroadcastTodayRefresh();
    return true;
}
