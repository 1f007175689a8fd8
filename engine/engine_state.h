#pragma once
// The engine's few globals. Each program that carries the engine has its own set.
#include <cstdint>
#include <string>
#include <vector>

struct TodayItemEntry {
    std::wstring name;         // subkey name under \Software\Microsoft\Today\Items
    std::uint32_t enabled = 0; // its saved "Enabled" value
};

struct TodayItemsSnapshot {
    std::uint32_t savedDate = 0;
    std::vector<TodayItemEntry> items; // in registry enumeration order
};

struct EngineState {
    bool showProgressDialog = true;
    std::wstring installDirectory; // empty: the folder of the running program file
    bool workingCopyActive = false;
    bool workingCopyWriteFailed = false; // the open edit's last write of its working copy
    bool todayItemsDisabled = false;     // set once per run, never cleared
    TodayItemsSnapshot todaySnapshot;
};

extern EngineState g_engine;
