#include "engine/theme_list.h"

#include "engine/engine_files.h"
#include "engine/settings_file.h"
#include "engine/theme_archive.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"

#include <cstring>
#include <optional>
#include <unordered_set>

namespace {

const char UTF8_SIGNATURE[] = "\xEF\xBB\xBF";

// Every Theme of every top-level V2DC, in document order.
std::vector<TiXmlElement*> ThemesInWalkOrder(TiXmlDocument& xml) {
    std::vector<TiXmlElement*> themes;
    for (TiXmlElement* root = xml.FirstChildElement("V2DC"); root;
         root = root->NextSiblingElement("V2DC"))
        for (TiXmlElement* theme = root->FirstChildElement("Theme"); theme;
             theme = theme->NextSiblingElement("Theme"))
            themes.push_back(theme);
    return themes;
}

// Within one root the first theme of the name counts, and a later root's match wins.
const TiXmlElement* FindThemeForLookUp(SettingsDocument& list, const std::wstring& name) {
    const TiXmlElement* found = nullptr;
    for (const TiXmlElement* theme : ThemesInWalkOrder(list.xml()))
        if (list.AttributeOf(*theme, "name") == name &&
            (!found || found->Parent() != theme->Parent()))
            found = theme;
    return found;
}

// An empty Theme element, whole: no other tag begins inside it and it parses on its own.
bool IsWholeThemeElement(const std::string& element) {
    if (!std::strchr(" \t\r\n/", element[6]) || element.find('<', 1) != std::string::npos)
        return false;
    TiXmlDocument alone;
    alone.Parse(element.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !alone.Error();
}

// Every whole Theme element of a list that cannot be read, each taken on its own wherever it
// stands, under one root: a damaged element or a cut costs only itself. The signature and
// declaration stay in front, so that the text is read in the encoding it was written in.
std::string SalvagedThemes(const std::string& bytes) {
    size_t front = bytes.rfind(UTF8_SIGNATURE, 0) == 0 ? 3 : 0;
    if (bytes.compare(front, 5, "<?xml") == 0)
        if (size_t end = bytes.find("?>", front); end != std::string::npos)
            front = end + 2;
    std::string salvaged = bytes.substr(0, front) + "\n<V2DC>\n";
    for (size_t at = bytes.find("<Theme"); at != std::string::npos;
         at = bytes.find("<Theme", at + 1)) {
        size_t end = bytes.find("/>", at);
        if (end == std::string::npos)
            break;
        std::string element = bytes.substr(at, end + 2 - at);
        if (IsWholeThemeElement(element))
            salvaged += "    " + element + "\n";
    }
    return salvaged + "</V2DC>\n";
}

// The list of one operation, with the bytes of a file that could not be read whole, which
// are kept beside it before it is written again.
struct ThemeListFile {
    SettingsDocument document{GetPathToV2DCThemeListXml()};
    std::optional<std::string> unreadBytes;
};

enum class ListReading {
    Missing,
    Read,       // whole, or what could be salvaged of it
    Unreadable, // there, but its bytes cannot be had: no writer may replace it
};

ListReading LoadThemeList(ThemeListFile& list) {
    if (list.document.Load())
        return ListReading::Read;
    std::optional<std::string> bytes = ce::ReadDeviceFile(GetPathToV2DCThemeListXml());
    if (!bytes)
        return FileExists(GetPathToV2DCThemeListXml()) ? ListReading::Unreadable
                                                       : ListReading::Missing;
    list.unreadBytes = bytes;
    return list.document.LoadFrom(SalvagedThemes(*bytes)) ? ListReading::Read
                                                          : ListReading::Unreadable;
}

// Makes a loaded list ready for a writer, in the UTF-8 form that can take any character; a
// missing list is started afresh. False when the file is there but cannot be read at all.
bool ReadyToWrite(ThemeListFile& list, ListReading reading) {
    if (reading == ListReading::Unreadable)
        return false;
    if (reading == ListReading::Missing) {
        list.document.xml().LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
        list.document.xml().LinkEndChild(new TiXmlElement("V2DC"));
    }
    list.document.UseUtf8();
    return true;
}

// In the ANSI code page with a plain declaration while every character fits it, else in
// UTF-8. A list that could not be read whole keeps its bytes beside it first: the salvage may
// have missed what a person could still read there.
bool SaveThemeList(ThemeListFile& list) {
    if (list.unreadBytes &&
        !ce::WriteFileDurably(GetPathToV2DCThemeListXml() + L".damaged", *list.unreadBytes))
        return false;
    list.unreadBytes.reset();
    list.document.UseAnsiWhenItFits();
    return list.document.Save();
}

// The same archive whatever its spelling: "/" or "\", doubled separators, "." and "..",
// letter case. The device has no links, so the path the text resolves to is the file.
std::wstring ArchiveKey(const std::wstring& path) {
    std::vector<std::wstring> components;
    std::wstring component;
    auto endComponent = [&] {
        if (component == L"..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != L".") {
            components.push_back(component);
        }
        component.clear();
    };
    for (wchar_t c : path)
        if (c == L'\\' || c == L'/')
            endComponent();
        else
            component += c;
    endComponent();
    std::wstring resolved;
    for (const std::wstring& name : components)
        resolved += L"\\" + name;
    return ce::FoldCase(resolved);
}

// What an add compares against, gathered from the list once and kept up to date by AddTheme.
struct ListedThemes {
    std::unordered_set<std::wstring> pathKeys;
    std::vector<std::wstring> names;
    std::unordered_set<std::wstring> namesFolded;
};

ListedThemes IndexThemes(SettingsDocument& list) {
    ListedThemes listed;
    for (const TiXmlElement* theme : ThemesInWalkOrder(list.xml())) {
        listed.pathKeys.insert(ArchiveKey(list.AttributeOf(*theme, "path")));
        std::wstring name = list.AttributeOf(*theme, "name");
        listed.namesFolded.insert(ce::FoldCase(name));
        listed.names.push_back(std::move(name));
    }
    return listed;
}

// The base name, or the base name and "-N" with N the number of listed names holding the base
// name. The number goes on up while the name is taken, or is "null", whose preview would be
// the null preview: previews are files named after their themes, on a device that ignores
// letter case.
std::wstring FreeThemeName(const std::wstring& baseName, int counter,
                           const std::unordered_set<std::wstring>& takenFolded) {
    auto nameWith = [&](int n) { return n == 0 ? baseName : baseName + L"-" + std::to_wstring(n); };
    std::wstring name = nameWith(counter);
    while (takenFolded.count(ce::FoldCase(name)) || ce::FoldCase(name) == L"null")
        name = nameWith(++counter);
    return name;
}

// The archive's last preview entry, copied out as the theme's preview picture.
std::wstring ExtractPreview(const std::wstring& archivePath, const std::wstring& themeName) {
    std::wstring preview = GetPathToNullThemePreview();
    ArchiveReading archive(archivePath);
    for (int i = 0; i < archive.count(); ++i) {
        ce::ArchiveItem item = archive.Item(i);
        std::wstring fileName = GetEntryFileName(item.name);
        if (IsFolderEntry(item) || !(EqualsIgnoringCase(fileName, L"preview.jpg") ||
                                     EqualsIgnoringCase(fileName, L"preview.jpeg")))
            continue;
        preview = GetThemesFolder() + L"\\" + themeName + L".jpeg";
        archive.Extract(i, preview);
    }
    return preview;
}

bool IsArchiveFileName(const std::wstring& name) {
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    std::wstring extension = name.substr(dot + 1);
    return EqualsIgnoringCase(extension, L"zip") || EqualsIgnoringCase(extension, L"v2dct");
}

// The archives lying in the Themes folder.
std::vector<std::wstring> ThemesFolderArchives() {
    std::vector<std::wstring> archives;
    std::wstring folder = GetThemesFolder();
    for (const ce::FoundFile& found : ce::FindFiles(folder + L"\\*"))
        if ((found.attributes & ce::FILE_ATTRIBUTE_DIRECTORY) == 0 && IsArchiveFileName(found.name))
            archives.push_back(folder + L"\\" + found.name);
    return archives;
}

// Appends the archive as a new theme unless it is listed; false when it was.
bool AddTheme(SettingsDocument& list, ListedThemes& listed, const std::wstring& archivePath) {
    std::wstring key = ArchiveKey(archivePath);
    if (listed.pathKeys.count(key))
        return false;
    std::wstring baseName = GetFileBaseName(archivePath);
    int counter = 0;
    for (const std::wstring& name : listed.names)
        if (name.find(baseName) != std::wstring::npos)
            ++counter;
    std::wstring name = FreeThemeName(baseName, counter, listed.namesFolded);
    std::wstring preview = ExtractPreview(archivePath, name);

    TiXmlElement* root = list.xml().FirstChildElement("V2DC");
    if (!root)
        root = list.xml().LinkEndChild(new TiXmlElement("V2DC"))->ToElement();
    auto* theme = new TiXmlElement("Theme");
    list.SetAttributeOf(*theme, "name", name);
    list.SetAttributeOf(*theme, "path", archivePath);
    list.SetAttributeOf(*theme, "preview", preview);
    root->LinkEndChild(theme);

    listed.pathKeys.insert(std::move(key));
    listed.namesFolded.insert(ce::FoldCase(name));
    listed.names.push_back(std::move(name));
    return true;
}

// Loads the list and adds the Themes folder's archives that it does not hold yet, saving it
// once; false when there is no list to take names from.
bool LoadWithThemesFolderArchives(ThemeListFile& list) {
    ce::WaitCursor wait;
    ListReading reading = LoadThemeList(list);
    ListedThemes listed = IndexThemes(list.document);
    std::vector<std::wstring> unlisted;
    for (std::wstring& archive : ThemesFolderArchives())
        if (!listed.pathKeys.count(ArchiveKey(archive)))
            unlisted.push_back(std::move(archive));
    if (unlisted.empty())
        return reading == ListReading::Read;
    if (!ReadyToWrite(list, reading))
        return false;
    for (const std::wstring& archive : unlisted)
        AddTheme(list.document, listed, archive);
    if (SaveThemeList(list))
        return true;
    // Only what the file holds is shown.
    list = ThemeListFile();
    return LoadThemeList(list) == ListReading::Read;
}

} // namespace

bool AddThemeToList(const std::wstring& archivePath) {
    ThemeListFile list;
    if (!ReadyToWrite(list, LoadThemeList(list)))
        return false;
    ListedThemes listed = IndexThemes(list.document);
    return !AddTheme(list.document, listed, archivePath) || SaveThemeList(list);
}

bool RemoveThemeFromList(const std::wstring& name) {
    ThemeListFile list;
    if (LoadThemeList(list) != ListReading::Read)
        return true;
    list.document.UseUtf8();
    for (TiXmlElement* theme : ThemesInWalkOrder(list.document.xml()))
        if (list.document.AttributeOf(*theme, "name") == name) {
            theme->Parent()->RemoveChild(theme);
            return SaveThemeList(list);
        }
    return true;
}

std::wstring GetThemePathByName(const std::wstring& name) {
    ThemeListFile list;
    if (LoadThemeList(list) != ListReading::Read)
        return std::wstring();
    const TiXmlElement* theme = FindThemeForLookUp(list.document, name);
    return theme ? list.document.AttributeOf(*theme, "path") : std::wstring();
}

std::wstring GetThemePreviewByName(const std::wstring& name) {
    std::wstring preview;
    ThemeListFile list;
    if (LoadThemeList(list) == ListReading::Read)
        if (const TiXmlElement* theme = FindThemeForLookUp(list.document, name))
            preview = list.document.AttributeOf(*theme, "preview");
    return preview.empty() ? GetPathToNullThemePreview() : preview;
}

void GetThemeNames(std::vector<std::wstring>* names) {
    if (!names)
        return;
    ThemeListFile list;
    if (!LoadWithThemesFolderArchives(list))
        return;
    for (const TiXmlElement* theme : ThemesInWalkOrder(list.document.xml()))
        if (FileExists(list.document.AttributeOf(*theme, "path")))
            names->push_back(list.document.AttributeOf(*theme, "name"));
}
