#include "engine/settings_file.h"

#include "engine/engine_files.h"
#include "engine/settings_edit.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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

bool IsLayoutValue(const std::wstring& name, const std::wstring& value) {
    if (value.empty())
        return true;
    const int numbers = name.find(L"RECT") != std::wstring::npos ? 4 : 2;
    const wchar_t* at = value.c_str();
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    auto skipBlanks = [&] {
        while (*at == L' ' || *at == L'\t')
            ++at;
    };
    for (int i = 0; i < numbers; ++i) {
        if (i > 0 && *at++ != L',')
            return false;
        skipBlanks();
        if (*at == L'-')
            ++at;
        if (!isDigit(*at))
            return false;
        while (isDigit(*at))
            ++at;
        skipBlanks();
    }
    return *at == L'\0';
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

const char UTF8_SIGNATURE[] = "\xEF\xBB\xBF";

bool DeclaresUtf8(const TiXmlDocument& xml) {
    const TiXmlNode* first = xml.FirstChild();
    const TiXmlDeclaration* declaration = first ? first->ToDeclaration() : nullptr;
    if (!declaration)
        return false;
    const char* encoding = declaration->Encoding();
    return strcasecmp(encoding, "UTF-8") == 0 || strcasecmp(encoding, "UTF8") == 0;
}

// Deeper than any real settings file by far, and shallow enough for the parser's recursion.
constexpr int MAX_NESTING = 256;

// How deep TinyXML would descend into a document, found without descending: the scan takes
// each construct the way TinyXML's parser reads it (comments, CDATA, declarations, quoted
// and unquoted attribute values, tags), so that no text it skips could hide or close an
// element that TinyXML opens. Where TinyXML would stop with an error, the scan may go on,
// which can only count more.
class NestingScan {
public:
    // The text ends at its first zero byte, as it does for TinyXML reading a file.
    NestingScan(const std::string& text, bool utf8)
        : m_at(text.c_str()), m_end(m_at + std::strlen(m_at)), m_utf8(utf8) {}

    bool DeeperThan(int limit) {
        int depth = 0;
        while (m_at < m_end) {
            if (*m_at != '<') {
                ++m_at;
            } else if (StartsWith("<?xml", true)) {
                SkipDeclaration();
            } else if (StartsWith("<!--")) {
                SkipPast("-->");
            } else if (StartsWith("<![CDATA[")) {
                SkipPast("]]>");
            } else if (depth > 0 && StartsWith("</")) {
                --depth;
                SkipPast(">");
            } else if (m_at + 1 < m_end && IsNameStart(m_at[1])) {
                ++m_at;
                if (StartTagOpens() && ++depth > limit)
                    return true;
            } else {
                SkipPast(">");
            }
        }
        return false;
    }

private:
    static bool IsNameStart(unsigned char c) { return c >= 127 || std::isalpha(c) || c == '_'; }
    static bool IsNameChar(unsigned char c) {
        return c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    bool StartsWith(const char* text, bool ignoringCase = false) const {
        size_t length = std::strlen(text);
        if (size_t(m_end - m_at) < length)
            return false;
        return ignoringCase ? strncasecmp(m_at, text, length) == 0
                            : std::strncmp(m_at, text, length) == 0;
    }
    void SkipPast(const char* end) {
        const char* found = std::strstr(m_at, end);
        m_at = found ? found + std::strlen(end) : m_end;
    }
    // As TinyXML's, which in UTF-8 also passes over byte-order marks and non-characters.
    void SkipSpace() {
        while (m_at < m_end) {
            if (std::isspace(static_cast<unsigned char>(*m_at)))
                ++m_at;
            else if (m_utf8 && (StartsWith("\xEF\xBB\xBF") || StartsWith("\xEF\xBF\xBE") ||
                                StartsWith("\xEF\xBF\xBF")))
                m_at += 3;
            else
                return;
        }
    }
    bool SkipName() {
        if (m_at >= m_end || !IsNameStart(*m_at))
            return false;
        while (m_at < m_end && IsNameChar(*m_at))
            ++m_at;
        return true;
    }
    // name = value, the value quoted or running to a space, "/" or ">"; false where TinyXML
    // refuses it.
    bool SkipAttribute() {
        SkipSpace();
        if (!SkipName())
            return false;
        SkipSpace();
        if (m_at >= m_end || *m_at != '=')
            return false;
        ++m_at;
        SkipSpace();
        if (m_at < m_end && (*m_at == '"' || *m_at == '\'')) {
            const char quote[] = {*m_at++, 0};
            SkipPast(quote);
            return true;
        }
        while (m_at < m_end && !std::isspace(static_cast<unsigned char>(*m_at)) && *m_at != '/' &&
               *m_at != '>') {
            if (*m_at == '"' || *m_at == '\'')
                return false;
            ++m_at;
        }
        return true;
    }
    // Only its version, encoding and standalone values are read as attributes.
    void SkipDeclaration() {
        m_at += 5;
        while (m_at < m_end) {
            if (*m_at == '>') {
                ++m_at;
                return;
            }
            SkipSpace();
            if (StartsWith("version", true) || StartsWith("encoding", true) ||
                StartsWith("standalone", true)) {
                if (!SkipAttribute())
                    return;
            } else {
                while (m_at < m_end && *m_at != '>' &&
                       !std::isspace(static_cast<unsigned char>(*m_at)))
                    ++m_at;
            }
        }
    }
    // After "<": true when the tag ends in ">", so that its content follows.
    bool StartTagOpens() {
        SkipName();
        while (true) {
            SkipSpace();
            if (m_at >= m_end)
                return false;
            if (*m_at == '/') {
                ++m_at;
                return false;
            }
            if (*m_at == '>') {
                ++m_at;
                return true;
            }
            if (!SkipAttribute())
                return false;
        }
    }

    const char* m_at;
    const char* m_end;
    bool m_utf8;
};

// In place of the document's declaration, or in front of everything when it has none.
void SetDeclaration(TiXmlDocument& xml, const TiXmlDeclaration& declaration) {
    TiXmlNode* first = xml.FirstChild();
    if (first && first->ToDeclaration())
        xml.ReplaceChild(first, declaration);
    else if (first)
        xml.InsertBeforeChild(first, declaration);
    else
        xml.InsertEndChild(declaration);
}

// TinyXML prints a declaration's values between double quotes as they stand: a value holding
// one, read from "&quot;" or from single quotes, would print a file whose next reading loses
// the settings. No real version, encoding or standalone value holds one: it becomes an
// apostrophe, which keeps the value apart from every real one. TinyXML reads a declaration
// wherever one stands, so each in the document is looked at.
void KeepDeclarationsPrintable(TiXmlNode& node) {
    const auto printable = [](std::string value) {
        std::replace(value.begin(), value.end(), '"', '\'');
        return value;
    };
    for (TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        const TiXmlDeclaration* declaration = child->ToDeclaration();
        if (!declaration) {
            KeepDeclarationsPrintable(*child);
            continue;
        }
        const std::string version = printable(declaration->Version());
        const std::string encoding = printable(declaration->Encoding());
        const std::string standalone = printable(declaration->Standalone());
        if (version != declaration->Version() || encoding != declaration->Encoding() ||
            standalone != declaration->Standalone())
            child = node.ReplaceChild(
                child, TiXmlDeclaration(version.c_str(), encoding.c_str(), standalone.c_str()));
    }
}

// Parses bytes exactly as TinyXML reads a file (line ends folded, cut at a zero byte).
bool ParseAsFile(TiXmlDocument& xml, const std::string& bytes, TiXmlEncoding encoding) {
    if (NestingScan(bytes, encoding == TIXML_ENCODING_UTF8).DeeperThan(MAX_NESTING))
        return false;
    FilePtr file(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
    return file && xml.LoadFile(file.get(), encoding);
}

} // namespace

SettingsDocument::SettingsDocument(std::wstring path) : m_path(std::move(path)) {}

bool SettingsDocument::Load() {
    std::optional<std::string> bytes = ce::ReadDeviceFile(m_path);
    return bytes && LoadFrom(std::move(*bytes));
}

bool SettingsDocument::LoadFrom(std::string bytes) {
    // The signature is kept aside and written back by Save: TinyXML would take it for text
    // in a document read byte for byte.
    m_signature = bytes.rfind(UTF8_SIGNATURE, 0) == 0;
    if (m_signature)
        bytes.erase(0, 3);
    m_utf8 = false;
    // TinyXML takes a declaration without encoding for UTF-8 and swallows the bytes after an
    // ANSI letter, so the document is read byte for byte first, and again as UTF-8 only when
    // it says so and all of it is UTF-8: a stray byte in a "UTF-8" file would swallow the
    // element after it.
    if (!ParseAsFile(m_xml, bytes, TIXML_ENCODING_LEGACY))
        return false;
    if ((m_signature || DeclaresUtf8(m_xml)) && ce::IsValidUtf8(bytes)) {
        m_utf8 = true;
        if (!ParseAsFile(m_xml, bytes, TIXML_ENCODING_UTF8))
            return false;
    }
    KeepDeclarationsPrintable(m_xml);
    return true;
}

std::optional<std::string> SettingsDocument::Printed() const {
    char* printed = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&printed, &size);
    if (!memory)
        return std::nullopt;
    bool ok = m_xml.SaveFile(memory);
    std::fclose(memory);
    std::string bytes(printed, size);
    std::free(printed);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool SettingsDocument::Save() {
    std::optional<std::string> printed = Printed();
    bool written =
        printed && ce::WriteFileDurably(m_path, (m_signature ? UTF8_SIGNATURE : "") + *printed);
    NoteSettingsFileWritten(m_path, written);
    return written;
}

void SettingsDocument::UseUtf8() {
    if (m_utf8)
        return;
    std::optional<std::string> printed = Printed();
    TiXmlDocument converted;
    if (!printed ||
        !ParseAsFile(converted, ce::ToUtf8Text(ce::FromAnsiText(*printed)), TIXML_ENCODING_UTF8))
        return;
    TiXmlNode* first = converted.FirstChild();
    const TiXmlDeclaration* old = first ? first->ToDeclaration() : nullptr;
    SetDeclaration(converted, TiXmlDeclaration(old ? old->Version() : "1.0", "UTF-8",
                                               old ? old->Standalone() : ""));
    m_xml = converted;
    m_utf8 = true;
}

bool SettingsDocument::UseAnsiWhenItFits() {
    std::optional<std::string> printed = Printed();
    if (!printed)
        return false;
    std::wstring text = m_utf8 ? ce::FromUtf8Text(*printed) : ce::FromAnsiText(*printed);
    std::string ansi = ce::ToAnsiText(text);
    TiXmlDocument converted;
    if (ce::FromAnsiText(ansi) != text || !ParseAsFile(converted, ansi, TIXML_ENCODING_LEGACY))
        return false;
    SetDeclaration(converted, TiXmlDeclaration("1.0", "", ""));
    m_xml = converted;
    m_utf8 = false;
    m_signature = false;
    return true;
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
