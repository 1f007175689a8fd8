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
    WriteDword(TODAY_KEY, L"Date", 0);
    auto items = OpenLocalMachineKey(ITEMS_KEY);
    if (!items)
        return;
    ForEachItemName(*items,
                    [](const std::wstring& name) { WriteDword(ItemKeyPath(name), L"Enabled", 0); });
    items->Flush();
}

void RestoreTodayItems() {
    const TodayItemsSnapshot& snapshot = g_engine.todaySnapshot;
    WriteDword(TODAY_KEY, L"Date", snapshot.savedDate);
    for (const TodayItemEntry& entry : snapshot.items)
        WriteDword(ItemKeyPath(entry.name), L"Enabled", entry.enabled);
}

void BroadcastTodayRefresh() {
    ce::BroadcastSettingChange(WININICHANGE_TODAY);
}

void DisableTodayItemsOnce() {
    if (g_engine.todayItemsDisabled)
        return;
    {
        ce::WaitCursor wait;
        SaveTodayItems();
        DisableTodayItems();
        BroadcastTodayRefresh();
    }
    g_engine.todayItemsDisabled = true;
}

void RefreshTodayOnExit() {
    if (!g_engine.todayItemsDisabled)
        return;
    ce::WaitCursor wait;
    RestoreTodayItems();
    BroadcastTodayRefresh();
}
