#include "engine/theme_files.h"

#include "engine/engine_files.h"
#include "engine/operation_progress.h"
#include "engine/settings_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/user_interface.h"
#include "platform/zip/archive_kit.h"

#include <unordered_set>

namespace {

bool NamesThemeImage(const std::wstring& text) {
    return text.find(L"hh_") != std::wstring::npos || text.find(L"HH_") != std::wstring::npos;
}

const wchar_t BUILD_TITLE[] = L"Building V2D file list";

// List step 1: the images of an ImageList, each under the list's folder.
void AppendImageListImages(const SettingsDocument& settings, TiXmlElement& imageList,
                           ThemeFileList& list, OperationProgress& progress) {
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
        progress.Step(std::wstring(BUILD_TITLE) + L"\nStep 1 of 3\n" + path, 3);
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
                        ThemeFileList& list, OperationProgress& progress) {
    ForEachChildElement(section, [&](TiXmlElement& widget) {
        std::wstring prefix = WidgetImagePrefix(settings.NameOf(widget));
        ForEachChildElement(widget, [&](TiXmlElement& property) {
            std::wstring value = settings.AttributeOf(property, "value");
            if (!NamesThemeImage(value))
                return;
            std::wstring path = prefix + value;
            progress.Step(std::wstring(BUILD_TITLE) + L"\nStep 2 of 3\n" + path, 6);
            list.push_back(path);
        });
    });
}

void AppendSettingsImages(ThemeFileList& list, OperationProgress& progress) {
    SettingsDocument settings(GetPathToHTCHomeSettingsXmlFileActual());
    if (!settings.Load())
        return;
    for (TiXmlElement* home = settings.xml().FirstChildElement("HTCHome"); home;
         home = home->NextSiblingElement("HTCHome")) {
        for (TiXmlElement* imageList = home->FirstChildElement("ImageList"); imageList;
             imageList = imageList->NextSiblingElement("ImageList"))
            AppendImageListImages(settings, *imageList, list, progress);
        for (TiXmlElement* section = home->FirstChildElement("WidgetProperty"); section;
             section = section->NextSiblingElement("WidgetProperty"))
            AppendWidgetImages(settings, *section, list, progress);
    }
}

// List step 3: the hh_ files of the Windows folder that no listed device path names. The
// names are looked up in a set, not matched against the whole list, so a folder of thousands
// of images costs no more than a pass over it.
void AppendWindowsFolderImages(const std::wstring& windowsFolder, ThemeFileList& list,
                               OperationProgress& progress) {
    std::unordered_set<std::wstring> listedNames;
    for (const std::wstring& element : list)
        if (std::wstring name = ListedFileName(element); !name.empty())
            listedNames.insert(name);
    for (const ce::FoundFile& found : ce::FindFiles(windowsFolder + L"\\*")) {
        if (!NamesThemeImage(found.name) || !listedNames.insert(ce::FoldCase(found.name)).second)
            continue;
        std::wstring path = windowsFolder + L"\\" + found.name;
        progress.Step(std::wstring(BUILD_TITLE) + L"\nStep 3 of 3\n" + path, 9);
        list.push_back(path);
    }
}

std::wstring EntryNameOf(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

// Writes the archive at archivePath; false when it could not be written whole.
bool WriteBackupArchive(const std::wstring& archivePath, const ThemeFileList& list) {
    ce::ArchiveHandle archive = ce::CreateArchive(archivePath);
    bool complete = archive != nullptr;
    int count = static_cast<int>(list.size());
    OperationProgress progress(L"Backing up theme files", 0, count);
    for (int i = 0; i < count; ++i) {
        const std::wstring& element = list[i];
        progress.Step(L"Backing up theme files\nFile " + std::to_wstring(i) + L" of " +
                          std::to_wstring(count) + L"\n" + element,
                      i);
        // A listed file that cannot be opened has no entry and is no failure; one that fails
        // while it is read would leave a cut-short entry that a restore would install.
        ce::ArchiveResult added = ce::AddFileToArchive(archive, EntryNameOf(element), element);
        if (added != ce::ARCHIVE_OK && added != ce::ARCHIVE_OPEN_FAILED)
            complete = false;
        ce::SetFileAttributes(element, ce::FILE_ATTRIBUTE_NORMAL);
    }
    return ce::CloseArchiveWriter(archive) == ce::ARCHIVE_OK && complete;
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

void BuildThemeFileList(ThemeFileList& list, bool includeDeviceFiles) {
    std::wstring windowsFolder = GetWindowsFolder();
    OperationProgress progress(BUILD_TITLE, 0, 12);
    AppendSettingsImages(list, progress);
    if (!includeDeviceFiles)
        return;
    list.push_back(GetPathToHTCHomeSettingsXmlFileActual());
    AppendWindowsFolderImages(windowsFolder, list, progress);
}

void BackupTheme(bool force) {
    ce::WaitCursor wait;
    std::wstring backupPath = GetPathToThemeBackupFile();
    if (!force && FileExists(backupPath))
        return;
    ThemeFileList list;
    BuildThemeFileList(list, true);
    // Written beside the old backup, which stays until the new one is complete.
    std::wstring newPath = backupPath + L".new";
    if (!WriteBackupArchive(newPath, list) || !ce::MoveFile(newPath, backupPath))
        ce::DeleteFile(newPath);
}
