#include "platform/settings_broadcast.h"

#include <map>

namespace ce {
namespace {

std::map<int, SettingChangeListener>& Listeners() {
    static std::map<int, SettingChangeListener> listeners;
    return listeners;
}

} // namespace

int AddSettingChangeListener(SettingChangeListener listener) {
    static int lastId = 0;
    Listeners().emplace(++lastId, std::move(listener));
    return lastId;
}

void RemoveSettingChangeListener(int id) {
    Listeners().erase(id);
}

void BroadcastSettingChange(std::uint32_t wParam) {
    // A listener may add or remove listeners while it is called.
    const auto listeners = Listeners();
    for (const auto& [id, listener] : listeners)
        listener(wParam);
}

} // namespace ce
