#pragma once
// The eight items of the home tab, shown or hidden through the position and rectangle
// properties of HomeWidget in a settings file.
#include "engine/settings_file.h"

#include <array>
#include <string>

enum HomeItem {
    HOME_ITEM_ANALOG_CLOCK,
    HOME_ITEM_DIGITAL_CLOCK,
    HOME_ITEM_CALENDAR,
    HOME_ITEM_MISSED_CALLS,
    HOME_ITEM_ALARM_STATUS,
    HOME_ITEM_LINE1,
    HOME_ITEM_LINE2,
    HOME_ITEM_LINE3,
    HOME_ITEM_COUNT
};

// True for a shown item, indexed by HomeItem.
using HomeItemFlags = std::array<bool, HOME_ITEM_COUNT>;

// Appends the position and rectangle properties of every widget element named exactly
// widgetName; nothing when the file is missing or does not load.
void CollectWidgetProperties(const std::wstring& path, const std::wstring& widgetName,
                             PropertyList& list);
// Leaves the flags untouched when the file is missing; all shown when it does not load.
void ReadHomeItems(const std::wstring& path, HomeItemFlags& flags);
// Shown items take their values from the active-theme file, hidden ones the hidden forms.
// False when the file could not be read or written.
bool WriteHomeItems(const std::wstring& path, const HomeItemFlags& flags);
