/*
 * Captures a device's settings file and Today switches when the object is made, and compares them
 * with the current state when a test asks. The switches are read from the registry into one line
 * of text, so a single comparison covers every item and a failure prints both states.
 */
#include "tests/support/closing_checks.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kToday[] = L"Software\\Microsoft\\Today";

std::string DwordOf(const std::wstring& key, const std::wstring& name) {
    const auto opened = ce::RegKey::Open(ce::Hive::LocalMachine, key);
    // A missing key and a missing value both read as "none", which stays distinct from a stored 0.
    const auto value = opened ? opened->QueryDword(name) : std::nullopt;
    return value ? std::to_string(*value) : std::string("none");
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

} // namespace

std::string TodayState() {
    std::string state = "Date=" + DwordOf(kToday, L"Date");
    const std::wstring items = std::wstring(kToday) + L"\\Items";
    const auto opened = ce::RegKey::Open(ce::Hive::LocalMachine, items);
    // Subkeys are numbered from 0, and the first number without one ends the list.
    for (ce::DWORD index = 0; opened; ++index) {
        const auto item = opened->EnumSubKey(index);
        if (!item)
            break;
        state += " " + Narrow(*item) + "=" + DwordOf(items + L"\\" + *item, L"Enabled");
    }
    return state;
}

DeviceAtStart::DeviceAtStart(const TempDevice& device, std::wstring settingsPath)
    : m_device(device), m_settingsPath(std::move(settingsPath)),
      m_settings(device.ReadFile(m_settingsPath)), m_today(TodayState()) {}

void DeviceAtStart::ExpectSettingsUnchanged() const {
    EXPECT_EQ(m_device.ReadFile(m_settingsPath), m_settings) << "the live settings changed";
}

void DeviceAtStart::ExpectTodaySetBack() const {
    EXPECT_EQ(TodayState(), m_today) << "the Today items are not set back";
}

void DeviceAtStart::ExpectLeftAsFound() const {
    ExpectSettingsUnchanged();
    ExpectTodaySetBack();
}
