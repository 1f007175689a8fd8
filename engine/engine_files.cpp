/*
 * Builds the engine's device paths by joining fixed names to the Windows, application or Themes
 * folder. Nothing is cached, so a path follows the install directory and the files present at the
 * moment of the call. Some getters do more than name a path: those under Themes create that folder
 * when it is missing, and the working copy's opens the settings edit. Reading the application
 * folder also fixes the engine's start, after which the two setters at the end refuse to change
 * anything unless one of them came first.
 */
#include "engine/engine_files.h"

#include "engine/engine_state.h"
#include "engine/settings_edit.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cassert>
#include <cstdio>

namespace {

// The name must bring its own leading backslash, since the folder comes without one.
std::wstring InApplicationFolder(const wchar_t* name) {
    return GetApplicationFolder() + name;
}

std::wstring InThemesFolder(const wchar_t* name) {
    return GetThemesFolder() + name;
}

// "\Apps\Home\" becomes "\Apps\Home", and "\" becomes empty, so that joining "\Name" never doubles
// the backslash.
std::wstring WithoutTrailingBackslashes(std::wstring folder) {
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

} // namespace

std::wstring GetWindowsFolder() {
    std::wstring folder = ce::GetWindowsFolder();
    return folder.empty() ? L"\\Windows" : folder;
}

std::wstring GetApplicationFolder() {
    if (const std::wstring& folder = EngineInstallDirectory(); !folder.empty())
        return WithoutTrailingBackslashes(folder);
    // Unlike GetDirectoryOfPath, a program file in the root folder gives an empty folder, so
    // that every joined path still reads "\Name".
    std::wstring module = GetModulePath();
    size_t slash = module.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : module.substr(0, slash);
}

std::wstring GetThemesFolder() {
    std::wstring path = GetApplicationFolder() + L"\\Themes";
    if (!FileExists(path))
        ce::CreateDirectory(path);
    return path;
}

std::wstring GetPathToHTCHomeSettingsXmlFileActual() {
    return GetWindowsFolder() + L"\\HTCHomeSettings.xml";
}

std::wstring GetPathToHTCHomeSettingsXmlFileWorking() {
    std::wstring path = WorkingCopyFile();
    // An edit already open is left as it is; starting it again on each request for the path is
    // what the test prevents.
    if (!g_engine.workingCopyActive)
        BeginSettingsEdit();
    return path;
}

std::wstring WorkingCopyFile() {
    return InApplicationFolder(L"\\HTCHomeSettings-WorkingCopy.xml");
}

std::wstring GetPathToHTCHomeSettingsXmlFileBackup() {
    return InApplicationFolder(L"\\HTCHomeSettings-BACKUP.xml");
}

std::wstring GetPathToHTCHomeSettingsXmlFileActiveTheme() {
    std::wstring path = InApplicationFolder(L"\\HTCHomeSettings-ActiveTheme.xml");
    // Decided at each call, so creating or removing the active-theme file changes the next answer.
    return FileExists(path) ? path : GetPathToHTCHomeSettingsXmlFileBackup();
}

std::wstring GetPathToV2DCThemeListXml() {
    return InThemesFolder(L"\\AvailableThemes.xml");
}

std::wstring GetPathToNullThemePreview() {
    return InThemesFolder(L"\\null.jpeg");
}

std::wstring GetPathToThemeBackupFile() {
    return InThemesFolder(L"\\DefaultThemeBACKUP.v2dct");
}

bool FileExists(const std::wstring& path) {
    // An empty path names nothing, though the device layer reads it as its root.
    return !path.empty() && ce::GetFileAttributes(path) != ce::INVALID_FILE_ATTRIBUTES;
}

// "\Themes\a.zip" gives "\Themes", but "\a.zip" comes back whole, so a file in the root has no
// separate parent here.
std::wstring GetDirectoryOfPath(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0)
        return path;
    return path.substr(0, slash);
}

// The first dot counts, not the last: "\Themes\Blue.v2.zip" gives "Blue".
std::wstring GetFileBaseName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name.find(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(0, dot);
}

std::wstring GetModulePath() {
    std::wstring path = ce::GetModuleFileName();
    return path.empty() ? L"\\" : path;
}

std::string ToAnsi(const std::wstring& text) {
    return ce::ToAnsiText(text);
}

namespace {

// False, after saying so, once an engine call has read the settings on the customizer's
// defaults: a setting changed then would hold for only part of the work.
bool MayChangeEngineSettings(const char* setter) {
    if (g_engine.start == EngineStart::AsTheCustomizer) {
        std::fprintf(stderr, "%s came after another engine call\n", setter);
        assert(!"an engine setter came after another engine call");
        return false;
    }
    // Only AsTheCustomizer is refused above, so after one setter has succeeded the other is still
    // accepted.
    g_engine.start = EngineStart::Given;
    return true;
}

} // namespace

bool SetShowProgressDialog(bool show) {
    if (!MayChangeEngineSettings("SetShowProgressDialog"))
        return false;
    g_engine.showProgressDialog = show;
    return true;
}

bool SetInstallDirectory(const std::wstring& folder) {
    if (!MayChangeEngineSettings("SetInstallDirectory"))
        return false;
    // Kept as given; GetApplicationFolder trims trailing backslashes when it reads it.
    g_engine.installDirectory = folder;
    return true;
}
