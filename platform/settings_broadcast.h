#pragma once
// A broadcast of a settings change reaches the listeners of this process; nothing else
// listens on this host.
#include <cstdint>
#include <functional>

namespace ce {

using SettingChangeListener = std::function<void(std::uint32_t wParam)>;

// Returns an id for RemoveSettingChangeListener.
int AddSettingChangeListener(SettingChangeListener listener);
void RemoveSettingChangeListener(int id);
// Calls every listener before it returns.
void BroadcastSettingChange(std::uint32_t wParam);

} // namespace ce
