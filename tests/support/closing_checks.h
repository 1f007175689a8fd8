#pragma once
// The checks that close many tests: the device's live settings file reads as it did when the
// test began, and the Today items are set back to the switches they had then.
#include "tests/support/temp_device.h"

#include <string>

// The Today screen's switches as the device's registry holds them: "Date=5 Calendar=1
// Tasks=0", the items in key order, "none" for a missing value.
std::string TodayState();

class DeviceAtStart {
public:
    // Remembers the file at settingsPath and the Today items as they are now.
    DeviceAtStart(const TempDevice& device, std::wstring settingsPath);

    void ExpectSettingsUnchanged() const;
    void ExpectTodaySetBack() const;
    // Both.
    void ExpectLeftAsFound() const;

private:
    const TempDevice& m_device;
    std::wstring m_settingsPath;
    std::string m_settings;
    std::string m_today;
};
