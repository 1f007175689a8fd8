#include "engine/theme_list.h"

#include "engine/engine_files.h"
#include "engine/settings_file.h"
#include "engine/theme_archive.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"

#include <optional>
#include <unordered_set>

namespace {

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

// What an older program that wrote the list in place left when storage ran out: the text up
// to the end of the last whole element (or the root's start tag), closed again.
std::optional<std::string> WholeThemesOf(const std::string& torn) {
    size_t end = torn.rfind("/>");
    if (end != std::string::npos)
        end += 2;
    else if ((end = torn.find("<V2DC>")) != std::string::npos)
        end += 6;
    else
        return std::nullopt;
    return torn.substr(0, end) + "\n</V2DC>\n";
}

// False when there is no list, or none that can be read even as a list cut short.
bool LoadThemeList(SettingsDocument& list) {
    if (list.Load())
        return true;
    std::optional<std::string> bytes = ReadDeviceFile(GetPathToV2DCThemeListXml());
    std::optional<std::string> whole = bytes ? WholeThemesOf(*bytes) : std::nullopt;
    return whole && list.LoadFrom(*whole);
}

// In place of a list that cannot be read, rather than keep every later add from being
// written.
void StartThemeList(SettingsDocument& list) {
    list = SettingsDocument(GetPathToV2DCThemeListXml());
    list.xml().LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    list.xml().LinkEndChild(new TiXmlElement("V2DC"));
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
bool LoadWithThemesFolderArchives(SettingsDocument& list) {
    ce::WaitCursor wait;
    bool loaded = LoadThemeList(list);
    ListedThemes listed = IndexThemes(list);
    std::vector<std::wstring> unlisted;
    for (std::wstring& archive : ThemesFolderArchives())
        if (!listed.pathKeys.count(ArchiveKey(archive)))
            unlisted.push_back(std::move(archive));
    if (unlisted.empty())
        return loaded;
    if (!loaded)
        StartThemeList(list);
    list.UseUtf8();
    for (const std::wstring& archive : unlisted)
        AddTheme(list, listed, archive);
    if (list.Save())
        return true;
    // Only what the file holds is shown.
    list = SettingsDocument(GetPathToV2DCThemeListXml());
    return LoadThemeList(list);
}

} // namespace

bool AddThemeToList(const std::wstring& archivePath) {
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!LoadThemeList(list))
        StartThemeList(list);
    list.UseUtf8();
    ListedThemes listed = IndexThemes(list);
    return !AddTheme(list, listed, archivePath) || list.Save();
}

bool RemoveThemeFromList(const std::wstring& name) {
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!LoadThemeList(list))
        return true;
    list.UseUtf8();
    for (TiXmlElement* theme : ThemesInWalkOrder(list.xml()))
        if (list.AttributeOf(*theme, "name") == name) {
            theme->Parent()->RemoveChild(theme);
            return list.Save();
        }
    return true;
}

std::wstring GetThemePathByName(const std::wstring& name) {
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!LoadThemeList(list))
        return std::wstring();
    const TiXmlElement* theme = FindThemeForLookUp(list, name);
    return theme ? list.AttributeOf(*theme, "path") : std::wstring();
}

std::wstring GetThemePreviewByName(const std::wstring& name) {
    std::wstring preview;
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (LoadThemeList(list))
        if (const TiXmlElement* theme = FindThemeForLookUp(list, name))
            preview = list.AttributeOf(*theme, "preview");
    return preview.empty() ? GetPathToNullThemePreview() : preview;
}

void GetThemeNames(std::vector<std::wstring>* names) {
    if (!names)
        return;
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!LoadWithThemesFolderArchives(list))
        return;
    for (const TiXmlElement* theme : ThemesInWalkOrder(list.xml()))
        if (FileExists(list.AttributeOf(*theme, "path")))
            names->push_back(list.AttributeOf(*theme, "name"));
}
