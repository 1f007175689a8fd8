#include "engine/settings_file.h"

#include "engine/engine_files.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

const std::array<const wchar_t*, WIDGET_COUNT> WidgetNames = {
    L"HomeWidget",     L"TabWidget",      L"PeopleWidget",   L"MyFavesWidget", L"WeatherWidget",
    L"LauncherWidget", L"OperatorWidget", L"MusicWidget",    L"PhotoWidget",   L"MessagingWidget",
    L"EmailWidget",    L"SettingsWidget", L"InternetWidget", L"LocationWidget"};

int FindWidgetOfElementName(const std::wstring& elementName) {
    for (int i = 0; i < WIDGET_COUNT; ++i)
        if (elementName.find(WidgetNames[i]) != std::wstring::npos)
            return i;
    return -1;
}

bool IsLayoutPropertyName(const std::wstring& name) {
    return name.find(L"POS") != std::wstring::npos || name.find(L"RECT") != std::wstring::npos;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool StartsWithUtf8Signature(std::FILE* file) {
    unsigned char head[3] = {};
    bool signature =
        std::fread(head, 1, 3, file) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    std::rewind(file);
    return signature;
}

bool DeclaresUtf8(const TiXmlDocument& xml) {
    const TiXmlNode* first = xml.FirstChild();
    const TiXmlDeclaration* declaration = first ? first->ToDeclaration() : nullptr;
    if (!declaration)
        return false;
    const char* encoding = declaration->Encoding();
    return strcasecmp(encoding, "UTF-8") == 0 || strcasecmp(encoding, "UTF8") == 0;
}

} // namespace

SettingsDocument::SettingsDocument(std::wstring path) : m_path(std::move(path)) {}

bool SettingsDocument::Load() {
    FilePtr file(ce::OpenFile(m_path, "rb"));
    if (!file)
        return false;
    // With its signature TinyXML reads a document as UTF-8 and keeps the signature for the
    // save. Without one, it would take a declaration without encoding for UTF-8 and swallow
    // the bytes after an ANSI letter, so the document is read byte for byte, and again as
    // UTF-8 only when it declares that.
    m_utf8 = StartsWithUtf8Signature(file.get());
    if (!m_xml.LoadFile(file.get(), m_utf8 ? TIXML_DEFAULT_ENCODING : TIXML_ENCODING_LEGACY))
        return false;
    if (m_utf8 || !DeclaresUtf8(m_xml))
        return true;
    m_utf8 = true;
    return m_xml.LoadFile(file.get(), TIXML_ENCODING_UTF8);
}

bool SettingsDocument::Save() {
    FilePtr file(ce::OpenFile(m_path, "wb"));
    if (!file || !m_xml.SaveFile(file.get()))
        return false;
    return std::fflush(file.get()) == 0;
}

std::wstring SettingsDocument::ToWide(const char* text) const {
    if (!text)
        return std::wstring();
    return m_utf8 ? ce::FromUtf8Text(text) : ce::FromAnsiText(text);
}

std::string SettingsDocument::ToNarrow(const std::wstring& text) const {
    return m_utf8 ? ce::ToUtf8Text(text) : ToAnsi(text);
}

std::wstring SettingsDocument::NameOf(const TiXmlElement& element) const {
    return ToWide(element.Value());
}

std::wstring SettingsDocument::AttributeOf(const TiXmlElement& element, const char* name) const {
    return ToWide(element.Attribute(name));
}

void SettingsDocument::SetAttributeOf(TiXmlElement& element, const char* name,
                                      const std::wstring& value) const {
    element.SetAttribute(name, ToNarrow(value).c_str());
}

void ForEachChildElement(TiXmlElement& parent, const ElementVisitor& visit) {
    for (TiXmlElement* child = parent.FirstChildElement(); child;
         child = child->NextSiblingElement())
        visit(*child);
}

void ForEachSection(TiXmlDocument& xml, const char* sectionName, const ElementVisitor& visit) {
    for (TiXmlElement* home = xml.FirstChildElement("HTCHome"); home;
         home = home->NextSiblingElement("HTCHome"))
        for (TiXmlElement* section = home->FirstChildElement(sectionName); section;
             section = section->NextSiblingElement(sectionName))
            visit(*section);
}

void ForEachWidgetElement(TiXmlDocument& xml, const ElementVisitor& visit) {
    ForEachSection(xml, "WidgetProperty",
                   [&](TiXmlElement& section) { ForEachChildElement(section, visit); });
}

void CollectLayoutProperties(const SettingsDocument& document, TiXmlElement& widget,
                             PropertyList& list) {
    ForEachChildElement(widget, [&](TiXmlElement& property) {
        std::wstring name = document.AttributeOf(property, "name");
        if (IsLayoutPropertyName(name))
            list.push_back({name, document.AttributeOf(property, "value")});
    });
}

std::optional<std::wstring> FindPropertyValue(const PropertyList& list, const std::wstring& name) {
    for (const SettingsProperty& property : list)
        if (property.name == name)
            return property.value;
    return std::nullopt;
}
