#pragma once
// The folders and files of the home screen and the customizer, as device paths built afresh
// on every call, and the small file operations the whole engine shares.
#include <string>

std::wstring GetWindowsFolder();
// The install directory SetInstallDirectory named, else the folder of the running program file.
// Empty for a program file in the root folder, so joined paths still read "\Name".
std::wstring GetApplicationFolder();
// Created when missing (one level only).
std::wstring GetThemesFolder();

std::wstring GetPathToHTCHomeSettingsXmlFileActual();
// Asking for this path opens the settings edit.
std::wstring GetPathToHTCHomeSettingsXmlFileWorking();
// The same path without opening the edit.
std::wstring WorkingCopyFile();
std::wstring GetPathToHTCHomeSettingsXmlFileBackup();
// The backup's path while no active-theme file exists.
std::wstring GetPathToHTCHomeSettingsXmlFileActiveTheme();
std::wstring GetPathToV2DCThemeListXml();
std::wstring GetPathToNullThemePreview();
std::wstring GetPathToThemeBackupFile();

// True for an existing file or folder of exactly that name (letter case aside): "?" and "*"
// are characters of the name, and only that name is looked up, not its folder's listing.
bool FileExists(const std::wstring& path);
// The text before the last backslash; the whole text when there is none or it is the first
// character.
std::wstring GetDirectoryOfPath(const std::wstring& path);
// The file name (after the last "\\" or "/") before its first dot; empty when the name has no
// dot.
std::wstring GetFileBaseName(const std::wstring& path);
// The running program file; "\" when it cannot be had.
std::wstring GetModulePath();
// Text in the device's ANSI code page, as the XML library takes it.
std::string ToAnsi(const std::wstring& text);

// For a program that runs the engine on the customizer's files from outside it (the setup
// module inside the installer), which calls both before every other engine call: whether long
// operations show the progress dialog, whose layout only the customizer carries, and the folder
// the customizer is installed in, since the running program file is not the customizer's (an
// empty folder names the program file's folder again). After another engine call the engine
// already works on the customizer's defaults, so each asserts, changes nothing and returns
// false.
bool SetShowProgressDialog(bool show);
bool SetInstallDirectory(const std::wstring& folder);

