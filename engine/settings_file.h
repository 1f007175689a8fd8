#pragma once
// Settings documents of the home screen (and the engine's other XML files), loaded and saved
// with TinyXML through device paths, and the walking rules every reader and writer shares.
#include <tinyxml.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The widgets the engine knows, in the order of the widget-layout tables.
constexpr int WIDGET_COUNT = 14;
extern const std::array<const wchar_t*, WIDGET_COUNT> WidgetNames;

// Index in WidgetNames of the first name that elementName contains; -1 when none.
int FindWidgetOfElementName(const std::wstring& elementName);
// A position or rectangle property: its name contains "POS" or "RECT".
bool IsLayoutPropertyName(const std::wstring& name);

// One XML file opened for one operation. Names and values cross to wide text through the
// ANSI code page, or as UTF-8 when the file has a UTF-8 signature or declares UTF-8.
class SettingsDocument {
public:
    explicit SettingsDocument(std::wstring path);

    // True when the file could be opened and parsed without error.
    bool Load();
    // Rewrites the whole file under its path in TinyXML's printed form (with the UTF-8
    // signature when it was loaded with one); false when it cannot be written.
    bool Save();

    TiXmlDocument& xml() { return m_xml; }

    std::wstring NameOf(const TiXmlElement& element) const;
    // Empty when the attribute is missing.
    std::wstring AttributeOf(const TiXmlElement& element, const char* name) const;
    // Replaces the attribute's text, or adds it as the element's last attribute.
    void SetAttributeOf(TiXmlElement& element, const char* name, const std::wstring& value) const;

private:
    // Null reads as empty text.
    std::wstring ToWide(const char* text) const;
    std::string ToNarrow(const std::wstring& text) const;

    std::wstring m_path;
    TiXmlDocument m_xml;
    bool m_utf8 = false;
};

using ElementVisitor = std::function<void(TiXmlElement&)>;

// Every child element, in document order.
void ForEachChildElement(TiXmlElement& parent, const ElementVisitor& visit);
// Every child named sectionName of every top-level HTCHome, in document order.
void ForEachSection(TiXmlDocument& xml, const char* sectionName, const ElementVisitor& visit);
// Every child element of every WidgetProperty section.
void ForEachWidgetElement(TiXmlDocument& xml, const ElementVisitor& visit);

// A property element's name and value (each empty when missing), read when collected, so
// that it outlives the document it came from.
struct SettingsProperty {
    std::wstring name;
    std::wstring value;
};
using PropertyList = std::vector<SettingsProperty>;

// Appends the position and rectangle properties of a widget element, in document order.
void CollectLayoutProperties(const SettingsDocument& document, TiXmlElement& widget,
                             PropertyList& list);
// The value of the first listed property named exactly name.
std::optional<std::wstring> FindPropertyValue(const PropertyList& list, const std::wstring& name);
