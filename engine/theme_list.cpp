#include "engine/theme_list.h"

#include "engine/engine_files.h"
#include "engine/settings_file.h"
#include "engine/theme_archive.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"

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

void WriteNewThemeList() {
    SettingsDocument list(GetPathToV2DCThemeListXml());
    list.xml().LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    list.xml().LinkEndChild(new TiXmlElement("V2DC"));
    list.Save();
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

void RegisterThemesFolderArchives() {
    ce::WaitCursor wait;
    std::wstring folder = GetThemesFolder();
    for (const ce::FoundFile& found : ce::FindFiles(folder + L"\\*"))
        if ((found.attributes & ce::FILE_ATTRIBUTE_DIRECTORY) == 0 && IsArchiveFileName(found.name))
            AddThemeToList(folder + L"\\" + found.name);
}

} // namespace

void AddThemeToList(const std::wstring& archivePath) {
    if (!FileExists(GetPathToV2DCThemeListXml()))
        WriteNewThemeList();
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!list.Load())
        return;

    std::wstring baseName = GetFileBaseName(archivePath);
    int counter = 0;
    std::unordered_set<std::wstring> takenFolded;
    for (const TiXmlElement* theme : ThemesInWalkOrder(list.xml())) {
        if (EqualsIgnoringCase(list.AttributeOf(*theme, "path"), archivePath))
            return;
        std::wstring name = list.AttributeOf(*theme, "name");
        if (name.find(baseName) != std::wstring::npos)
            ++counter;
        takenFolded.insert(ce::FoldCase(name));
    }

    TiXmlElement* root = list.xml().FirstChildElement("V2DC");
    if (!root)
        root = list.xml().LinkEndChild(new TiXmlElement("V2DC"))->ToElement();
    std::wstring name = FreeThemeName(baseName, counter, takenFolded);
    std::wstring preview = ExtractPreview(archivePath, name);

    auto* theme = new TiXmlElement("Theme");
    list.SetAttributeOf(*theme, "name", name);
    list.SetAttributeOf(*theme, "path", archivePath);
    list.SetAttributeOf(*theme, "preview", preview);
    root->LinkEndChild(theme);
    list.Save();
}

void RemoveThemeFromList(const std::wstring& name) {
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!list.Load())
        return;
    for (TiXmlElement* theme : ThemesInWalkOrder(list.xml()))
        if (list.AttributeOf(*theme, "name") == name) {
            theme->Parent()->RemoveChild(theme);
            list.Save();
            return;
        }
}

std::wstring GetThemePathByName(const std::wstring& name) {
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!list.Load())
        return std::wstring();
    const TiXmlElement* theme = FindThemeForLookUp(list, name);
    return theme ? list.AttributeOf(*theme, "path") : std::wstring();
}

std::wstring GetThemePreviewByName(const std::wstring& name) {
    std::wstring preview;
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (list.Load())
        if (const TiXmlElement* theme = FindThemeForLookUp(list, name))
            preview = list.AttributeOf(*theme, "preview");
    return preview.empty() ? GetPathToNullThemePreview() : preview;
}

void GetThemeNames(std::vector<std::wstring>* names) {
    if (!names)
        return;
    RegisterThemesFolderArchives();
    SettingsDocument list(GetPathToV2DCThemeListXml());
    if (!list.Load())
        return;
    for (const TiXmlElement* theme : ThemesInWalkOrder(list.xml()))
        if (FileExists(list.AttributeOf(*theme, "path")))
            names->push_back(list.AttributeOf(*theme, "name"));
}
