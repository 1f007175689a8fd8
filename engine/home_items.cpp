/*
 * Translates between the home widget's layout properties and one shown-or-hidden flag per home
 * item. A property belongs to an item by a part of its name, and an item is hidden by coordinates
 * of -1. Reading turns such values into false flags. Writing puts the hidden form into the
 * properties of hidden items and brings back the coordinates of shown ones from the active theme's
 * settings, or from the backup when there is no active-theme file.
 */
#include "engine/home_items.h"

#include "engine/engine_files.h"

#include <optional>
#include <sstream>

namespace {

// Tested in this order, so that a name holding both ANALOGCLOCK and CLOCKBTN is the digital
// clock.
struct ItemNamePart {
    const wchar_t* part;
    HomeItem item;
};
const ItemNamePart ItemNameParts[] = {
    {L"CLOCKBTN", HOME_ITEM_DIGITAL_CLOCK},
    {L"ANALOGCLOCK", HOME_ITEM_ANALOG_CLOCK},
    {L"CALENDARBTN", HOME_ITEM_CALENDAR},
    {L"MISSEDCALLBTN", HOME_ITEM_MISSED_CALLS},
    {L"ALARMSTATUS", HOME_ITEM_ALARM_STATUS},
    {L"LINE1", HOME_ITEM_LINE1},
    {L"LINE2", HOME_ITEM_LINE2},
    {L"LINE3", HOME_ITEM_LINE3},
};

// The first table entry found anywhere in the name wins, and letter case counts.
std::optional<HomeItem> ItemOfPropertyName(const std::wstring& name) {
    for (const ItemNamePart& entry : ItemNameParts)
        if (name.find(entry.part) != std::wstring::npos)
            return entry.item;
    return std::nullopt;
}

std::wstring Trimmed(const std::wstring& text) {
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// A hidden form has -1 as a field; -10 or 30,-12 are real coordinates.
bool IsHiddenValue(const std::wstring& value) {
    std::wistringstream fields(value);
    // Compares whole fields, blanks aside: "10, -1" is hidden, while "-10,5" is not.
    for (std::wstring field; std::getline(fields, field, L',');)
        if (Trimmed(field) == L"-1")
            return true;
    return false;
}

// A rectangle takes four coordinates and any other property two; IsHiddenValue recognises both
// forms when they are read back.
const wchar_t* HiddenFormFor(const std::wstring& name) {
    return name.find(L"RECT") != std::wstring::npos ? L"-1,-1,-1,-1" : L"-1,-1";
}

} // namespace

void CollectWidgetProperties(const std::wstring& path, const std::wstring& widgetName,
                             PropertyList& list) {
    SettingsDocument document(path);
    if (!document.Load())
        return;
    ForEachWidgetElement(document.xml(), [&](TiXmlElement& widget) {
        if (document.NameOf(widget) == widgetName)
            CollectLayoutProperties(document, widget, list);
    });
}

void ReadHomeItems(const std::wstring& path, HomeItemFlags& flags) {
    if (!FileExists(path))
        return;
    // Items start as shown, and a single hidden property is enough to clear an item's flag. When
    // the file does not exist the caller's flags stay untouched.
    flags.fill(true);
    PropertyList properties;
    CollectWidgetProperties(path, L"HomeWidget", properties);
    for (const SettingsProperty& property : properties)
        if (IsHiddenValue(property.value))
            if (std::optional<HomeItem> item = ItemOfPropertyName(property.name))
                flags[*item] = false;
}

bool WriteHomeItems(const std::wstring& path, const HomeItemFlags& flags) {
    PropertyList reference;
    CollectWidgetProperties(GetPathToHTCHomeSettingsXmlFileActiveTheme(), L"HomeWidget", reference);
    SettingsDocument document(path);
    if (!document.Load())
        return false;
    ForEachWidgetElement(document.xml(), [&](TiXmlElement& widget) {
        if (document.NameOf(widget) != L"HomeWidget")
            return;
        ForEachChildElement(widget, [&](TiXmlElement& property) {
            std::wstring name = document.AttributeOf(property, "name");
            std::optional<HomeItem> item = ItemOfPropertyName(name);
            if (!IsLayoutPropertyName(name) || !item)
                return;
            // A shown item whose property is absent from the reference gets an empty value here,
            // and the test below then leaves the property as it was.
            std::wstring value = flags[*item]
                                     ? FindPropertyValue(reference, name).value_or(std::wstring())
                                     : HiddenFormFor(name);
            // The reference is a theme's settings file, whose other text could name a file.
            if (!value.empty() && IsLayoutValue(name, value))
                document.SetAttributeOf(property, "value", value);
        });
    });
    return document.Save();
}
