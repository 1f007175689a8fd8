#include "engine/theme_files.h"

#include "engine/engine_files.h"
#include "engine/operation_progress.h"
#include "engine/settings_file.h"
#include "platform/ceinstall/install_folder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"
#include "platform/zip/archive_kit.h"

#include <functional>
#include <optional>
#include <unordered_set>

namespace {

bool NamesThemeImage(const std::wstring& text) {
    return text.find(L"hh_") != std::wstring::npos || text.find(L"HH_") != std::wstring::npos;
}

const wchar_t BUILD_TITLE[] = L"Building V2D file list";

using ProgressStep = std::function<void(const std::wstring& text, int position)>;

// List step 1: the images of an ImageList, each under the list's folder.
void AppendImageListImages(const SettingsDocument& settings, TiXmlElement& imageList,
                           ThemeFileList& list, const ProgressStep& step) {
    std::wstring folder = settings.AttributeOf(imageList, "path");
    if (folder.empty())
        folder = L"\\Windows";
    if (folder.back() == L'\\')
        folder.pop_back();
    for (TiXmlElement* image = imageList.FirstChildElement("Image"); image;
         image = image->NextSiblingElement("Image")) {
        std::wstring name = settings.AttributeOf(*image, "name");
        if (!NamesThemeImage(name))
            continue;
        if (name.front() != L'\\')
            name.insert(0, L"\\");
        std::wstring path = folder + name;
        step(std::wstring(BUILD_TITLE) + L"\nStep 1 of 3\n" + path, 3);
        list.push_back(path);
    }
}

// These widgets name their images without the Windows folder.
std::wstring WidgetImagePrefix(const std::wstring& widgetName) {
    for (const wchar_t* widget :
         {L"PhotoWidget", L"LauncherWidget", L"OperatorWidget", L"LocationWidget"})
        if (widgetName.find(widget) != std::wstring::npos)
            return L"\\Windows\\";
    return std::wstring();
}

// List step 2: the image values of every widget of a WidgetProperty section.
void AppendWidgetImages(const SettingsDocument& settings, TiXmlElement& section,
                        ThemeFileList& list, const ProgressStep& step) {
    ForEachChildElement(section, [&](TiXmlElement& widget) {
        std::wstring prefix = WidgetImagePrefix(settings.NameOf(widget));
        ForEachChildElement(widget, [&](TiXmlElement& property) {
            std::wstring value = settings.AttributeOf(property, "value");
            if (!NamesThemeImage(value))
                return;
            std::wstring path = prefix + value;
            step(std::wstring(BUILD_TITLE) + L"\nStep 2 of 3\n" + path, 6);
            list.push_back(path);
        });
    });
}

void AppendSettingsImages(ThemeFileList& list, const ProgressStep& step) {
    SettingsDocument settings(GetPathToHTCHomeSettingsXmlFileActual());
    if (!settings.Load())
        return;
    for (TiXmlElement* home = settings.xml().FirstChildElement("HTCHome"); home;
         home = home->NextSiblingElement("HTCHome")) {
        for (TiXmlElement* imageList = home->FirstChildElement("ImageList"); imageList;
             imageList = imageList->NextSiblingElement("ImageList"))
            AppendImageListImages(settings, *imageList, list, step);
        for (TiXmlElement* section = home->FirstChildElement("WidgetProperty"); section;
             section = section->NextSiblingElement("WidgetProperty"))
            AppendWidgetImages(settings, *section, list, step);
    }
}

// List step 3: the hh_ files of the Windows folder that no listed device path names. The
// names are looked up in a set, not matched against the whole list, so a folder of thousands
// of images costs no more than a pass over it.
void AppendWindowsFolderImages(const std::wstring& windowsFolder, ThemeFileList& list,
                               const ProgressStep& step) {
    std::unordered_set<std::wstring> listedNames;
    for (const std::wstring& element : list)
        if (std::wstring name = ListedFileName(element); !name.empty())
            listedNames.insert(name);
    for (const ce::FoundFile& found : ce::FindFiles(windowsFolder + L"\\*")) {
        if (!NamesThemeImage(found.name) || !listedNames.insert(ce::FoldCase(found.name)).second)
            continue;
        std::wstring path = windowsFolder + L"\\" + found.name;
        step(std::wstring(BUILD_TITLE) + L"\nStep 3 of 3\n" + path, 9);
        list.push_back(path);
    }
}

void AppendThemeFiles(const std::wstring& windowsFolder, ThemeFileList& list,
                      bool includeDeviceFiles, const ProgressStep& step) {
    AppendSettingsImages(list, step);
    if (!includeDeviceFiles)
        return;
    list.push_back(GetPathToHTCHomeSettingsXmlFileActual());
    AppendWindowsFolderImages(windowsFolder, list, step);
}

// The names between the separators ("\\" or "/"), empty ones left out.
std::vector<std::wstring> ComponentsOf(const std::wstring& path) {
    std::vector<std::wstring> components;
    std::wstring component;
    for (wchar_t c : path + L"\\") {
        if (c != L'\\' && c != L'/') {
            component += c;
        } else if (!component.empty()) {
            components.push_back(component);
            component.clear();
        }
    }
    return components;
}

std::wstring EntryNameOf(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

// The kit replaces an archive at archivePath only with a complete new one: a listed file that
// cannot be opened has no entry and is no failure, but one that fails while it is read would
// leave a cut-short entry that a restore would install. Null when the new archive is in place,
// else what the user is told.
const wchar_t* WriteBackupArchive(const std::wstring& archivePath, const ThemeFileList& list) {
    ce::ArchiveHandle archive = ce::CreateArchive(archivePath);
    if (!archive)
        return L"Unable to back up the theme: the backup file cannot be written.";
    int count = static_cast<int>(list.size());
    std::vector<ce::ArchiveSource> sources;
    for (const std::wstring& element : list)
        sources.push_back({EntryNameOf(element), element});
    // Each file keeps its attributes in its entry and is left normal once the backup is in
    // place; one that is normal already needs no call, which counts in a theme of thousands
    // of images.
    std::vector<bool> toNormal(list.size(), false);
    OperationProgress progress(L"Backing up theme files", 0, count);
    ce::ArchiveResult result = ce::AddFilesToArchive(
        archive, sources, [&](std::size_t i, ce::ArchiveResult, ce::DWORD attributes) {
            progress.Step(L"Backing up theme files\nFile " + std::to_wstring(i) + L" of " +
                              std::to_wstring(count) + L"\n" + list[i],
                          int(i));
            toNormal[i] = attributes != ce::INVALID_FILE_ATTRIBUTES &&
                          attributes != ce::FILE_ATTRIBUTE_NORMAL;
        });
    ce::ArchiveResult closed = ce::CloseArchiveWriter(archive);
    if (result == ce::ARCHIVE_READ_FAILED)
        return L"Unable to back up the theme: a theme file cannot be read.";
    if (result != ce::ARCHIVE_OK || closed != ce::ARCHIVE_OK)
        return L"Unable to back up the theme: not enough storage space.";
    for (std::size_t i = 0; i < list.size(); ++i)
        if (toNormal[i])
            ce::SetFileAttributes(list[i], ce::FILE_ATTRIBUTE_NORMAL);
    return nullptr;
}

} // namespace

std::wstring ListedFileName(const std::wstring& element) {
    if (element.empty() || element.front() != L'\\')
        return std::wstring();
    return ce::FoldCase(element.substr(element.rfind(L'\\') + 1));
}

std::wstring DevicePathKey(const std::wstring& path) {
    std::wstring key = L"\\";
    for (wchar_t c : path) {
        if (c == L'/')
            c = L'\\';
        if (c != L'\\' || key.back() != L'\\')
            key += c;
    }
    return ce::FoldCase(key);
}

bool ThemeFileTargets::Allows(const std::wstring& element) {
    if (element.empty() || element.front() != L'\\')
        return false;
    std::vector<std::wstring> components = ComponentsOf(element);
    for (const std::wstring& component : components)
        if (component == L"." || component == L"..")
            return false;
    if (components.empty() || !NamesThemeImage(components.back()))
        return false;
    std::wstring folder = element.substr(0, element.find_last_of(L"\\/"));
    auto [found, added] = m_links.try_emplace(folder);
    if (added && ResolveDeviceFolder(folder))
        found->second = ce::FoldedLinkNamesIn(folder);
    // A link could lead anywhere in the device.
    return found->second && !found->second->count(ce::FoldCase(components.back()));
}

void BuildThemeFileList(ThemeFileList& list, bool includeDeviceFiles) {
    std::wstring windowsFolder = GetWindowsFolder();
    OperationProgress progress(BUILD_TITLE, 0, 12);
    AppendThemeFiles(
        windowsFolder, list, includeDeviceFiles,
        [&](const std::wstring& text, int position) { progress.Step(text, position); });
}

std::set<std::wstring> GetThemeFileFolders() {
    std::wstring windowsFolder = GetWindowsFolder();
    ThemeFileList list;
    AppendThemeFiles(windowsFolder, list, true, [](const std::wstring&, int) {});
    std::set<std::wstring> folders{windowsFolder};
    for (const std::wstring& element : list)
        if (!ListedFileName(element).empty())
            folders.insert(element.substr(0, element.rfind(L'\\')));
    return folders;
}

bool BackupTheme(bool force) {
    const wchar_t* failure;
    {
        ce::WaitCursor wait;
        std::wstring backupPath = GetPathToThemeBackupFile();
        if (!force && FileExists(backupPath))
            return true;
        ThemeFileList list;
        BuildThemeFileList(list, true);
        failure = WriteBackupArchive(backupPath, list);
    }
    if (!failure)
        return true;
    ce::MessageBox(failure, ce::GetUserInterface().ProgramName(), ce::MB_OK);
    return false;
}
