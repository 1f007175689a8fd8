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
// A value in the form the settings file gives a layout property of that name: two whole
// numbers separated by a comma for a position, four for a rectangle (a name holding "RECT"),
// the hidden forms included, blanks around a number allowed; or empty, as a property without
// a value reads. Only such a value may come from a theme: any other text could name a file.
bool IsLayoutValue(const std::wstring& name, const std::wstring& value);

// One XML file opened for one operation. Names and values cross to wide text through the
// ANSI code page, or as UTF-8 when the file has a UTF-8 signature or declares UTF-8 and is
// valid UTF-8 throughout.
class SettingsDocument {
public:
    explicit SettingsDocument(std::wstring path);

    // True when the file could be read and parsed without error.
    bool Load();
    // Load from the file's bytes as given.
    bool LoadFrom(std::string bytes);
    // Replaces the whole file under its path durably, in TinyXML's printed form (with the
    // UTF-8 signature when it was loaded with one); false, with the file as it was, when it
    // cannot be written.
    [[nodiscard]] bool Save();
    // Turns a document read byte for byte into its UTF-8 form, declared so, which can hold
    // every character; the text it holds stays the same.
    void UseUtf8();
    // Turns the document into its ANSI form, declared with the version "1.0" alone, when every
    // character it holds fits the ANSI code page; false, with the document as it was, when one
    // does not.
    bool UseAnsiWhenItFits();

    TiXmlDocument& xml() { return m_xml; }

    std::wstring NameOf(const TiXmlElement& element) const;
    // Empty when the attribute is missing.
    std::wstring AttributeOf(const TiXmlElement& element, const char* name) const;
    // Replaces the attribute's text, or adds it as the element's last attribute.
    void SetAttributeOf(TiXmlElement& element, const char* name, const std::wstring& value) const;

private:
    // TinyXML's printed form; nothing when it cannot be printed.
    std::optional<std::string> Printed() const;
    // Null reads as empty text.
    std::wstring ToWide(const char* text) const;
    std::string ToNarrow(const std::wstring& text) const;

    std::wstring m_path;
    TiXmlDocument m_xml;
    bool m_utf8 = false;
    bool m_signature = false;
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
