#include "engine/theme_list.h"

#include "engine/engine_files.h"
#include "engine/theme_archive.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <tinyxml.h>

#include <unordered_set>

namespace {

bool LoadThemeList(TiXmlDocument& document) {
    std::FILE* file = ce::OpenFile(GetPathToV2DCThemeListXml(), "rb");
    if (!file)
        return false;
    bool loaded = document.LoadFile(file);
    std::fclose(file);
    return loaded;
}

void SaveThemeList(const TiXmlDocument& document) {
    if (std::FILE* file = ce::OpenFile(GetPathToV2DCThemeListXml(), "wb")) {
        document.SaveFile(file);
        std::fclose(file);
    }
}

std::wstring AttributeText(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? ce::FromAnsiText(value) : std::wstring();
}

// Every Theme of every top-level V2DC, in document order.
std::vector<TiXmlElement*> ThemesInWalkOrder(TiXmlDocument& document) {
    std::vector<TiXmlElement*> themes;
    for (TiXmlElement* root = document.FirstChildElement("V2DC"); root;
         root = root->NextSiblingElement("V2DC"))
        for (TiXmlElement* theme = root->FirstChildElement("Theme"); theme;
             theme = theme->NextSiblingElement("Theme"))
            themes.push_back(theme);
    return themes;
}

// Within one root the first theme of the name counts, and a later root's match wins.
const TiXmlElement* FindThemeForLookUp(TiXmlDocument& document, const std::wstring& name) {
    const TiXmlElement* found = nullptr;
    for (TiXmlElement* root = document.FirstChildElement("V2DC"); root;
         root = root->NextSiblingElement("V2DC"))
        for (TiXmlElement* theme = root->FirstChildElement("Theme"); theme;
             theme = theme->NextSiblingElement("Theme"))
            if (AttributeText(theme, "name") == name) {
                found = theme;
                break;
            }
    return found;
}

void WriteNewThemeList() {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlElement("V2DC"));
    SaveThemeList(document);
}

// The base name, or the base name and "-N" with N the number of listed names holding the base
// name. The number goes on up while the name is taken, or is "null", whose preview would
// replace the null preview: previews are files named after their themes.
std::wstring FreeThemeName(const std::wstring& baseName, int counter,
                           const std::unordered_set<std::wstring>& takenFolded) {
    auto nameWith = [&](int n) {
        return n == 0 ? baseName : baseName + L"-" + std::to_wstring(n);
    };
    std::wstring name = nameWith(counter);
    while (takenFolded.count(FoldCase(name)) || FoldCase(name) == L"null")
        name = nameWith(++counter);
    return name;
}

// The last preview entry of the archive, copied out as the theme's preview picture.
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
    TiXmlDocument document;
    if (!LoadThemeList(document))
        return;

    std::wstring baseName = GetFileBaseName(archivePath);
    int counter = 0;
    std::unordered_set<std::wstring> takenFolded;
    for (const TiXmlElement* theme : ThemesInWalkOrder(document)) {
        if (EqualsIgnoringCase(AttributeText(theme, "path"), archivePath))
            return;
        std::wstring name = AttributeText(theme, "name");
        if (name.find(baseName) != std::wstring::npos)
            ++counter;
        takenFolded.insert(FoldCase(name));
    }

    TiXmlElement* root = document.FirstChildElement("V2DC");
    if (!root)
        root = document.LinkEndChild(new TiXmlElement("V2DC"))->ToElement();
    std::wstring name = FreeThemeName(baseName, counter, takenFolded);
    std::wstring preview = ExtractPreview(archivePath, name);

    auto* theme = new TiXmlElement("Theme");
    theme->SetAttribute("name", ToAnsi(name));
    theme->SetAttribute("path", ToAnsi(archivePath));
    theme->SetAttribute("preview", ToAnsi(preview));
    root->LinkEndChild(theme);
    SaveThemeList(document);
}

void RemoveThemeFromList(const std::wstring& name) {
    TiXmlDocument document;
    if (!LoadThemeList(document))
        return;
    for (TiXmlElement* theme : ThemesInWalkOrder(document))
        if (AttributeText(theme, "name") == name) {
            theme->Parent()->RemoveChild(theme);
            SaveThemeList(document);
            return;
        }
}

std::wstring GetThemePathByName(const std::wstring& name) {
    TiXmlDocument document;
    if (!LoadThemeList(document))
        return std::wstring();
    const TiXmlElement* theme = FindThemeForLookUp(document, name);
    return theme ? AttributeText(theme, "path") : std::wstring();
}

std::wstring GetThemePreviewByName(const std::wstring& name) {
    std::wstring preview;
    TiXmlDocument document;
    if (LoadThemeList(document))
        if (const TiXmlElement* theme = FindThemeForLookUp(document, name))
            preview = AttributeText(theme, "preview");
    return preview.empty() ? GetPathToNullThemePreview() : preview;
}

void GetThemeNames(std::vector<std::wstring>* names) {
    if (!names)
        return;
    RegisterThemesFolderArchives();
    TiXmlDocument document;
    if (!LoadThemeList(document))
        return;
    for (const TiXmlElement* theme : ThemesInWalkOrder(document))
        if (FileExists(AttributeText(theme, "path")))
            names->push_back(AttributeText(theme, "name"));
}
