#pragma once
// The engine's few globals. Each program that carries the engine has its own set.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TodayItemEntry {
    std::wstring name;         // subkey name under \Software\Microsoft\Today\Items
    std::uint32_t enabled = 0; // its saved "Enabled" value
};

struct TodayItemsSnapshot {
    std::uint32_t savedDate = 0;
    std::vector<TodayItemEntry> items; // in registry enumeration order
};

enum class EngineStart {
    NotYet,
    AsTheCustomizer, // a setting was read before any setter: the customizer's defaults
    Given,           // by SetShowProgressDialog or SetInstallDirectory
};

// A lock shared by every program on the device, held by this process until released or
// until it ends, however it ends.
class DeviceLock {
public:
    DeviceLock() = default;
    ~DeviceLock() { Release(); }
    DeviceLock(DeviceLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    DeviceLock& operator=(DeviceLock&& other) noexcept {
        if (this != &other) {
            Release();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    // False, without waiting, when another holder has it or the lock file cannot be made.
    bool TryTake(const std::wstring& lockFile);
    void Release();

private:
    int m_fd = -1;
};

struct EngineState {
    EngineStart start = EngineStart::NotYet;
    bool showProgressDialog = true;
    std::wstring installDirectory; // empty: the folder of the running program file
    bool workingCopyActive = false;
    bool workingCopyWriteFailed = false; // a write into the open edit's working copy failed
    bool todayItemsDisabled = false;     // set once per run, never cleared
    TodayItemsSnapshot todaySnapshot;
    DeviceLock todayItemsLock; // held from the snapshot until the items are set back
};

extern EngineState g_engine;

// The settings the setters give. Reading one before any setter starts the engine as the
// customizer: the running program file's folder, with progress dialogs.
const std::wstring& EngineInstallDirectory();
bool EngineShowsProgressDialog();
