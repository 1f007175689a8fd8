/*
 * Carries layout values from one settings file to another by way of one property list per widget.
 * Both functions find a widget's list by the index FindWidgetOfElementName gives, and skip
 * elements it does not know, so collecting must run before applying.
 */
#include "engine/widget_layout.h"

#include <optional>

void CollectWidgetLayout(const std::wstring& path, WidgetLayoutTables& tables) {
    SettingsDocument document(path);
    if (!document.Load())
        return;
    ForEachWidgetElement(document.xml(), [&](TiXmlElement& widget) {
        int index = FindWidgetOfElementName(document.NameOf(widget));
        if (index < 0)
            return;
        PropertyList collected;
        CollectLayoutProperties(document, widget, collected);
        // Values go behind what the list already holds; nothing is cleared first.
        for (SettingsProperty& property : collected)
            if (IsLayoutValue(property.name, property.value))
                tables[index].push_back(std::move(property));
    });
}

bool ApplyWidgetLayout(const std::wstring& path, const WidgetLayoutTables& tables) {
    SettingsDocument document(path);
    if (!document.Load())
        return false;
    ForEachWidgetElement(document.xml(), [&](TiXmlElement& widget) {
        int index = FindWidgetOfElementName(document.NameOf(widget));
        if (index < 0)
            return;
        ForEachChildElement(widget, [&](TiXmlElement& property) {
            // Without a collected value the property stays as it is, and no new elements are
            // added.
            std::optional<std::wstring> value =
                FindPropertyValue(tables[index], document.AttributeOf(property, "name"));
            if (value)
                document.SetAttributeOf(property, "value", *value);
        });
    });
    return document.Save();
}
